#include "game/exhibition/CollectionMgr.h"

#include "engine/core/ClassRegistry.h"
#include "game/config/ConfigManager.h"
#include "game/exhibition/ExhibitionRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(CollectionMgr);

void CollectionMgr::Init() {
    ConfigManager& config = ConfigManager::Instance();
    mineralDatabase = config.GetDatabase<MineralConfigDatabase>();
    airshipDatabase = config.GetDatabase<AirshipConfigDatabase>();
    alienEneryDatabase = config.GetDatabase<AlienEneryConfigDatabase>();
    CollectionData* data = CollectionData::Instance();
    if (!data->_isInit) {
        data->_isInit = true;
        data->_collectionStationLv = 1;
        data->_airShipLv = 1;
        data->_alienEneryLv = 1;
    }
}

}  // namespace game
