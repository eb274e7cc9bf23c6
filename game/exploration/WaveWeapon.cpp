/*
 * Fires a fan of three bullets at a set interval from a behaviour tree task. WaveWeapon holds the
 * settings and does the shooting; WaveWeaponAttack takes its own copy of them when it awakes and
 * keeps the timer.
 */
#include "game/exploration/WaveWeapon.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "game/core/SoundManager.h"

namespace game {

ENGINE_REGISTER_CLASS(WaveWeapon);
BT_REGISTER_TASK(WaveWeaponAttack);

void WaveWeapon::VisitFields(engine::Visitor& v) {
    BaseWeapon::VisitFields(v);
    v("waveWeaponData", waveWeaponData);
}

void WaveWeaponAttack::OnAwake() {
    waveWeapon = GetComponent<WaveWeapon>();
    // Settings and attack are read once, so later changes to the weapon's data do not reach this
    // task.
    if (WaveWeapon* w = waveWeapon.get()) weaponData = w->waveWeaponData;
    attack = BaseWeapon::ResearchAttack(WeaponType::WaveWeapon);
}

engine::bt::TaskStatus WaveWeaponAttack::OnUpdate() {
    WaveWeapon* w = waveWeapon.get();
    if (w && w->IntervalDue(timer, weaponData.attackInterval)) {
        const glm::vec3 forward = transform()->forward();
        // Straight, then turned by +25 and -25 degrees about the vertical.
        for (const float degrees : {0.0f, kFanDegrees, -kFanDegrees}) {
            // With forward (0, 0, 1), +25 degrees gives about (0.42, 0, 0.91) and -25 gives
            // (-0.42, 0, 0.91).
            const glm::vec3 dir = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * forward;
            w->Shoot(BulletType::WeaponBullet2, dir, weaponData.bulletSpeed, weaponData.bulletTime, attack);
        }
        SoundManager::Instance()->Play("Wave_son");
    }
    // Running even without a weapon, so the task does not end by itself.
    return engine::bt::TaskStatus::Running;
}

}  // namespace game
