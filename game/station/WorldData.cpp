/*
 * Keeps experience as the amount gathered since the last rise, so a level's cost is taken off when
 * the level is left. That cost comes from the table row of the current level; without such a row
 * experience still adds up, but the level does not rise.
 */
#include "game/station/WorldData.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/AutoSave.h"
#include "game/core/GameMgr.h"

namespace game {

AUTOSAVE_RECORD(WorldData);

const LevelRows<WorldConfigDatabase>& WorldData::GetWorldData() {
    ReadXlsx();
    return worldConfigDatas;
}

void WorldData::AddWorldExp(int32_t exp) {
    ReadXlsx();
    worldLevelExp += static_cast<float>(exp);
    engine::Log::Info("AddWorldLevelExp :" + std::to_string(exp));
    engine::Log::Info("AddWorldLevel :" + std::to_string(worldLevel));
    const WorldConfigData* row = worldConfigDatas.At(worldLevel);
    if (!row) return;
    // With 90 held, a cost of 100 and 30 added, 120 meets the cost: 20 stays and the level rises
    // by one, even if 20 would cover the next cost too.
    if (worldLevelExp < static_cast<float>(row->experience)) return;
    worldLevelExp -= static_cast<float>(row->experience);
    worldLevel += 1;
    GameMgr::Instance()->DoUserBehaviourStatistics("文明等级" + std::to_string(worldLevel + 1) + "级");
    if (const WorldConfigData* reached = worldConfigDatas.At(worldLevel)) GameMgr::Instance()->AddGoods(reached->rewardGoods);
}

bool WorldData::IsCanLevelUp(int32_t exp) const {
    const WorldConfigData* row = worldConfigDatas.At(worldLevel);
    return row && worldLevelExp + static_cast<float>(exp) >= static_cast<float>(row->experience);
}

float WorldData::GetRate() {
    ReadXlsx();
    const WorldConfigData* row = worldConfigDatas.At(worldLevel);
    if (!row || row->experience == 0) return 0;
    return worldLevelExp / static_cast<float>(row->experience);
}

float WorldData::GetNextLevelExp() {
    ReadXlsx();
    const WorldConfigData* row = worldConfigDatas.At(worldLevel);
    return row ? static_cast<float>(row->experience) - worldLevelExp : 0;
}

}  // namespace game
