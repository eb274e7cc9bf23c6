#pragma once
// Rows of the shop, exchange-code and starting-resource tables.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"

namespace game {

// The items an offer gives or asks for: the Inventory rows.
const engine::IdSet& InventoryIds();
// What a saved shop slot's offer may be: a shop row, or -1 (an empty slot).
const engine::IdSet& OfferIds();

// An offer's reward or price: `type` names the Inventory row of the item,
// `count` is the reward's multiplier or the price.
struct ShopGoodsInfo : GoodsInfo {
    void VisitFields(engine::Visitor& v) {
        v("type", type, engine::IdOf(InventoryIds()));
        v("id", id, engine::AtLeast(0));
        v("count", count, engine::Count());
    }
};

// One offer of the random shop; also kept in the saved shop slots.
struct ShopRandomConfigData {
    int32_t id = 0;
    std::vector<int32_t> gridType;
    std::vector<ShopGoodsInfo> rewardRes;
    std::vector<ShopGoodsInfo> expendRes;
    std::vector<int32_t> scienceLevel;

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::IdOf(OfferIds()).ResetTo(-1));
        // The shop's nine slots.
        v("gridType", gridType, engine::Range(0, 8));
        v("rewardRes", rewardRes);
        v("expendRes", expendRes);
        v("scienceLevel", scienceLevel, engine::Count());
    }
};

// One item that shop offers name.
struct InventoryConfigData {
    int32_t id = 0;
    std::string name;
    int32_t type = 0;
    std::vector<GoodsInfo> resInfo;
    std::string icon;
    std::string dec;
    int32_t technologyLevel = 0;
    int32_t resType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("type", type);
        v("resInfo", resInfo);
        v("icon", icon);
        v("dec", dec);
        v("technologyLevel", technologyLevel);
        v("resType", resType);
    }
};

// Shop item factors of one technology level.
struct ProductionEfficiencyConfigData {
    int32_t id = 0;
    float coin = 0;
    int32_t magnesium = 0;
    int32_t paperChip = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("coin", coin);
        v("magnesium", magnesium);
        v("paperChip", paperChip);
    }
};

// One exchange code and its rewards.
struct ExchangeCodeConfigData {
    int32_t id = 0;
    std::string code;
    std::vector<GoodsInfo> rewards;
    int32_t count = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("code", code);
        v("rewards", rewards);
        v("count", count);
    }
};

// The starting resources of a new game.
struct BeginResConfigData {
    int32_t id = 0;
    int32_t coin = 0;
    int32_t diamond = 0;
    int32_t spar = 0;
    int32_t steel = 0;
    int32_t titanium = 0;
    int32_t magnesium = 0;
    int32_t convertMaterial = 0;
    int32_t paperChip = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("coin", coin);
        v("diamond", diamond);
        v("spar", spar);
        v("steel", steel);
        v("titanium", titanium);
        v("magnesium", magnesium);
        v("convertMaterial", convertMaterial);
        v("paperChip", paperChip);
    }
};

}  // namespace game
