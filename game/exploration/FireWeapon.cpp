/*
 * Plays a wingman's flame and its looping sound for as long as FaceTarget reports true. OnAwake
 * finds the weapon and the particle child, OnUpdate switches both effects on and off as the target
 * comes and goes, and OnEnd puts out whatever still runs.
 */
#include "game/exploration/FireWeapon.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/SoundManager.h"

namespace game {

ENGINE_REGISTER_CLASS(FireWeapon);
BT_REGISTER_TASK(FireWeaponAttack);

void FireWeapon::VisitFields(engine::Visitor& v) {
    BaseWeapon::VisitFields(v);
    v("fireWeaponData", fireWeaponData);
}

void FireWeaponAttack::OnAwake() {
    fireWeapon = GetComponent<FireWeapon>();
    if (FireWeapon* w = fireWeapon.get()) weaponData = w->fireWeaponData;
    attack = BaseWeapon::ResearchAttack(WeaponType::FireWeapon);
    engine::Transform* flame = transform()->Find("fire_penhuo");
    fire = flame ? flame->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    // Keeps the flame out until OnUpdate first has a target.
    if (engine::ParticleSystem* f = fire.get()) f->Stop();
}

engine::bt::TaskStatus FireWeaponAttack::OnUpdate() {
    FireWeapon* w = fireWeapon.get();
    engine::ParticleSystem* flame = fire.get();
    if (w && w->FaceTarget()) {
        if (flame && !flame->isPlaying()) flame->Play();
        // The loop must start once per burst, not on each tick; the flag also tells OnEnd whether
        // there is a sound to stop.
        if (!isPlayFireSound) {
            SoundManager::Instance()->Play(FireSound, true);
            isPlayFireSound = true;
        }
    } else {
        if (flame && flame->isPlaying()) flame->Stop();
        if (isPlayFireSound) {
            SoundManager::Instance()->Stop(FireSound);
            isPlayFireSound = false;
        }
    }
    // The task never finishes by itself, so it is ticked again with or without a target.
    return engine::bt::TaskStatus::Running;
}

void FireWeaponAttack::OnEnd() {
    // The tree stopped (the wingman left with the level): the flame and its loop go out.
    if (engine::ParticleSystem* flame = fire.get(); flame && flame->isPlaying()) flame->Stop();
    if (isPlayFireSound) {
        SoundManager::Instance()->Stop(FireSound);
        isPlayFireSound = false;
    }
}

}  // namespace game
