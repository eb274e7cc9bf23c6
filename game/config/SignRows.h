/*
 * Describes the purchase, gift and sign-in rows as plain structs that show their fields to a
 * visitor. Each VisitFields pairs a member with its data name, so one list serves whichever
 * visitor is passed in. The purchase and gift rows add a rule to their ids and numbers, while the
 * two sign-in rows pass names and members alone. A new member takes part only once it is listed
 * there too.
 */
#pragma once
// Rows of the sign-in, gift and purchase tables. Shop and gift rows are also saved whole.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/config/RowCopyIds.h"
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
        // The rule is wrapped in a lambda, which leaves it to the receiver when BuyPropRowId() is
        // called; the rules below are built on every visit.
        v("id", id, [] { return BuyPropRowId(); });
        v("icon", icon);
        v("name", name);
        v("type", type, engine::Count());
        v("award", award, engine::Count());
        v("otherAward", otherAward, engine::Count());
        v("price", price, engine::Count());
        v("isFree", isFree, engine::Range(0, 1));
        v("doubleNum", doubleNum, engine::Count());
        // The visitor sees the string, not the member, so renaming the member leaves the data name
        // alone, while changing the string changes it.
        v("doubleAwaradNum", doubleAwaradNum, engine::Count());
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
        v("id", id, [] { return FirstBuyRowId(); });
        v("rewardInfos", rewardInfos);
        v("price", price, engine::Count());
        v("propId", propId, engine::Count());
        // The names here are plural where BuyPropConfigData has doubleNum, so the two tables do
        // not share these field names.
        v("doubleNums", doubleNums, engine::Count());
        v("doubleAwardNums", doubleAwardNums, engine::Count());
        v("awardNum", awardNum, engine::Count());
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
        v("id", id, [] { return LimitTimeRowId(); });
        v("rewardInfos", rewardInfos);
        v("price", price, engine::Count());
        v("oldPrice", oldPrice, engine::Count());
        v("showType", showType, engine::Count());
        v("showTarget", showTarget, engine::Count());
        // A float holds whole numbers exactly up to 16,777,216, so whole values within this bound
        // of 10,000,000 are not rounded.
        v("time", time, engine::Range(0, 1e7));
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
