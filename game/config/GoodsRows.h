/*
 * Holds goods, orders, materials and warehouse levels as rows that offer their members by name to
 * a visitor. Most rows pass just name and member, but the two order rows add a domain to many
 * fields, which tells the visitor what values are allowed. They do so because whole copies of
 * order rows are kept in records, and a kept copy must still name a row of its table. The id
 * domains come from RowCopyIds, which keeps the table lookup out of this header.
 */
#pragma once
// Rows of the goods and order tables.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/config/RowCopyIds.h"
#include "game/core/GoodsInfo.h"
#include "game/config/ConfigEnums.h"

namespace game {

// One star bonus of a blueprint (a cell record).
struct IncomeInfo {
    // IncomeInfo comes before GoodsConfigData, which holds a list of it by value. Its count is a
    // float, so a bonus can be a fraction.
    int32_t type = 0;
    int32_t id = 0;
    float count = 0;

    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("id", id);
        v("count", count);
    }
};

// One goods kind and its blueprint.
struct GoodsConfigData {
    int32_t id = 0;
    std::string name;
    std::string icon;
    std::string prefabsName;
    int32_t size = 0;
    int32_t time = 0;
    // The two income values are floats while price is a whole number, so mixing them in integer
    // arithmetic drops the fraction.
    float maxIncome = 0;
    float income = 0;
    int32_t type = 0;
    int32_t smallType = 0;
    int32_t price = 0;
    // Cost and recovery share the type GoodsInfo but are separate lists; neither is derived from
    // the other here.
    std::vector<GoodsInfo> cost;
    std::string desc;
    int32_t lv = 0;
    std::vector<IncomeInfo> incomeInfos;
    std::vector<GoodsInfo> recovery;
    float doubleMakeRate = 0;
    std::vector<int32_t> paperChipArr;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("icon", icon);
        v("prefabsName", prefabsName);
        v("size", size);
        v("time", time);
        v("maxIncome", maxIncome);
        v("income", income);
        v("type", type);
        v("smallType", smallType);
        v("price", price);
        v("cost", cost);
        v("desc", desc);
        v("lv", lv);
        v("incomeInfos", incomeInfos);
        v("recovery", recovery);
        v("doubleMakeRate", doubleMakeRate);
        v("paperChipArr", paperChipArr);
    }
};

// Cumulative thresholds of one quality roll.
struct GoodsQualityRateConfigData {
    int32_t id = 0;
    // Since the thresholds are cumulative, a single quality's share is the difference from its
    // neighbour: 0.5, 0.8 and 1.0 stand for shares of 0.5, 0.3 and 0.2. Changing one threshold
    // therefore shifts two shares.
    std::vector<float> qualityRateArr;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("qualityRateArr", qualityRateArr);
    }
};

// One common order of the front desk.
struct OrderConfigData {
    int32_t id = 0;
    std::string orderTitle;
    std::string orderDes;
    int32_t orderMode = 0;
    int32_t orderObject = 0;
    int32_t resEnum = 0;
    int32_t shipEnum = 0;
    int32_t orderWay = 0;
    std::vector<GoodsInfo> orderRes;
    std::vector<int32_t> scienceLevel;
    int32_t weight = 0;
    int32_t rewardCoin = 0;
    bool isCanBargain = false;
    int32_t customer = 0;

    void VisitFields(engine::Visitor& v) {
        // Passes a callable, not a finished domain, so building the row's visit list does not
        // itself call OrderRowId() and touch the table's id set.
        v("id", id, [] { return OrderRowId(); });
        v("orderTitle", orderTitle);
        v("orderDes", orderDes);
        v("orderMode", orderMode, engine::Count());
        v("orderObject", orderObject, engine::Count());
        // The lowest accepted value is 0, so -1 has no special meaning here, unlike in customer
        // below.
        v("resEnum", resEnum, engine::AtLeast(0));
        v("shipEnum", shipEnum, engine::Count());
        v("orderWay", orderWay, engine::Count());
        v("orderRes", orderRes);
        v("scienceLevel", scienceLevel, engine::Count());
        v("weight", weight, engine::Count());
        v("rewardCoin", rewardCoin, engine::Count());
        // A bool has just two values, so no domain is given.
        v("isCanBargain", isCanBargain);
        // -1: any customer.
        v("customer", customer, engine::AtLeast(-1));
    }
};

// One resource that customers offer to sell.
struct ResOrderConfigData {
    int32_t id = 0;
    int32_t resEnum = 0;
    std::string chinaName;
    // The rates are floats and keep fractions, while the count and the times around them are whole
    // numbers.
    float minRate = 0;
    int32_t dayCount = 0;
    int32_t rewardMinute = 0;
    float exchangeRate = 0;
    int32_t freshTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("resEnum", resEnum);
        v("chinaName", chinaName);
        v("minRate", minRate);
        v("dayCount", dayCount);
        v("rewardMinute", rewardMinute);
        v("exchangeRate", exchangeRate);
        v("freshTime", freshTime);
    }
};

// One special-order scene.
struct SpecialOrderConfigData {
    int32_t id = 0;
    int32_t tecenology = 0;
    int32_t customer = 0;
    std::string talk;
    std::vector<std::string> option;
    // A flag held as an integer; VisitFields limits it to 0 or 1, since the type alone would admit
    // other numbers. The same goes for isShowReward.
    int32_t isGoodResult = 0;
    std::vector<GoodsInfo> cost;
    int32_t isShowReward = 0;
    std::vector<GoodsInfo> reward;
    std::string answer;

    void VisitFields(engine::Visitor& v) {
        // Uses the ids of the special order table, not those of the common orders: the same number
        // may name a row in one table and none in the other.
        v("id", id, [] { return SpecialOrderRowId(); });
        v("tecenology", tecenology, engine::Count());
        // Takes the Count domain, whereas the customer of a common order has a domain that reaches
        // down to -1.
        v("customer", customer, engine::Count());
        v("talk", talk);
        v("option", option);
        v("isGoodResult", isGoodResult, engine::Range(0, 1));
        v("cost", cost);
        v("isShowReward", isShowReward, engine::Range(0, 1));
        v("reward", reward);
        v("answer", answer);
    }
};

// One speech-bubble line of a front-desk customer.
struct CustomerBubbleTextConfigData {
    int32_t id = 0;
    int32_t type = 0;
    int32_t orderType = 0;
    std::string talk;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("type", type);
        v("orderType", orderType);
        v("talk", talk);
    }
};

// One material.
struct MaterialConfigData {
    int32_t id = 0;
    std::string name;
    std::string icon;
    // A list, unlike the single GoodsInfo in MineralConfigData::conversion, so readers must loop
    // and cope with an empty one.
    std::vector<GoodsInfo> conversion;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("icon", icon);
        v("conversion", conversion);
    }
};

// One warehouse level.
struct WarehouseLvConfigData {
    int32_t id = 0;
    std::string name;
    std::string icon;
    int32_t limit = 0;
    // Goods and materials have separate maximum numbers, and limit is a third value beside them;
    // none is computed from the others here.
    int32_t goodsMaxNum = 0;
    int32_t materialMaxNum = 0;
    std::vector<GoodsInfo> rewardInfos;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("icon", icon);
        v("limit", limit);
        v("goodsMaxNum", goodsMaxNum);
        v("materialMaxNum", materialMaxNum);
        v("rewardInfos", rewardInfos);
    }
};

}  // namespace game
