#pragma once
// The wave wingman: a fan of three bullets, straight ahead and 25 degrees to
// either side.

#include "game/exploration/BaseWeapon.h"
#include "game/exploration/BulletWeapon.h"

namespace game {

// The same settings as the bullet wingman's.
using WaveWeaponData = BulletWeaponData;

class WaveWeapon : public BaseWeapon {
public:
    WaveWeaponData waveWeaponData;

    void VisitFields(engine::Visitor& v) override;
};

class WaveWeaponAttack : public engine::bt::Action {
public:
    engine::Ref<WaveWeapon> waveWeapon;
    WaveWeaponData weaponData;
    float timer = 0;
    float attack = 0;

    static constexpr float kFanDegrees = 25;

    void OnAwake() override;
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game
