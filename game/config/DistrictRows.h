/*
 * Plain rows that start out zeroed or empty and offer their members to a visitor one by one, each
 * under a fixed name. A member the visitor leaves alone keeps its starting value.
 */
#pragma once
// Rows of the district tables.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"

namespace game {

// One architecture placed in a district (both district tables).
struct ArchitectureConfigData {
    int32_t id = 0;
    std::string englishName;
    std::string name;
    std::string introduce;
    int32_t districtType = 0;
    int32_t architectureType = 0;
    int32_t technologyUnlock = 0;
    std::vector<int32_t> position;
    std::vector<GoodsInfo> expendGoods;
    int32_t unlockDistrict = 0;

    // The visitor sees the quoted name, not the C++ one, so renaming a member changes nothing for
    // it while editing the string does. The names begin in lower case, the form ParseHeadCell
    // gives to header field names.
    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("englishName", englishName);
        v("name", name);
        v("introduce", introduce);
        v("districtType", districtType);
        v("architectureType", architectureType);
        v("technologyUnlock", technologyUnlock);
        v("position", position);
        v("expendGoods", expendGoods);
        v("unlockDistrict", unlockDistrict);
    }
};

// One district cover.
struct UnlockDistrictConfigData {
    int32_t id = 0;
    int32_t technologyUnlock = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("technologyUnlock", technologyUnlock);
    }
};

}  // namespace game
