/*
 * Holds plain data rows whose members start at zero or empty and are offered to a visitor in a
 * fixed order, each under its own name. The visitor does the reading or writing, so the rows
 * contain no parsing or checking of their own. Where a row holds records, such as the answers of a
 * talk step, the record type has a VisitFields of its own.
 */
#pragma once
// Rows of the exhibition and collection tables.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"

namespace game {

// One answer of a bargain talk (a cell record).
struct PlayerTalkMsg {
    // This record stands ahead of TalkConfigData, which holds a list of it by value and so needs
    // the complete type.
    std::string talkMsg;
    int32_t starNum = 0;
    int32_t nextIdx = 0;

    void VisitFields(engine::Visitor& v) {
        v("talkMsg", talkMsg);
        v("starNum", starNum);
        v("nextIdx", nextIdx);
    }
};

// One step of a bargain talk.
struct TalkConfigData {
    int32_t id = 0;
    int32_t customerId = 0;
    int32_t bigIdx = 0;
    int32_t smallIdx = 0;
    std::string customerMsg;
    // Stays empty until filled, so code that picks an answer by position must check the size
    // first.
    std::vector<PlayerTalkMsg> playerAnswerArr;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("customerId", customerId);
        v("bigIdx", bigIdx);
        v("smallIdx", smallIdx);
        v("customerMsg", customerMsg);
        v("playerAnswerArr", playerAnswerArr);
    }
};

// One remark of a strolling visitor.
struct ShopTalkConfigData {
    int32_t id = 0;
    int32_t type = 0;
    std::string describe;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("type", type);
        v("describe", describe);
    }
};

// The lines of an ambient stranger in one animation state.
struct StrangerPersonConfigData {
    int32_t id = 0;
    // The row's own id and the roleId are separate numbers: a stranger with lines for two
    // animation states takes two rows, which can share one roleId.
    int32_t roleId = 0;
    std::string name;
    std::string anitype;
    std::vector<std::string> talkArray;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("roleId", roleId);
        v("name", name);
        v("anitype", anitype);
        v("talkArray", talkArray);
    }
};

// One mineral kind of the mine area.
struct MineralConfigData {
    int32_t id = 0;
    std::string name;
    std::string icon;
    int32_t unlockLv = 0;
    // One GoodsInfo, not a list, so a mineral row can name a single conversion result.
    GoodsInfo conversion;
    // Both times are floats and keep fractions; a value such as 1.5 would become 1 in an int32_t.
    float recoveryTime = 0;
    float conversionTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("icon", icon);
        v("unlockLv", unlockLv);
        v("conversion", conversion);
        v("recoveryTime", recoveryTime);
        v("conversionTime", conversionTime);
    }
};

// One collection airship grade.
struct AirshipConfigData {
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    // A whole number here, whereas the time of AlienEneryConfigData is a float; code handling both
    // must not assume one type.
    int32_t time = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("level", level);
        v("time", time);
    }
};

// One alien raider grade.
struct AlienEneryConfigData {
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    float time = 0;
    float hp = 0;
    float loss = 0;
    // A list, so a grade can name several goods, or none while it is empty.
    std::vector<GoodsInfo> expendGoods;
    float weight = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("level", level);
        v("time", time);
        v("hp", hp);
        v("loss", loss);
        v("expendGoods", expendGoods);
        v("weight", weight);
    }
};

// One resource the material converter produces.
struct MaterialConverterConfigData {
    int32_t id = 0;
    // Holds one GoodsInfo by value, so a second resource needs a second row.
    GoodsInfo materialConverterInfo;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("materialConverterInfo", materialConverterInfo);
    }
};

// One battery.
struct BatteryConfigData {
    int32_t id = 0;
    std::string name;
    float hurt = 0;
    // Starts at 0 like the other numbers, so code dividing by it must first be sure that the row
    // was filled.
    float interval = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("hurt", hurt);
        v("interval", interval);
    }
};

// One ore collection station.
struct OreCollectionStationConfigData {
    int32_t id = 0;
    std::string name;
    int32_t size = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("size", size);
    }
};

}  // namespace game
