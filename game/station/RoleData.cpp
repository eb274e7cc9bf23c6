#include "game/station/RoleData.h"

#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(RoleData);

std::shared_ptr<SpacemanInfo> RoleData::GetSpacemanInfo(int32_t id) const {
    for (const auto& info : spacemanInfoList)
        if (info && info->id == id) return info;
    return nullptr;
}

void RoleData::ResetData() {
    initEnemyNum = 0;
    defeatEnemyNum = 0;
    retreatEnemyNum = 0;
}

}  // namespace game
