#pragma once
// The ship aims and fires by itself: two trigger spheres around it fill a
// near and a far queue with what may be shot; the ship locks on to the
// nearest of the near queue (of the far one when the near is empty), turns
// onto it and fires a volley from every muzzle under "WeaponPoint" each
// attackSpeed seconds. Every change of target raises "SetShipAttackTarget"
// with the target's transform, or with no argument when there is none.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Bounds.h"
#include "engine/physics/Collider.h"
#include "game/exploration/ShipProperty.h"

namespace game {

class LockAttackObj;
class RiskShip;
class ShipTrail;

class ShipAttack : public engine::Behaviour {
public:
    using Queue = std::vector<engine::Ref<engine::Transform>>;

    engine::Ref<RiskShip> riskShip;
    engine::Ref<LockAttackObj> lockAttackObjUI;
    std::shared_ptr<ShipProperty> shipProperty;
    // Seconds since the last volley; it runs only in frames with a target.
    float recodeAttackTime = 0;
    engine::Ref<engine::Transform> weaponPointGroup;
    engine::Ref<engine::Transform> attackRecentQueueTrans;
    engine::Ref<engine::Transform> attackFarQueueTrans;
    engine::Ref<engine::SphereCollider> recentSphereCollider;
    engine::Ref<engine::SphereCollider> farSphereCollider;
    engine::Ref<engine::Transform> showFarRangeSphere;
    engine::Ref<engine::Transform> showRecentRangeSphere;
    // Turned onto the target: from now on it faces it directly.
    bool isUpdateRotation = false;
    float farRadius = -1;
    float recentRadius = -1;
    // In order of arrival, without duplicates.
    Queue attackRecentQueue;
    Queue attackFarQueue;
    engine::Ref<ShipTrail> shipTrail;

    // The target, or none (also when it has vanished).
    engine::Transform* ColliderObj() const;
    // Every assignment is announced, an empty one too.
    void SetColliderObj(engine::Transform* target);

    void Init(std::shared_ptr<ShipProperty> tempProperty);
    void Update() override;

    void StartAttack();
    void RotateAngle();
    void CreateBullet();
    void AddObj(engine::Transform* trans, Queue& list);
    // Drops the target too, whichever it was, when the list held trans.
    void RemoveObj(engine::Transform* trans, Queue& list);
    // An attack object's death: it leaves both queues.
    void RemoveObj(engine::Transform* trans);
    bool CheckRecentQueue() const;
    engine::Transform* GainListRecentObj();
    // The nearest by squared distance; equal distances keep the earlier entry.
    engine::Transform* GainRecentObj(Queue& list);
    bool CheckFarQueue(engine::Transform* trans) const;
    // The union of the mesh boxes of target (and its children), in its local frame.
    static engine::Bounds GetLocalBounds(engine::Transform* target, bool include_children);

private:
    LockAttackObj* LockUI();
    engine::Ref<engine::Transform> colliderObj;
};

}  // namespace game
