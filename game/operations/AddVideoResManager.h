#pragma once
// The amounts and rules that the rewarded ads share: free diamonds, resources
// by ad, speed-ups by ad and the chat-group reward.

#include <cstdint>

#include "game/core/GoodsInfo.h"
#include "game/core/NormalSingleton.h"
#include "game/core/ResEnum.h"

namespace game {

class AddVideoResManager : public NormalSingleton<AddVideoResManager> {
public:
    int32_t freeDiamond = 20;
    float minAddArchitectureSpeedTime = 1800;
    float addArchitectureSpeedTimeRate = 0.5f;
    float minAddMakeSpeedTime = 1800;
    float addMakeSpeedTimeRate = 0.5f;
    // Its id carries the resource.
    GoodsInfo joinYappReward{0, static_cast<int32_t>(ResEnum::Diamond), 50};

    // What one ad gives of a resource in the resource-by-ad dialog: thirty
    // minutes of its production architecture for steel, spar and titanium
    // (0 without the architecture).
    int32_t ExchangeRes(ResEnum type) const;
    float AdvAddArchitectureSpeed(float totalTime) const;
    float AdvAddMakeSpeed(float totalTime) const;

    // 60 / time × count in single precision, rounded to one decimal halves to
    // even, cut, × 30.
    static int32_t HalfHourOf(int32_t productionCount, float productionTime);

private:
    friend class NormalSingleton<AddVideoResManager>;
    AddVideoResManager() = default;
};

}  // namespace game
