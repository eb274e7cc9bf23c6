#pragma once
// The flame wingman: while it has a target its flame burns; the flame's
// particles leave a burn on what they touch.

#include "engine/anim/ParticleSystem.h"
#include "game/exploration/BaseWeapon.h"

namespace game {

struct FireWeaponData {
    float buffContinueTime = 3;  // seconds a burn lasts

    void VisitFields(engine::Visitor& v) { v("buffContinueTime", buffContinueTime); }
};

class FireWeapon : public BaseWeapon {
public:
    FireWeaponData fireWeaponData;

    void VisitFields(engine::Visitor& v) override;
};

class FireWeaponAttack : public engine::bt::Action {
public:
    engine::Ref<FireWeapon> fireWeapon;
    FireWeaponData weaponData;
    float attack = 0;
    // The child "fire_penhuo".
    engine::Ref<engine::ParticleSystem> fire;
    bool isPlayFireSound = false;

    static constexpr const char* FireSound = "Flame_ejector";

    void OnAwake() override;
    engine::bt::TaskStatus OnUpdate() override;
    void OnEnd() override;
};

}  // namespace game
