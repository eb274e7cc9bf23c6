#pragma once
// The bullet wingman: single ship bullets at a steady rate, with a muzzle flash.

#include "engine/anim/ParticleSystem.h"
#include "game/exploration/BaseWeapon.h"

namespace game {

struct BulletWeaponData {
    float bulletSpeed = 0;     // units a second
    float attackInterval = 1;  // seconds between shots
    float bulletTime = 1;      // seconds of flight

    void VisitFields(engine::Visitor& v) {
        v("bulletSpeed", bulletSpeed);
        v("attackInterval", attackInterval);
        v("bulletTime", bulletTime);
    }
};

class BulletWeapon : public BaseWeapon {
public:
    BulletWeaponData bulletWeaponData;

    void VisitFields(engine::Visitor& v) override;
};

class BulletWeaponAttack : public engine::bt::Action {
public:
    engine::Ref<BulletWeapon> bulletWeapon;
    BulletWeaponData weaponData;
    float timer = 0;
    float attack = 0;
    // The child "Bullet1FireEffect".
    engine::Ref<engine::ParticleSystem> fireEffect;

    void OnAwake() override;
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game
