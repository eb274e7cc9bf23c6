/*
 * Flies a pooled bullet from Launch until a hit or a timeout, and both ends go through Recycle.
 * isLaunch guards Update and the trigger, so a bullet back in the pool does nothing.
 */
#include "game/exhibition/EneryBullet.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/PoolManager.h"
#include "game/exhibition/EneryAttack.h"

namespace game {

ENGINE_REGISTER_CLASS(EneryBullet);

void EneryBullet::Launch(EneryBulletData data) {
    bulletData = std::move(data);
    transform()->SetPosition(bulletData.pos);
    // With equal positions there is no direction to look in, so the old rotation stays.
    if (bulletData.lookPos != bulletData.pos) transform()->LookAt(bulletData.lookPos);
    timer = 0;
    isLaunch = true;
}

void EneryBullet::Update() {
    if (!isLaunch) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer >= MaxFlightTime) {
        Recycle();
        return;
    }
    transform()->SetPosition(transform()->position() + transform()->forward() * (bulletData.speed * dt));
}

void EneryBullet::Recycle() {
    isLaunch = false;
    // Drops whatever the callback captured before the object waits in the pool.
    bulletData.mshootCallBack = nullptr;
    PoolManager::Instance()->PushItem(PoolKey, gameObject());
}

void EneryBullet::OnTriggerEnter(engine::Collider* other) {
    if (!isLaunch || !other || !other->gameObject()->CompareTag(EneryAttack::Tag)) return;
    EneryAttack* enery = other->gameObject()->GetComponent<EneryAttack>();
    // The touched collider may sit on a child of the raider.
    if (!enery) enery = other->gameObject()->GetComponentInParent<EneryAttack>();
    if (enery) enery->BeHurt(bulletData.harm);
    // Moved out first, so one hit cannot call it twice.
    if (auto cb = std::move(bulletData.mshootCallBack)) {
        bulletData.mshootCallBack = nullptr;
        cb();
    }
    Recycle();
}

}  // namespace game
