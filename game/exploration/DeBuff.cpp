/*
 * Burns its owner over time with two timers: damageTimer paces the ticks and deBuffTimer measures
 * the time since the last refresh. RefreshDeBuff starts or prolongs the burn, Update deals the
 * ticks through the owner's Hurt, and OverDeBuff stops it. Init must supply the owner first,
 * otherwise ticks pass without damage.
 */
#include "game/exploration/DeBuff.h"

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/exploration/BaseShipAttackObj.h"

namespace game {

ENGINE_REGISTER_CLASS(DeBuff);

void DeBuff::Init(BaseShipAttackObj* owner) { shipAttackObj = owner; }

void DeBuff::RefreshDeBuff(const DeBuffParams& params) {
    // damageTimer stays as it is, so frequent refreshes cannot keep postponing the next tick.
    deBuffTimer = 0;
    deBuffParams = params;
    isInDeBuff = true;
    ShowEffect();
}

void DeBuff::OverDeBuff() {
    isInDeBuff = false;
    damageTimer = 0;
    deBuffTimer = 0;
    if (engine::GameObject* go = effect.get()) go->SetActive(false);
}

void DeBuff::ShowEffect() {
    if (engine::GameObject* go = effect.get()) {
        if (!go->activeSelf()) go->SetActive(true);
        return;
    }
    if (deBuffParams.type != DeBuffEnum::Fire) return;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(FireEffectPath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("DeBuff: the effect template \"") + FireEffectPath + "\" cannot be loaded");
        return;
    }
    engine::GameObject* made = engine::Instantiate(*asset->prefab, transform());
    if (!made) return;
    made->transform()->SetLocalPosition({0, 0, 0});
    effect = made;
}

void DeBuff::Update() {
    if (!isInDeBuff) return;
    const float dt = engine::Time::deltaTime();
    damageTimer += dt;
    if (damageTimer >= 1) {
        // Keeps the remainder, so the rhythm does not drift: 1.02 becomes 0.02, not 0.
        damageTimer -= 1;
        if (BaseShipAttackObj* owner = shipAttackObj.get())
            owner->Hurt(static_cast<int32_t>(std::trunc(deBuffParams.attack)));
        // The tick may have ended the burn (the owner died).
        if (!isInDeBuff) return;
    }
    deBuffTimer += dt;
    // Checked after the tick, so a tick due in the last frame still lands.
    if (deBuffTimer > deBuffParams.continueTime) OverDeBuff();
}

}  // namespace game
