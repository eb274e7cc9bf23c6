#pragma once
// The resource-order dispatcher: from technology level 5, a customer who
// sells a batch of steel, spar or titanium for coins when the player runs
// low on it and has its producer; one at a time, never the same kind twice
// running, within each kind's daily count, after the last kind's fresh time.

#include <cstdint>
#include <memory>

#include "game/config/ConfigDatabases.h"
#include "game/core/ResEnum.h"

namespace game {

class BaseArchitecture;
struct ResOrderData;
struct ResOrderInfo;

class ResOrderManager {
public:
    // Countdown to the next attempt, in seconds.
    float dispatchTime = 0;
    // The fresh time of the last created order's kind.
    int32_t totalTime = 0;
    std::shared_ptr<ResOrderConfigDatabase> database;
    // The kind of the last created order; coin (no kind) until one is made.
    ResEnum lastResEnum = ResEnum::Coin;

    void Init();
    void Update(float deltaTime);
    bool IsCanAddOrder() const;
    void CheckAddOrder(float deltaTime);
    bool AddOrder();
    bool IsCanCreatOrderInfo(ResEnum resEnum) const;
    std::shared_ptr<ResOrderInfo> CreatOrderInfo(ResEnum resEnum) const;
    std::shared_ptr<ResOrderData> CreatOrderData(ResEnum resEnum) const;
    std::shared_ptr<ResOrderConfigData> GetConfigData(ResEnum resEnum) const;
    static BaseArchitecture* GetBuild(ResEnum resEnum);
    // The producer's output per minute, truncated; 0 without a producer.
    static int32_t GetProduction(ResEnum resEnum);
    void CompleteOrder(std::shared_ptr<ResOrderInfo> order);
    void GetOrderReward(const std::shared_ptr<ResOrderInfo>& order);
};

}  // namespace game
