/*
 * Works out the limits of saved turret and accumulator values from their level tables, and looks
 * up or resets parts of the role record. The limits build on each other: the level is bounded by
 * the table's last level, the total blood by that level's row, and the blood by both the total and
 * the row. Each of these functions builds a WarLevels, which scans the table once; the TurretInfo
 * and ElectricInfo overloads differ in the table they name.
 */
#include "game/station/RoleData.h"

#include <algorithm>

#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"
#include "game/station/ConstructInfo.h"

namespace game {

AUTOSAVE_RECORD(RoleData);

engine::Domain WarBuildingIdDomain(BuildType type) { return BuildingRowDomain(type); }

engine::Domain EnemyIdDomain() { return engine::IdOf(RowIds<EnemyConfigDatabase>::Set("enemy row")).Identifies(); }

namespace {
// The war building's level table: its last level, and the health of `level`
// (the table's highest when it has no such row); nothing without the table.
template <class Db>
struct WarLevels {
    // In both fields -1 means unknown. Without a table both keep it; an empty table leaves `top`
    // at -1 but gives a blood of 0.
    int32_t top = -1;
    float blood = -1;
    explicit WarLevels(int32_t level) {
        ConfigManager* tables = ConfigManager::TryInstance();
        auto table = tables ? tables->GetDatabase<Db>() : nullptr;
        if (!table) return;
        float highest = 0;
        for (const auto& row : table->GetAllDataList()) {
            top = std::max(top, row->level);
            highest = std::max(highest, static_cast<float>(row->blood));
            if (row->level == level) blood = static_cast<float>(row->blood);
        }
        // A level without a row, such as -1 for not built, takes the most lenient bound: with rows
        // of 100, 150 and 200 it is 200.
        if (blood < 0) blood = highest;
    }
    engine::Domain Level() const { return top < 0 ? engine::AtLeast(-1) : engine::Members(-1, top, "a level of its table"); }
    engine::Domain TotalBlood() const {
        return blood < 0 ? engine::AtLeast(0) : UpTo(blood, "at most its level's row's blood");
    }
    // At most the maximum, and the maximum at most the row's.
    engine::Domain Blood(float totalBlood) const {
        // With a row of 200, a totalBlood of 300 limits the blood to 200 and one of 120 limits it
        // to 120. Without the table totalBlood alone counts.
        return UpTo(blood < 0 ? totalBlood : std::min(totalBlood, blood), "at most its totalBlood and its row's");
    }
};
}  // namespace

engine::Domain WarLevelDomain(const TurretInfo& info) { return WarLevels<TurretConfigDatabase>(info.level).Level(); }
engine::Domain WarLevelDomain(const ElectricInfo& info) { return WarLevels<AccumulatorConfigDatabase>(info.level).Level(); }
engine::Domain WarTotalBloodDomain(const TurretInfo& info) {
    return WarLevels<TurretConfigDatabase>(info.level).TotalBlood();
}
engine::Domain WarTotalBloodDomain(const ElectricInfo& info) {
    return WarLevels<AccumulatorConfigDatabase>(info.level).TotalBlood();
}
engine::Domain WarBloodDomain(const TurretInfo& info) {
    return WarLevels<TurretConfigDatabase>(info.level).Blood(info.totalBlood);
}
engine::Domain WarBloodDomain(const ElectricInfo& info) {
    return WarLevels<AccumulatorConfigDatabase>(info.level).Blood(info.totalBlood);
}

std::shared_ptr<SpacemanInfo> RoleData::GetSpacemanInfo(int32_t id) const {
    // Null entries are passed over, and the first record with the id wins.
    for (const auto& info : spacemanInfoList)
        if (info && info->id == id) return info;
    return nullptr;
}

// Clears the three enemy counts and leaves the spaceman list as it is.
void RoleData::ResetData() {
    initEnemyNum = 0;
    defeatEnemyNum = 0;
    retreatEnemyNum = 0;
}

}  // namespace game
