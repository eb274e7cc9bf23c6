/*
 * Puts a fire debuff on each attack object a particle touches; objects without a BaseShipAttackObj
 * are ignored. Duration and attack are read once and reused for later hits.
 */
#include "game/exploration/FireParticle.h"

#include "engine/core/ClassRegistry.h"
#include "game/exploration/BaseShipAttackObj.h"
#include "game/exploration/DeBuff.h"

namespace game {

ENGINE_REGISTER(FireParticle) { r.Method("OnParticleCollision", &FireParticle::OnParticleCollision); }

void FireParticle::OnParticleCollision(engine::GameObject* other) {
    BaseShipAttackObj* target = other ? other->GetComponent<BaseShipAttackObj>() : nullptr;
    if (!target) return;
    // The numbers are read on the first hit, once the wingman's research is known.
    if (!isGetParams) {
        // Set before the lookup, so without a FireWeapon among the parents the default duration of
        // 3 seconds stays for good.
        isGetParams = true;
        if (FireWeapon* weapon = GetComponentInParent<FireWeapon>()) data = weapon->fireWeaponData;
        attack = BaseWeapon::ResearchAttack(WeaponType::FireWeapon);
    }
    DeBuffParams params;
    params.type = DeBuffEnum::Fire;
    params.attack = attack;
    params.continueTime = data.buffContinueTime;
    target->SetDeBuff(params);
}

}  // namespace game
