#pragma once
// The districts of the station and their unlocking. So far: the district
// table and a saved entry for every district.

#include <memory>

#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"

namespace game {

class UnlockDistrictManager : public MonoSingleton<UnlockDistrictManager> {
public:
    std::shared_ptr<UnlockDistrictConfigDatabase> configDatabase;

    // Takes the table and, on a new game, a closed entry for every district after the first.
    void Init();
    void InitData();
    // Makes the covers whose level is reached tappable; the covers come with
    // the district scene data, so there is none yet.
    void CheckUnlockDistrict() {}
    // Focuses the camera on the first cover of that district; the covers are
    // not placed yet, so there is none to focus on.
    void MoveCameraToUnlockDistrict(int32_t id);
};

}  // namespace game
