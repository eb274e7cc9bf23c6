#pragma once
// Small records of the operations features that the player record keeps.

#include <cstdint>

#include "engine/core/Fields.h"
#include "game/config/ShopRows.h"
#include "game/core/ResEnum.h"

namespace game {

// The wallet's currencies and counters (not goods).
inline engine::Domain WalletResources() {
    return engine::Members(ResEnum::Coin, ResEnum::SweepTicket, "a wallet resource");
}

// One resource's ad-reward allowance for the day.
struct AdvResRecode {
    ResEnum resEnum = ResEnum::Coin;
    int32_t count = 0;

    void VisitFields(engine::Visitor& v) {
        v("resEnum", resEnum, WalletResources().Drop());
        v("count", count, engine::Count());
    }
};

// One offer of the game shop.
struct GameShopInfo {
    bool isBuy = false;
    ShopRandomConfigData data;

    void VisitFields(engine::Visitor& v) {
        v("isBuy", isBuy);
        v("data", data);
    }
};

}  // namespace game
