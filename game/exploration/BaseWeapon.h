#pragma once
// The wingman: a small craft at the ship's side that a behaviour tree flies.
// It trails a follow point of the ship, takes over the ship's target as the
// ship announces it ("SetShipAttackTarget") and fires at it by its kind.
// The tree's tasks: WeaponFollowShip and WeaponRotate here, the attack tasks
// with their kinds.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/bt/BehaviorTree.h"
#include "engine/bt/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigEnums.h"
#include "game/exploration/BulletData.h"

namespace game {

class RiskShip;

// The type's name as the templates use it; null for a value outside the six.
const char* WeaponTypeName(WeaponType type);

class BaseWeapon : public engine::Behaviour {
public:
    engine::Ref<RiskShip> ship;
    engine::Ref<engine::bt::BehaviorTree> behaviorTree;
    engine::Ref<engine::Transform> followTransform;
    // The ship's current target; none when it has none.
    engine::Ref<engine::Transform> attackTrans;

    // Hears the ship's target announcements: the clearing handler runs
    // before the setting one, so the wingman's target is always the ship's.
    virtual void Init(RiskShip* riskShip);
    virtual void SetFollowTrans(engine::Transform* trans);
    virtual void EnableBehavior();
    virtual void OnSetShipAttackTarget(engine::Transform* target);
    virtual void OnSetShipAttackTarget();
    void OnDestroy() override;

    // The wingman's attack: its research row's value at the saved level
    // (0, logged, without a row).
    static float ResearchAttack(WeaponType type);
    // Turns the wingman to face its target; false without one.
    bool FaceTarget();
    // A shot every `interval` seconds while there is a target, the
    // remainder carried over; the timer waits while there is none.
    bool IntervalDue(float& timer, float interval);
    // One bullet of the kind from the wingman's position along `direction`.
    void Shoot(BulletType type, const glm::vec3& direction, float speed, float flightTime, float attack);

private:
    void Unbind();
    bool mBound = false;
};

// Keeps the wingman at its follow point with a critically damped spring.
class WeaponFollowShip : public engine::bt::Action {
public:
    engine::Ref<BaseWeapon> baseWeapon;
    engine::Ref<engine::Transform> followTrans;
    glm::vec3 velocity{0, 0, 0};
    float smoothTime = 0.2f;

    void VisitFields(engine::Visitor& v) override;
    void OnAwake() override;
    engine::bt::TaskStatus OnUpdate() override;
};

// Without a target the wingman flies the ship's heading.
class WeaponRotate : public engine::bt::Action {
public:
    engine::Ref<BaseWeapon> baseWeapon;

    void OnAwake() override;
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game
