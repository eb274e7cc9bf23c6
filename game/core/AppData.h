#pragma once
// The saved app record: leave and focus times, the older goods store with its
// capacities and over-capacity reserves, collection counters, the floating
// crystals, the building info dialogs already shown, the anti-addiction
// flags, level results and props, onboarding timers and the teaching step.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/config/ConfigEnums.h"
#include "game/core/BaseData.h"
#include "game/core/DateTime.h"
#include "game/exploration/LevelTypes.h"
#include "game/station/ConstructInfo.h"

namespace game {

class AppData : public BaseData<AppData> {
public:
    int32_t teachStep = 0;
    DateTime outLineTime;
    DateTime noFocusTime;
    // Seconds of the day.
    float nowTime = 21600;
    // Shown to the player as 晶石.
    int32_t metal = 0;
    // Received beyond the capacity; spent first.
    int32_t rewardMetal = 0;
    // With 0 plain gains are not capped.
    int32_t metalAccommodate = 100000;
    int32_t food = 0;
    int32_t rewardFood = 0;
    int32_t foodAccommodate = 100000;
    int32_t energy = 0;
    int32_t energyAccommodate = 0;
    int32_t diamond = 10;
    int32_t copper = 0;
    int32_t titanium = 0;
    int32_t collectMetal = 0;
    int32_t collectPlant = 0;
    int32_t collectAnimal = 0;
    int32_t collectAccumulatorCount = 0;
    // Each crystal on the station shares its record with this list.
    std::vector<std::shared_ptr<FloatingsInfo>> floatingInfos;
    std::map<MachineType, std::vector<int32_t>> showBuildInfoDictionary;
    bool isPassAntiAddictionSystem = false;
    bool isAdult = false;
    int32_t userId = 0;
    // The latest result per level.
    std::vector<LevelResultEntry> levelResultDict;
    std::vector<LevelIdx> hasFirstPassLevel;
    int32_t chapterIdx = 0;
    std::map<int32_t, int32_t> propDict;
    bool isFirstRiskFail = true;
    float RecodeTime_StartGameToGuideOver = 0;
    float RecodeTime_StartGameToRealName = 0;
    float RecodeTime_PopupRealNameToPass = 0;
    float RecodeTime_RealNameToStartGuide = 0;
    float RecodeTime_GuideTime = 0;
    std::string curSelectBall;

    // Before 06:00 or after 22:00.
    bool isNight() const { return nowTime > 79200 || nowTime < 21600; }
    // True when that type and level were recorded; records them otherwise.
    bool IsShowBuildInfo(MachineType machineType, int32_t level);
    bool IsNeedShowBuildInfo(MachineType machineType, int32_t level) const;
    void ClearBuildInfoDictionary(MachineType machineType, int32_t level);
    int32_t MetalCont() const { return metal + rewardMetal; }
    int32_t FoodCount() const { return food + rewardFood; }

    // Null crystals: each would keep one of the crystal places for good.
    void Mend(RecordMends& mends);

    void VisitFields(engine::Visitor& v);

protected:
    // A prop count below zero in the save loads as zero, with a log line.
};

}  // namespace game
