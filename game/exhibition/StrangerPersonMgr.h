#pragma once
// The strangers standing about the station once district 8 is open: the
// children of the scene object "TempCoustomer".

#include <memory>
#include <vector>

#include "game/config/ConfigDatabases.h"
#include "game/core/NormalSingleton.h"

namespace game {

class StrangerPersonMgr : public NormalSingleton<StrangerPersonMgr> {
public:
    bool isInit = false;
    std::vector<std::shared_ptr<StrangerPersonConfigData>> mStrangerDataList;
    bool isUnLockArea = true;

    // Shows the strangers when district 8 is open, else hides them all.
    void Init();
    void InitPerson();
};

}  // namespace game
