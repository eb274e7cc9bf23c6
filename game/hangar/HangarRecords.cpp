#include "game/hangar/HangarRecords.h"

#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"

namespace game {
AUTOSAVE_RECORD(ShipData);
AUTOSAVE_RECORD(ShieldData);
AUTOSAVE_RECORD(WeaponsData);

namespace {
// The first research row of the type at the level the entry holds.
template <class Db, class Entries>
std::shared_ptr<typename Db::RowType> CurRow(const Entries& entries, int32_t type) {
    auto table = ConfigManager::Instance().GetDatabase<Db>();
    if (!table) return nullptr;
    for (const auto& row : table->GetAllDataList())
        if (row->type == type && row->level == entries.at(static_cast<size_t>(type)).level) return row;
    return nullptr;
}
}  // namespace

std::shared_ptr<ShipWeaponConfigData> WeaponsData::GetCurSelectData(WeaponType weaponType) const {
    return CurRow<ShipWeaponConfigDatabase>(weaponProperty, static_cast<int32_t>(weaponType));
}

WeaponProperty& WeaponsData::GetWeaponProperty(WeaponType weaponType) {
    return weaponProperty.at(static_cast<size_t>(weaponType));
}

std::shared_ptr<ShipShieldConfigData> ShieldData::GetCurSelectData(ShieldType shieldType) const {
    return CurRow<ShipShieldConfigDatabase>(shieldProperty, static_cast<int32_t>(shieldType));
}

ShieldProperty& ShieldData::GetShieldProperty(ShieldType shieldType) {
    return shieldProperty.at(static_cast<size_t>(shieldType));
}

}  // namespace game
