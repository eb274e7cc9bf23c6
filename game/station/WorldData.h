#pragma once
// The saved civilisation level and its experience.

#include <cstdint>

#include "game/core/BaseData.h"
#include "game/station/buildings/LevelRows.h"

namespace game {

class WorldData : public BaseData<WorldData> {
public:
    // 0-based; shown as worldLevel + 1.
    int32_t worldLevel = 0;
    float worldLevelExp = 0;
    // Experience held back to be announced later.
    int32_t waitAddExp = 0;
    // The level table: not saved.
    LevelRows<WorldConfigDatabase> worldConfigDatas;

    void ReadXlsx() { worldConfigDatas.Read(); }
    const LevelRows<WorldConfigDatabase>& GetWorldData();
    // Adds experience and rises at most one level, paying that level's reward.
    void AddWorldExp(int32_t exp);
    // Does not read the table first.
    bool IsCanLevelUp(int32_t exp) const;
    // Share of the current level's experience gathered (0 without a row).
    float GetRate();
    // Experience still needed to leave the current level (0 without a row).
    float GetNextLevelExp();

    void VisitFields(engine::Visitor& v) {
        v("worldLevel", worldLevel, engine::Count());
        v("worldLevelExp", worldLevelExp, engine::AtLeast(0));
        v("waitAddExp", waitAddExp, engine::Count());
    }
};

}  // namespace game
