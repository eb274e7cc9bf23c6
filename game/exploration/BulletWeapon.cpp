/*
 * Fires ship bullets from a behaviour tree task. OnAwake caches the weapon, a copy of its data,
 * the attack value and the flash; OnUpdate then shoots whenever the weapon's IntervalDue says a
 * shot is due.
 */
#include "game/exploration/BulletWeapon.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/SoundManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BulletWeapon);
BT_REGISTER_TASK(BulletWeaponAttack);

void BulletWeapon::VisitFields(engine::Visitor& v) {
    BaseWeapon::VisitFields(v);
    v("bulletWeaponData", bulletWeaponData);
}

void BulletWeaponAttack::OnAwake() {
    bulletWeapon = GetComponent<BulletWeapon>();
    // A copy, so later changes to the weapon's own data do not reach this task.
    if (BulletWeapon* w = bulletWeapon.get()) weaponData = w->bulletWeaponData;
    attack = BaseWeapon::ResearchAttack(WeaponType::BulletWeapon);
    engine::Transform* flash = transform()->Find("Bullet1FireEffect");
    fireEffect = flash ? flash->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
}

engine::bt::TaskStatus BulletWeaponAttack::OnUpdate() {
    BulletWeapon* w = bulletWeapon.get();
    if (w && w->IntervalDue(timer, weaponData.attackInterval)) {
        w->Shoot(BulletType::ShipBullet1, transform()->forward(), weaponData.bulletSpeed, weaponData.bulletTime, attack);
        if (engine::ParticleSystem* flash = fireEffect.get()) flash->Play();
        SoundManager::Instance()->Play("dagger_attack");
    }
    // Running on every tick, so the task never reports success or failure by itself.
    return engine::bt::TaskStatus::Running;
}

}  // namespace game
