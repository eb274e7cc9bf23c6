/*
 * Keeps the hangar's saved levels in step with the config tables. Mend puts the weapon and shield
 * lists into a fixed shape, one entry per kind at the index of that kind, and the getters rely on
 * that shape when they index by type. The tables in turn tell which row fits an entry's level and
 * which levels a saved number may take.
 */
#include "game/hangar/HangarRecords.h"

#include <algorithm>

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
    // Null means that the table is missing or has no row for this type and level. For a type
    // beyond the list, at() throws rather than reading past the end.
    auto table = ConfigManager::Instance().GetDatabase<Db>();
    if (!table) return nullptr;
    for (const auto& row : table->GetAllDataList())
        if (row->type == type && row->level == entries.at(static_cast<size_t>(type)).level) return row;
    return nullptr;
}
}  // namespace

namespace {
template <class Db>
engine::Domain LevelsOf(int32_t type) {
    // Without a manager or table there is no top level to check against, so Count() is the answer.
    // A type without rows gets the range 0 to 0.
    ConfigManager* tables = ConfigManager::TryInstance();
    auto table = tables ? tables->GetDatabase<Db>() : nullptr;
    if (!table) return engine::Count();
    int32_t top = 0;
    for (const auto& row : table->GetAllDataList())
        if (row->type == type) top = std::max(top, row->level);
    return engine::Range(0, top);
}

// Rebuilds the list by kind. Types 0, 2, 2, 5 become six entries: 0, 2 and 5 are kept, the second
// 2 is dropped, and kinds 1, 3 and 4 are made new. An entry whose type is above 5 is dropped as
// well.
template <class List>
void FillKinds(RecordMends& mends, List& list, const char* name, bool idIsKind) {
    // One entry per kind, indexed by kind: a short list would be read past its end.
    const size_t kinds = 6;
    List sorted;
    std::vector<std::string> made;
    for (size_t i = 0; i < kinds; ++i) {
        auto it = std::find_if(list.begin(), list.end(), [i](const auto& e) { return static_cast<size_t>(e.type) == i; });
        if (it != list.end()) {
            sorted.push_back(*it);
            continue;
        }
        typename List::value_type entry{};
        entry.id = idIsKind ? static_cast<int32_t>(i) : 0;
        entry.type = static_cast<decltype(entry.type)>(i);
        sorted.push_back(entry);
        made.push_back(std::to_string(i));
    }
    bool inOrder = list.size() == kinds;
    for (size_t i = 0; inOrder && i < kinds; ++i) inOrder = static_cast<size_t>(list[i].type) == i;
    // A list already in shape is neither replaced nor reported.
    if (inOrder) return;
    std::string kindsMade;
    for (const auto& k : made) kindsMade += (kindsMade.empty() ? "" : ", ") + k;
    mends.Add(name, "a list of " + std::to_string(list.size()), "is not one entry per kind (0 to 5) in order",
              made.empty() ? std::string("it is put in order") : "kinds " + kindsMade + " start from their defaults");
    list = std::move(sorted);
}
}  // namespace

engine::Domain ResearchLevels(bool shield, int32_t type) {
    return shield ? LevelsOf<ShipShieldConfigDatabase>(type) : LevelsOf<ShipWeaponConfigDatabase>(type);
}

engine::Domain ShipLevels(int32_t id) {
    ConfigManager* tables = ConfigManager::TryInstance();
    auto table = tables ? tables->GetDatabase<ShipConfigDatabase>() : nullptr;
    if (!table) return engine::Count();
    // Starting at -1 tells a ship without rows, which gets Count(), from one whose highest row is
    // level 0.
    int32_t top = -1;
    for (const auto& row : table->GetAllDataList())
        if (row->id == id) top = std::max(top, row->level);
    return top < 0 ? engine::Count() : engine::Members(0, top, "a level of its ship's rows");
}

void WeaponsData::Mend(RecordMends& mends) { FillKinds(mends, weaponProperty, "weaponProperty", true); }

void ShieldData::Mend(RecordMends& mends) { FillKinds(mends, shieldProperty, "shieldProperty", false); }

std::shared_ptr<ShipWeaponConfigData> WeaponsData::GetCurSelectData(WeaponType weaponType) const {
    return CurRow<ShipWeaponConfigDatabase>(weaponProperty, static_cast<int32_t>(weaponType));
}

// Returns the saved entry itself, so a change through the reference changes the record.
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
