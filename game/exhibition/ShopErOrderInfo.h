#pragma once
// What a hall visitor wants to buy. One record per visitor, made at its
// spawn and shared (by pointer) with the purchase and bargaining dialogs,
// which change its favour and bargain flag.

#include <cstdint>
#include <memory>

#include "game/config/ConfigEnums.h"
#include "game/config/GoodsRows.h"

namespace game {

struct ShopErOrderInfo {
    // Set when the bargain dialog is closed.
    bool isHasBargain = false;
    // Favour won by bargaining, 0 to 5: a tenth of the price per point.
    int32_t favorable = 0;
    // The visitor's kind: model, pool name, head picture and bargain talk.
    OrderCustomerEnum customerEnum = OrderCustomerEnum::PurpleBall;
    // Row of the goods wanted; null when the goods id has no row.
    std::shared_ptr<GoodsConfigData> cfg;
};

}  // namespace game
