#pragma once
// Small records of the operations features that the player record keeps.

#include <cstdint>

#include "engine/core/Fields.h"
#include "game/config/ShopRows.h"
#include "game/core/ResEnum.h"

namespace game {

// One resource's ad-reward allowance for the day.
struct AdvResRecode {
    ResEnum resEnum = ResEnum::Coin;
    int32_t count = 0;

    void VisitFields(engine::Visitor& v) {
        v("resEnum", resEnum);
        v("count", count);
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
