/*
 * Puts the equipped shield on the ship. Init goes from the selected kind to its name, its research
 * row and its template, checking each before the next, and only then creates the object as a child
 * of this one and hands it to AddProperty. A failed check leaves the ship without a shield.
 */
#include "game/exploration/ShipShieldGroup.h"

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/config/HangarRows.h"
#include "game/exploration/BaseShield.h"
#include "game/hangar/HangarRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipShieldGroup);

void ShipShieldGroup::Init() {
    ShieldData* data = ShieldData::Instance();
    const ShieldType type = data->curSelect;
    // Having nothing selected is an ordinary state, so it leaves quietly before the checks below,
    // which log their failures.
    if (static_cast<int32_t>(type) == kNoneSelected) return;
    const char* name = ShieldTypeName(type);
    if (!name) {
        engine::Log::Error("ShipShieldGroup: the equipped shield " + std::to_string(static_cast<int32_t>(type)) +
                           " is no shield kind; the ship flies without a shield");
        return;
    }
    // Without its research row the shield would have no health: make none.
    auto row = data->GetCurSelectData(type);
    if (!row) {
        engine::Log::Error(std::string("ShipShieldGroup: no research row of ") + name + " at level " +
                           std::to_string(data->GetShieldProperty(type).level) +
                           "; the ship flies without a shield");
        return;
    }
    const std::string path = std::string(ShieldPath) + name;
    auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
    if (!asset || !asset->prefab) {
        engine::Log::Error("ShipShieldGroup: no shield template at " + path);
        return;
    }
    engine::GameObject* go = engine::Instantiate(*asset->prefab, transform());
    if (!go) return;
    shield = go;
    AddProperty(type, go, *row);
}

BaseShield* ShipShieldGroup::AddProperty(ShieldType type, engine::GameObject* shieldObj, const ShipShieldConfigData& row) {
    AddShieldKind(shieldObj, type);
    // The lookup goes by base class, so it works for whichever kind AddShieldKind has put there;
    // if none is found, the result is null.
    BaseShield* kind = shieldObj->GetComponent<BaseShield>();
    if (kind) kind->Init(row);
    return kind;
}

}  // namespace game
