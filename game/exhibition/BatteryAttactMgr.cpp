#include "game/exhibition/BatteryAttactMgr.h"

#include "engine/core/ClassRegistry.h"
#include "game/config/ConfigManager.h"

namespace game {

ENGINE_REGISTER_CLASS(BatteryAttactMgr);

void BatteryAttactMgr::Init() { batteryDatabase = ConfigManager::Instance().GetDatabase<BatteryConfigDatabase>(); }

}  // namespace game
