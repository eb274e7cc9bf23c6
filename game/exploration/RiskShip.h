#pragma once
// The ship while it flies a level: the stick's direction as movement with a
// ramp, the map border, banking in turns, rebounds off walls, stars and
// monsters, damage through an extra pool and then the hull, and the three
// in-level prop boosts.

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Contacts.h"
#include "game/exploration/ShipProperty.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class BloodCanvas;
class ShipExplorer;
class ShipShieldGroup;
class ShipTrail;
class ShipWeaponGroup;

// On the ship body: tilts it in turns.
class Deflexion : public engine::Behaviour {
public:
    float mul = 10;

    void UpdateAngle(const glm::vec3& lastEuler, const glm::vec3& nowEuler, float offectSpeed, float slowValue);
    void VisitFields(engine::Visitor& v) override;
};

class RiskShip : public engine::Behaviour, public engine::ICollisionHandler {
public:
    std::shared_ptr<ShipProperty> shipProperty;
    bool isTurn = false;
    float speed = 100;
    float reboundSpeed = 0;
    float recodeReboundTime = 0;
    float reboundInvincibleTime = 0;
    glm::vec3 direction{0, 0, 0};
    engine::Ref<ShipExplorer> explorer;
    glm::vec3 curSpeed{0, 0, 0};
    engine::Ref<BloodCanvas> bloodCanvas;
    float totalBlood = 0;
    float tempAddBlood = 0;
    engine::Ref<ShipShieldGroup> shieldGroup;
    engine::Ref<ShipWeaponGroup> WeaponGroup;
    engine::Ref<engine::Transform> weaponPoint;
    engine::Ref<engine::GameObject> breakSmoke;
    engine::Ref<engine::Animator> flicker;
    bool IsAddAttack = false;
    engine::Ref<ShipTrail> shipTrail;

    void Init(std::shared_ptr<ShipProperty> property);
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void OnValueChanged(glm::vec2 dir, float slowValue);
    void ByRebound(float bumpSpeed, int32_t damage);
    void Hurt(int32_t damage);
    void Flicker();
    void ShowBlood();
    void ShowShipBombEffect();
    void AddMove(float rate);
    void AddAttack(float rate);
    void AddHp(float rate);
    float GetBloodRate() const;
    // True when a border wall lies within 5 units along the step.
    bool RaycastCheckMapBorder(float step) const;

    void VisitFields(engine::Visitor& v) override;

private:
    engine::Routine BankLater(glm::vec3 lastEuler, float slowValue);
    void Unbind();
    bool mBound = false;
};

}  // namespace game
