/*
 * Gives the saved app record its behaviour: remembering which building dialogs were shown, mending
 * its crystal list and listing its fields. The three dialog methods share one map from machine
 * type to levels, where one looks and records, one only looks and one forgets. Whatever
 * VisitFields does not list stays unknown to a visitor, so a new member needs a line there.
 */
#include "game/core/AppData.h"

#include <algorithm>
#include <string>

#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(AppData);

bool AppData::IsShowBuildInfo(MachineType machineType, int32_t level) {
    // Creates an empty list for a type not met before; the reference makes the push_back below
    // change the stored list. With levels 1 and 2 recorded, asking for 3 answers false and adds
    // it, and asking again answers true.
    auto& levels = showBuildInfoDictionary[machineType];
    if (std::find(levels.begin(), levels.end(), level) != levels.end()) return true;
    levels.push_back(level);
    return false;
}

// Gives the opposite answer to IsShowBuildInfo without recording anything: find adds no entry to
// the map, so repeated calls agree.
bool AppData::IsNeedShowBuildInfo(MachineType machineType, int32_t level) const {
    auto it = showBuildInfoDictionary.find(machineType);
    if (it == showBuildInfoDictionary.end()) return true;
    return std::find(it->second.begin(), it->second.end(), level) == it->second.end();
}

void AppData::ClearBuildInfoDictionary(MachineType machineType, int32_t level) {
    auto it = showBuildInfoDictionary.find(machineType);
    // Removes every copy of the level and does nothing if there is none. The type may be left with
    // an empty list, for which IsNeedShowBuildInfo answers true, as for an absent type.
    if (it != showBuildInfoDictionary.end()) std::erase(it->second, level);
}

void AppData::Mend(RecordMends& mends) {
    std::vector<std::shared_ptr<FloatingsInfo>> kept;
    for (size_t i = 0; i < floatingInfos.size(); ++i) {
        // Copying the pointer keeps the crystal's record shared with its other holders. From a,
        // null, b the list becomes a, b in the same order, and the message names floatingInfos[1],
        // the place before the mend.
        if (floatingInfos[i]) kept.push_back(floatingInfos[i]);
        else mends.Add("floatingInfos[" + std::to_string(i) + "]", "null", "is no crystal", "the entry is dropped");
    }
    floatingInfos = std::move(kept);
}

void AppData::VisitFields(engine::Visitor& v) {
    v("teachStep", teachStep, engine::Count());
    v("outLineTime", outLineTime);
    v("noFocusTime", noFocusTime);
    // 86400 is 24 times 3600, a whole day; the default of 21600 is 06:00.
    v("nowTime", nowTime, engine::Range(0, 86400));
    v("metal", metal, engine::Count());
    v("rewardMetal", rewardMetal, engine::Count());
    v("metalAccommodate", metalAccommodate, engine::Count());
    v("food", food, engine::Count());
    v("rewardFood", rewardFood, engine::Count());
    v("foodAccommodate", foodAccommodate, engine::Count());
    v("energy", energy, engine::Count());
    v("energyAccommodate", energyAccommodate, engine::Count());
    v("diamond", diamond, engine::Count());
    v("copper", copper, engine::Count());
    v("titanium", titanium, engine::Count());
    v("collectMetal", collectMetal, engine::Count());
    v("collectPlant", collectPlant, engine::Count());
    v("collectAnimal", collectAnimal, engine::Count());
    v("collectAccumulatorCount", collectAccumulatorCount, engine::Count());
    v("floatingInfos", floatingInfos);
    v("showBuildInfoDictionary", showBuildInfoDictionary, engine::Count());
    v("isPassAntiAddictionSystem", isPassAntiAddictionSystem);
    v("isAdult", isAdult);
    v("userId", userId, engine::Count());
    v("levelResultDict", levelResultDict);
    v("hasFirstPassLevel", hasFirstPassLevel);
    v("chapterIdx", chapterIdx, engine::Count());
    v("propDict", propDict, engine::Count());
    v("isFirstRiskFail", isFirstRiskFail);
    v("RecodeTime_StartGameToGuideOver", RecodeTime_StartGameToGuideOver, engine::Range(0, 1e9));
    v("RecodeTime_StartGameToRealName", RecodeTime_StartGameToRealName, engine::Range(0, 1e9));
    v("RecodeTime_PopupRealNameToPass", RecodeTime_PopupRealNameToPass, engine::Range(0, 1e9));
    v("RecodeTime_RealNameToStartGuide", RecodeTime_RealNameToStartGuide, engine::Range(0, 1e9));
    v("RecodeTime_GuideTime", RecodeTime_GuideTime, engine::Range(0, 1e9));
    v("curSelectBall", curSelectBall);
}

}  // namespace game
