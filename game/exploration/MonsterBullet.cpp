/*
 * Decides by tag what a monster's bullet does on contact. A launched bullet reports ship damage
 * through an event but hurts a shield directly, at the point of contact. Stars, meteorite traps
 * and barriers stop it whether launched or not. In each case the spark comes before Recycle, since
 * it is placed by the bullet's position and chosen by its data.
 */
#include "game/exploration/MonsterBullet.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/exploration/BaseShield.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/DelayedRecycle.h"

namespace game {

ENGINE_REGISTER_CLASS(MonsterBullet);

void MonsterBullet::OnTriggerEnter(engine::Collider* other) {
    // A bullet back in its pool may still hear the rest of its last step.
    if (!other || !gameObject()->activeInHierarchy()) return;
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag("Ship") && isLaunch) {
        PlaySpark(other);
        EventManager::Instance()->TriggerEvent("EventByBulletAttack", bulletData.damage);
        Recycle();
    } else if (go->CompareTag("Shield") && isLaunch) {
        const glm::vec3 point = PlaySpark(other);
        // The shield's script is looked for on the parent of the touched collider. If there is
        // none, the bullet still sparks and is recycled.
        engine::Transform* parent = go->transform()->parent();
        if (BaseShield* shield = parent ? parent->gameObject()->GetComponent<BaseShield>() : nullptr)
            shield->Hurt(bulletData.damage, point);
        Recycle();
    }
    if (go->CompareTag("Star") || go->CompareTag("MeteoriteTrap") || go->CompareTag("Barrier")) {
        PlaySpark(other);
        Recycle();
    }
}

glm::vec3 MonsterBullet::PlaySpark(engine::Collider* collider) {
    const glm::vec3 point = collider->ClosestPoint(transform()->position());
    if (engine::GameObject* spark = BulletManager::Instance()->GetBulletSpark(bulletData.type)) {
        if (RecycleSpark* recycler = spark->GetComponent<RecycleSpark>()) recycler->RecycleSelf();
        spark->transform()->SetPosition(point);
    }
    // The point is answered even when no spark could be had, because the shield's Hurt needs it.
    return point;
}

}  // namespace game
