/*
 * Turns a bullet's contact into damage, a spark and its return to the pool. OnTriggerEnter sorts
 * contacts by tag, and objects with other tags are flown through. A bullet not yet launched does
 * nothing to targets but still ends at obstacles.
 */
#include "game/exploration/ShipBullet1.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/exploration/BaseShipAttackObj.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/DelayedRecycle.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipBullet1);

void ShipBullet1::OnTriggerEnter(engine::Collider* other) {
    // A bullet back in its pool may still hear the rest of its last step.
    if (!other || !gameObject()->activeInHierarchy()) return;
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag("Monster") || go->CompareTag("ShipAttackObj")) {
        if (!isLaunch) return;
        // Spark and damage come before Recycle, since they read this bullet's position and data.
        ShowSpark(other);
        BaseShipAttackObj* target = go->GetComponent<BaseShipAttackObj>();
        // The collider may sit on a child of the object that takes the damage.
        if (!target) target = go->GetComponentInParent<BaseShipAttackObj>();
        if (target) target->Hurt(bulletData.damage);
        Recycle();
    } else if (go->CompareTag("Star") || go->CompareTag("MeteoriteTrap") || go->CompareTag("Barrier")) {
        ShowSpark(other);
        Recycle();
    }
}

void ShipBullet1::ShowSpark(engine::Collider* collider) {
    if (!collider) return;
    const glm::vec3 point = collider->ClosestPointOnBounds(transform()->position());
    engine::GameObject* spark = BulletManager::Instance()->GetBulletSpark(bulletData.type);
    if (!spark) return;
    if (RecycleSpark* recycler = spark->GetComponent<RecycleSpark>()) recycler->RecycleSelf();
    spark->transform()->SetPosition(point);
}

}  // namespace game
