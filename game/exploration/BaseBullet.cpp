/*
 * Flies a pooled bullet on its own copy of the launch data. Launch places, aims and arms it,
 * Update moves it and counts its time, and Recycle disarms it and hands the object back to the
 * manager.
 */
#include "game/exploration/BaseBullet.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/exploration/BulletManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseBullet);

void BaseBullet::Launch(const BulletData& data) {
    bulletData = data;
    transform()->SetPosition(data.pos);
    transform()->LookAt(data.lookPos);
    // Pooled objects are reused, and time left over from the last flight would cut this one short.
    timer = 0;
    isLaunch = true;
}

void BaseBullet::Update() {
    if (!isLaunch) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    transform()->Translate(transform()->forward() * bulletData.speed * dt, true);
    if (timer >= bulletData.continueTime) Recycle();
}

void BaseBullet::Recycle() {
    isLaunch = false;
    BulletManager::Instance()->RecycleBullet(gameObject());
}

}  // namespace game
