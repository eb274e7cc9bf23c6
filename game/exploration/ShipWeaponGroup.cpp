/*
 * Reads the equipped kind from the hangar records, checks it, loads its template and builds one
 * wingman from it. Init leads to CreatWeapons and that to CreatOneWeapon, and each of them can
 * return early and leave the list empty. The wingman is not made a child of this group, so
 * ClearAllWeapon has to destroy it by name of its own reference.
 */
#include "game/exploration/ShipWeaponGroup.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/exploration/BaseWeapon.h"
#include "game/exploration/RiskShip.h"
#include "game/hangar/HangarRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipWeaponGroup);

void ShipWeaponGroup::Init(RiskShip* ship) {
    riskShip = ship;
    // Empties the list without destroying anything; ClearAllWeapon is the call that also destroys
    // the wingmen.
    weaponList.clear();
    const WeaponType type = WeaponsData::Instance()->curSelect;
    if (static_cast<int32_t>(type) == kNoneSelected) return;
    CreatWeapons(type);
}

void ShipWeaponGroup::CreatWeapons(WeaponType weaponType) {
    const char* name = WeaponTypeName(weaponType);
    if (!name) {
        engine::Log::Error("ShipWeaponGroup: the equipped wingman " + std::to_string(static_cast<int32_t>(weaponType)) +
                           " is no wingman kind; the ship flies without one");
        return;
    }
    const std::string path = std::string(WeaponPath) + name;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    const bool flies = weaponType == WeaponType::BulletWeapon || weaponType == WeaponType::WaveWeapon ||
                       weaponType == WeaponType::FireWeapon;
    // Other valid kinds leave quietly here, before the checks below that write to the log.
    if (!flies) return;
    // Without its research row the wingman would fire for nothing: make none.
    WeaponsData* data = WeaponsData::Instance();
    if (!data->GetCurSelectData(weaponType)) {
        engine::Log::Error(std::string("ShipWeaponGroup: no research row of ") + name + " at level " +
                           std::to_string(data->GetWeaponProperty(weaponType).level) +
                           "; the ship flies without a wingman");
        return;
    }
    if (!asset || !asset->prefab) {
        engine::Log::Error("ShipWeaponGroup: no wingman template at " + path);
        return;
    }
    CreatOneWeapon(*asset, FollowPos);
}

BaseWeapon* ShipWeaponGroup::CreatOneWeapon(const engine::PrefabAsset& weapon, const glm::vec3& followPos) {
    // The follow point is a child of this group with followPos as its local offset, so it moves
    // and turns with the group while the wingman itself stays outside.
    engine::GameObject* follow = engine::GameObject::Create("follow");
    follow->transform()->SetParent(transform(), false);
    follow->transform()->SetLocalPosition(followPos);
    engine::GameObject* go = weapon.prefab ? engine::Instantiate(*weapon.prefab) : nullptr;
    BaseWeapon* wingman = go ? go->GetComponent<BaseWeapon>() : nullptr;
    if (!wingman) {
        engine::Log::Error("ShipWeaponGroup: the wingman template " + weapon.name + " has no BaseWeapon");
        // The instance can exist without the component, so it is destroyed here and not left
        // behind in the scene.
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    // It starts where it will trail, not at the scene's origin.
    go->transform()->SetPosition(follow->transform()->position());
    // The ship and the follow point are handed over before the behaviour is enabled.
    wingman->Init(riskShip.get());
    wingman->SetFollowTrans(follow->transform());
    wingman->EnableBehavior();
    weaponList.emplace_back(wingman);
    return wingman;
}

void ShipWeaponGroup::ClearAllWeapon() {
    for (auto it = weaponList.rbegin(); it != weaponList.rend(); ++it)
        if (BaseWeapon* w = it->get()) engine::Object::Destroy(w->gameObject());
    weaponList.clear();
}

}  // namespace game
