#pragma once
// Rows of the shop, exchange-code and starting-resource tables.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"

namespace game {

// One offer of the random shop; also kept in the saved shop slots.
struct ShopRandomConfigData {
    int32_t id = 0;
    std::vector<int32_t> gridType;
    std::vector<GoodsInfo> rewardRes;
    std::vector<GoodsInfo> expendRes;
    std::vector<int32_t> scienceLevel;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("gridType", gridType);
        v("rewardRes", rewardRes);
        v("expendRes", expendRes);
        v("scienceLevel", scienceLevel);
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
