/*
 * Creates, reveals, hides and removes the ship of a level run, with CurShip as the state the steps
 * share. LoadShip builds it at scale zero from the saved building level, ShowShip waits for
 * CurShip and scales it up, and HideShip shrinks it again. The hidden object lives on until
 * UnloadShip destroys it and clears CurShip.
 */
#include "game/exploration/RiskShipManager.h"

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/MonoUtility.h"
#include "game/core/SoundManager.h"
#include "game/exploration/PropManager.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/ShipWeaponGroup.h"
#include "game/station/BuildData.h"

namespace game {

ENGINE_REGISTER_CLASS(RiskShipManager);

namespace {

// An effect left in the level scene at the ship's position; none is logged.
void PlaceWormholeEffect(const char* path, const glm::vec3& at) {
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("RiskShipManager: no template at ") + path);
        return;
    }
    // Made without a parent, so the effect neither shrinks nor disappears with the ship.
    if (engine::GameObject* effect = engine::Instantiate(*asset->prefab)) effect->transform()->SetPosition(at);
}

}  // namespace

std::shared_ptr<ShipConfigData> RiskShipManager::ShipConfigOfSavedLevel() {
    BuildData::Record ship = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildShip, 0);
    auto table = ConfigManager::Instance().GetDatabase<ShipConfigDatabase>();
    if (!ship || !table) return nullptr;
    // The first row with the saved level wins, and null rows are skipped.
    for (const auto& row : table->GetAllDataList())
        if (row && row->level == ship->level) return row;
    return nullptr;
}

ShipProperty RiskShipManager::ShipPropertyOfSavedLevel() {
    ShipProperty property;
    auto row = ShipConfigOfSavedLevel();
    if (!row) return property;
    property.blood = static_cast<int32_t>(row->blood);
    property.attack = static_cast<int32_t>(row->ce);
    // The double cast drops the fraction before going back to float, so a row speed of 7.9 flies
    // as 7.
    property.speed = static_cast<float>(static_cast<int32_t>(row->speed));
    return property;
}

void RiskShipManager::LoadShip() {
    engine::Log::Info(std::string("path :") + ShipPath);
    auto asset = engine::Resources::Load<engine::PrefabAsset>(ShipPath);
    if (!asset || !asset->prefab) {
        engine::Log::Error(std::string("RiskShipManager: no ship template at ") + ShipPath);
        return;
    }
    engine::GameObject* model = engine::Instantiate(*asset->prefab);
    if (!model) return;
    CurShip = engine::Ref<engine::GameObject>(model);
    // Keeps the ship invisible until ShowShip scales it to 1.
    model->transform()->SetLocalScale({0, 0, 0});
    // A new property for each ship, so boosts change this run's values and not the table row.
    auto property = std::make_shared<ShipProperty>(ShipPropertyOfSavedLevel());
    RiskShip* ship = model->GetComponent<RiskShip>();
    if (!ship) {
        engine::Log::Error(std::string("RiskShipManager: the ship template ") + ShipPath + " has no RiskShip");
        return;
    }
    // Has to come before the props: the boosts work on the property and the full hull that Init
    // sets.
    ship->Init(property);
    // The props chosen for this run boost the ship it starts with.
    PropManager::Instance()->UseSelectProp();
}

// May be called before LoadShip. The manager and the ship are looked up again once the wait ends,
// since either can be gone by then.
void RiskShipManager::ShowShip() {
    engine::Ref<RiskShipManager> self(this);
    MonoUtility::WaitUtil(
        this, [self] { return self && self->CurShip.get() != nullptr; },
        [self] {
            RiskShipManager* manager = self.get();
            engine::GameObject* ship = manager ? manager->CurShip.get() : nullptr;
            if (!ship) return;
            engine::DOScale(ship->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetOwner(ship->transform());
            PlaceWormholeEffect(StartWormholePath, ship->transform()->position());
            SoundManager::Instance()->Play("ShipAppears");
        });
}

// With a ship, `done` is copied into the tween and runs about half a second later; without one it
// runs inside this call, so callers must cope with both. An empty `done` is allowed.
void RiskShipManager::HideShip(std::function<void()> done) {
    engine::GameObject* ship = CurShip.get();
    if (!ship) {
        if (done) done();
        return;
    }
    engine::DOScale(ship->transform(), 0.0f, 0.5f)
        .SetEase(engine::Ease::InBack)
        .SetOwner(ship->transform())
        .OnComplete([done] {
            if (done) done();
        });
    // Placed as the shrinking starts, not when it ends.
    PlaceWormholeEffect(EndWormholePath, ship->transform()->position());
}

void RiskShipManager::UnloadShip() {
    if (engine::GameObject* ship = CurShip.get()) {
        // The wingmen fly at the scene root and go with their mount's list.
        if (auto* riskShip = ship->GetComponent<RiskShip>())
            if (ShipWeaponGroup* weapons = riskShip->WeaponGroup.get()) weapons->ClearAllWeapon();
        engine::Object::Destroy(ship);
    }
    // An empty CurShip makes a later ShowShip wait for the next ship, and HideShip finish at once.
    CurShip.reset();
}

// Sets the shared ramp factor, not the property's speed. RiskShip::Update goes on from there, so
// with the stick released a rate of 0.5 fades back to 0.
void RiskShipManager::UpdateShipSpeed(float rate) {
    if (CurShip.get()) RiskGlobal::addSpeed = rate;
}

}  // namespace game
