#pragma once
// Rows of the sign-in, gift and purchase tables. Shop and gift rows are also saved whole.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"

namespace game {

// One entry of the diamond shop; the shop counts `doubleNum` down in the rows it keeps.
struct BuyPropConfigData {
    int32_t id = 0;
    std::string icon;
    std::string name;
    int32_t type = 0;
    int32_t award = 0;
    int32_t otherAward = 0;
    int32_t price = 0;
    int32_t isFree = 0;
    int32_t doubleNum = 0;
    int32_t doubleAwaradNum = 0;
    std::string propName;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("icon", icon);
        v("name", name);
        v("type", type);
        v("award", award);
        v("otherAward", otherAward);
        v("price", price);
        v("isFree", isFree);
        v("doubleNum", doubleNum);
        v("doubleAwaradNum", doubleAwaradNum);
        v("propName", propName);
    }
};

// One first-purchase gift.
struct FirstBuyConfigData {
    int32_t id = 0;
    std::vector<GoodsInfo> rewardInfos;
    int32_t price = 0;
    int32_t propId = 0;
    int32_t doubleNums = 0;
    int32_t doubleAwardNums = 0;
    int32_t awardNum = 0;
    std::string propName;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("rewardInfos", rewardInfos);
        v("price", price);
        v("propId", propId);
        v("doubleNums", doubleNums);
        v("doubleAwardNums", doubleAwardNums);
        v("awardNum", awardNum);
        v("propName", propName);
    }
};

// One limited-time gift.
struct LimitTimeConfigData {
    int32_t id = 0;
    std::vector<GoodsInfo> rewardInfos;
    int32_t price = 0;
    int32_t oldPrice = 0;
    int32_t showType = 0;
    int32_t showTarget = 0;
    float time = 0;
    std::string propName;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("rewardInfos", rewardInfos);
        v("price", price);
        v("oldPrice", oldPrice);
        v("showType", showType);
        v("showTarget", showTarget);
        v("time", time);
        v("propName", propName);
    }
};

// One day of the monthly sign-in.
struct MonthSignConfigData {
    int32_t id = 0;
    std::string icon;
    std::vector<GoodsInfo> goods;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("icon", icon);
        v("goods", goods);
    }
};

// One day of the seven-day sign-in (id 0 is day 1).
struct SignConfigData {
    int32_t id = 0;
    std::string icon;
    std::vector<GoodsInfo> goods;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("icon", icon);
        v("goods", goods);
    }
};

}  // namespace game
