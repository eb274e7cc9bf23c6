#include "game/core/AppData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(AppData);

void AppData::Startup() {
    for (auto& [id, count] : propDict)
        if (count < 0) {
            engine::Log::Warn("AppData: prop " + std::to_string(id) + " had the count " + std::to_string(count) +
                              " in the save; it loads as 0");
            count = 0;
        }
}

bool AppData::IsShowBuildInfo(MachineType machineType, int32_t level) {
    auto& levels = showBuildInfoDictionary[machineType];
    if (std::find(levels.begin(), levels.end(), level) != levels.end()) return true;
    levels.push_back(level);
    return false;
}

bool AppData::IsNeedShowBuildInfo(MachineType machineType, int32_t level) const {
    auto it = showBuildInfoDictionary.find(machineType);
    if (it == showBuildInfoDictionary.end()) return true;
    return std::find(it->second.begin(), it->second.end(), level) == it->second.end();
}

void AppData::ClearBuildInfoDictionary(MachineType machineType, int32_t level) {
    auto it = showBuildInfoDictionary.find(machineType);
    if (it != showBuildInfoDictionary.end()) std::erase(it->second, level);
}

void AppData::VisitFields(engine::Visitor& v) {
    v("teachStep", teachStep);
    v("outLineTime", outLineTime);
    v("noFocusTime", noFocusTime);
    v("nowTime", nowTime);
    v("metal", metal);
    v("rewardMetal", rewardMetal);
    v("metalAccommodate", metalAccommodate);
    v("food", food);
    v("rewardFood", rewardFood);
    v("foodAccommodate", foodAccommodate);
    v("energy", energy);
    v("energyAccommodate", energyAccommodate);
    v("diamond", diamond);
    v("copper", copper);
    v("titanium", titanium);
    v("collectMetal", collectMetal);
    v("collectPlant", collectPlant);
    v("collectAnimal", collectAnimal);
    v("collectAccumulatorCount", collectAccumulatorCount);
    v("floatingInfos", floatingInfos);
    v("showBuildInfoDictionary", showBuildInfoDictionary);
    v("isPassAntiAddictionSystem", isPassAntiAddictionSystem);
    v("isAdult", isAdult);
    v("userId", userId);
    v("levelResultDict", levelResultDict);
    v("hasFirstPassLevel", hasFirstPassLevel);
    v("chapterIdx", chapterIdx);
    v("propDict", propDict);
    v("isFirstRiskFail", isFirstRiskFail);
    v("RecodeTime_StartGameToGuideOver", RecodeTime_StartGameToGuideOver);
    v("RecodeTime_StartGameToRealName", RecodeTime_StartGameToRealName);
    v("RecodeTime_PopupRealNameToPass", RecodeTime_PopupRealNameToPass);
    v("RecodeTime_RealNameToStartGuide", RecodeTime_RealNameToStartGuide);
    v("RecodeTime_GuideTime", RecodeTime_GuideTime);
    v("curSelectBall", curSelectBall);
}

}  // namespace game
