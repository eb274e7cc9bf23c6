#pragma once
// The special-order dispatcher: from technology level 3, one special order at
// a time, the next no sooner than 300 s after the last one closed, its row
// drawn uniformly among those of the technology level.

#include <memory>

#include "game/config/ConfigDatabases.h"

namespace game {

struct SpecialOrderInfo;

class SpecialOrderManager {
public:
    static constexpr float TotalTime = 300;

    // Countdown to the next attempt, in seconds.
    float dispatchTime = 0;
    std::shared_ptr<SpecialOrderConfigDatabase> database;

    void Init();
    void Update(float deltaTime);
    bool IsCanAddOrder() const;
    void CheckAddOrder(float deltaTime);
    bool AddOrder();
    std::shared_ptr<SpecialOrderInfo> CreatOrderInfo() const;
    std::shared_ptr<SpecialOrderConfigData> GetConfigData() const;
    // Takes the cost when asked and the row has one (all or nothing); the
    // customer leaves happy. Answers whether the reward is earned: the cost
    // was taken, waived, or there was none.
    bool CompleteOrder(std::shared_ptr<SpecialOrderInfo> order, bool isNeedSubmitCost);
    void GetOrderReward(const std::shared_ptr<SpecialOrderInfo>& order, bool isDoubleReward);
};

}  // namespace game
