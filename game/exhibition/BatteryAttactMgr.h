#pragma once
// The batteries that fight alien raids. So far: the battery table.

#include <memory>

#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"

namespace game {

class BatteryAttactMgr : public MonoSingleton<BatteryAttactMgr> {
public:
    std::shared_ptr<BatteryConfigDatabase> batteryDatabase;

    void Init();
};

}  // namespace game
