#pragma once
// The mine area, its airship and the alien raids. So far: their tables and
// the collection levels of a first run.

#include <memory>

#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"

namespace game {

class CollectionMgr : public MonoSingleton<CollectionMgr> {
public:
    std::shared_ptr<MineralConfigDatabase> mineralDatabase;
    std::shared_ptr<AirshipConfigDatabase> airshipDatabase;
    std::shared_ptr<AlienEneryConfigDatabase> alienEneryDatabase;

    // The collector's production per minute, set by the collector once the
    // collection area is unlocked; 0 until then.
    float collectorProduction = 0;

    void Init();
    float OfflineProdect() const { return collectorProduction; }
};

}  // namespace game
