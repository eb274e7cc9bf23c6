#include "game/architecture/UnlockDistrictManager.h"

#include "engine/core/ClassRegistry.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/ConfigManager.h"

namespace game {

ENGINE_REGISTER_CLASS(UnlockDistrictManager);

void UnlockDistrictManager::Init() {
    configDatabase = ConfigManager::Instance().GetDatabase<UnlockDistrictConfigDatabase>();
    InitData();
}

void UnlockDistrictManager::InitData() {
    if (!configDatabase) return;
    auto& infos = UnlockDistrictData::Instance()->UnlockDistrictInfos;
    // A list already filled is left as it is, even when the table has grown.
    if (infos.size() > 1) return;
    const auto& rows = configDatabase->GetAllDataList();
    for (size_t i = 1; i < rows.size(); ++i) infos.push_back({rows[i]->id, 0});
}

}  // namespace game

namespace game {

void UnlockDistrictManager::MoveCameraToUnlockDistrict(int32_t /*id*/) {}

}  // namespace game
