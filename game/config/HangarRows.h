/*
 * Describes the ship, its weapons and shields, the research machines and the turrets level by
 * level, as plain rows that pass their members by name to a visitor. Each row stands for one
 * level, so a thing with several levels spans several rows. The rows do not check themselves: for
 * the station ship, ShipLevelRows in the row rules compares levels, positions, ids and costs once
 * the table is loaded.
 */
#pragma once
// Rows of the hangar tables (the ship building and part lists use BuildingConfigData).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"
#include "game/config/BuildingRows.h"

namespace game {

// One level of the station ship.
struct ShipConfigData {
    int32_t index = 0;
    // Names a building, not the row: ShipLevelRows looks for it among the ids of
    // ShipCommonConfigDatabase, and levels may share it. Use level to tell the rows apart.
    int32_t id = 0;
    // Must equal the row's position in the table for the first 50 rows: the row at position 7 has
    // level 7. A repeated level, or one above 49, is reported as a finding.
    int32_t level = 0;
    std::string name;
    std::string icon;
    float ce = 0;
    float blood = 0;
    float speed = 0;
    float luck = 0;
    float power = 0;
    // Each type must lie from 0 to 4 and no count may be negative, or ShipLevelRows reports it.
    std::vector<GoodsInfo> expendGoods;
    // A whole number here, but a float in the research machine and turret rows.
    int32_t buildExpendTime = 0;
    int32_t experience = 0;
    int32_t technologyLevel = 0;

    void VisitFields(engine::Visitor& v) {
        v("index", index);
        v("id", id);
        v("level", level);
        v("name", name);
        v("icon", icon);
        v("ce", ce);
        v("blood", blood);
        v("speed", speed);
        v("luck", luck);
        v("power", power);
        v("expendGoods", expendGoods);
        v("buildExpendTime", buildExpendTime);
        v("experience", experience);
        v("technologyLevel", technologyLevel);
    }
};

// One research level of a wingman weapon.
struct ShipWeaponConfigData {
    // ShipShieldConfigData has the same members in the same order, yet the two are unrelated
    // types; a member added to one does not appear in the other.
    int32_t id = 0;
    std::string name;
    int32_t type = 0;
    int32_t level = 0;
    std::string des;
    int32_t unlock = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t property = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("type", type);
        v("level", level);
        v("des", des);
        v("unlock", unlock);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("property", property);
    }
};

// One research level of a shield.
struct ShipShieldConfigData {
    int32_t id = 0;
    std::string name;
    int32_t type = 0;
    int32_t level = 0;
    std::string des;
    int32_t unlock = 0;
    // An empty list names no cost at all, which is also how the row starts out.
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t property = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("type", type);
        v("level", level);
        v("des", des);
        v("unlock", unlock);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("property", property);
    }
};

// One level of the weapon research machine.
struct WeaponConfigData {
    // This row has no id, so the default key of RowIds does not compile for it; a Key that returns
    // level would be needed. The shield machine and turret rows are alike in this.
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
    }
};

// One level of the shield research machine.
struct ShieldConfigData {
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
    }
};

// One turret level.
struct TurretConfigData {
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    // Repair and build times are separate values, and neither is worked out from the other.
    float repairExpendTime = 0;
    float buildExpendTime = 0;
    // Attack is a whole number while attackSpeed is a float, so a product of the two should be
    // computed as a float to keep its fraction.
    int32_t attack = 0;
    int32_t blood = 0;
    float attackSpeed = 0;
    int32_t range = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("repairExpendTime", repairExpendTime);
        v("buildExpendTime", buildExpendTime);
        v("attack", attack);
        v("blood", blood);
        v("attackSpeed", attackSpeed);
        v("range", range);
    }
};

}  // namespace game
