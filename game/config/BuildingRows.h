/*
 * Plain data rows for station buildings, spacemen and a few small tables, each able to pass its
 * members to a visitor under text keys. Most building kinds have one flat row per level, while the
 * general building row nests its costs and times as a list of per-level records, so the visitor
 * has to follow vectors of structs as well as single values. Besides VisitFields, the only method
 * is a text dump of the build cost record, which relies on the same field list. Nothing here
 * checks ranges, duplicates or level order.
 */
#pragma once
// Rows of the station building and spaceman tables.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"
#include "game/config/ConfigEnums.h"

namespace game {

// Build cost and time of one building level (a cell record).
struct ExpendBuildInfo {
    int32_t technologyLevel = 0;
    // Starts at -1, not 0 like the other levels in these tables, so a record whose level was never
    // set can be told from one for level 0.
    int32_t level = -1;
    std::vector<GoodsInfo> expendGoods;
    float expendTime = 0;

    // The cast is needed because VisitFields is non-const while this method is const. It relies on
    // WriteFields only reading: a write through it would change a const object. The text follows
    // the visited fields, so a member missing from VisitFields is missing here too.
    std::string ToString() const { return engine::WriteFields(const_cast<ExpendBuildInfo&>(*this)).dump(); }

    void VisitFields(engine::Visitor& v) {
        v("technologyLevel", technologyLevel);
        v("level", level);
        // A nested list under a single key: the goods are records of their own, so this record's
        // text and data also depend on the fields of GoodsInfo.
        v("expendGoods", expendGoods);
        v("expendTime", expendTime);
    }
};

// What a technology level unlocks (a cell record).
struct UnlockInfo {
    // An unfilled record already names the Technology machine, so machineType alone does not show
    // whether it was set.
    MachineType machineType = MachineType::Technology;
    int32_t count = 0;
    std::string name;

    void VisitFields(engine::Visitor& v) {
        // Passed as an enum, not an integer, so the visitor must support enum types.
        v("machineType", machineType);
        v("count", count);
        v("name", name);
    }
};

// One accumulator level.
struct AccumulatorConfigData {
    // The level is the only identifying number in this row; there is no id as in the architecture
    // level tables.
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    // Repair and build times are separate values, and neither is derived from the other.
    float repairExpendTime = 0;
    float buildExpendTime = 0;
    int32_t upperLimit = 0;
    int32_t blood = 0;
    float productionTime = 0;
    int32_t productionCount = 0;
    int32_t accommodate = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("repairExpendTime", repairExpendTime);
        v("buildExpendTime", buildExpendTime);
        v("upperLimit", upperLimit);
        v("blood", blood);
        v("productionTime", productionTime);
        v("productionCount", productionCount);
        v("accommodate", accommodate);
    }
};

// One bunker level.
struct BunkerConfigData {
    // A bunker row has no production or capacity numbers, only costs, requirements and upperLimit.
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t upperLimit = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("upperLimit", upperLimit);
    }
};

// One crop field level.
struct CropConfigData {
    // Has the same members and keys as the graziery row below but is an unrelated type, so a
    // change meant for both must be made twice.
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    float productionTime = 0;
    int32_t productionCount = 0;
    // Separate from productionTime, so a full cycle that includes both has to add them: 10 and 2.5
    // give 12.5.
    float collectTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionTime", productionTime);
        v("productionCount", productionCount);
        v("collectTime", collectTime);
    }
};

// One granary level.
struct GranaryConfigData {
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // The member and key are accommodateCount, whereas the accumulator uses accommodate. A generic
    // visitor looking for one key will not find the other.
    int32_t accommodateCount = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("accommodateCount", accommodateCount);
    }
};

// One graziery level.
struct GrazieryConfigData {
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    float productionTime = 0;
    int32_t productionCount = 0;
    // The mine field row has no such member, though it otherwise matches this one, so code shared
    // by the two cannot assume it.
    float collectTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionTime", productionTime);
        v("productionCount", productionCount);
        v("collectTime", collectTime);
    }
};

// One mine field level.
struct MineFieldConfigData {
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // Zero by default, so a rate computed from an unfilled row would divide by zero.
    float productionTime = 0;
    int32_t productionCount = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionTime", productionTime);
        v("productionCount", productionCount);
    }
};

// One rest room level.
struct RestRoomConfigData {
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t accommodateCount = 0;
    // Fractional, while countTime is whole; multiplying them gives a float, and storing that in an
    // integer drops the remainder: 0.5 times 3 is 1.5, which becomes 1.
    float recoverRate = 0;
    int32_t countTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("accommodateCount", accommodateCount);
        v("recoverRate", recoverRate);
        v("countTime", countTime);
    }
};

// One level of the technology building.
struct TechnologyConfigData {
    int32_t level = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    float buildExpendTime = 0;
    // Holds any number of unlock records, possibly none. This row has no technologyUnlock, so the
    // check used for the other building levels does not apply to it.
    std::vector<UnlockInfo> unlockInfo;
    int32_t worldLevel = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("buildExpendTime", buildExpendTime);
        v("unlockInfo", unlockInfo);
        v("worldLevel", worldLevel);
    }
};

// One building of the station scene (crop, energy, floor and ship lists).
struct BuildingConfigData {
    std::string name;
    std::string chinaName;
    int32_t type = 0;
    int32_t id = 0;
    // Independent of the length of expendBuildInfo; nothing here makes the two agree, so neither
    // is a safe index bound for the other.
    int32_t bestLevel = 0;
    std::string icon;
    std::string desc;
    std::vector<int32_t> unlock;
    // Each entry carries its own level, so its position need not match: the entry at index 0 may
    // be for level 1. Look entries up by that member, not by index.
    std::vector<ExpendBuildInfo> expendBuildInfo;
    std::string prefabName;
    int32_t energyType = 0;
    int32_t experience = 0;
    // A plain integer, unlike the MachineType in UnlockInfo, so comparing the two needs an
    // explicit cast if the enum is scoped.
    int32_t machineType = 0;

    void VisitFields(engine::Visitor& v) {
        v("name", name);
        v("chinaName", chinaName);
        v("type", type);
        v("id", id);
        v("bestLevel", bestLevel);
        v("icon", icon);
        v("desc", desc);
        v("unlock", unlock);
        v("expendBuildInfo", expendBuildInfo);
        v("prefabName", prefabName);
        v("energyType", energyType);
        v("experience", experience);
        v("machineType", machineType);
    }
};

// One spaceman.
struct SpacemanConfigData {
    int32_t id = 0;
    std::string name;
    int32_t sex = 0;
    int32_t quality = 0;
    std::string explain;
    std::string unlockText;
    int32_t blood = 0;
    int32_t atk = 0;
    int32_t stamina = 0;
    // Speed and atkInterval are floats while the other numeric stats are whole, so a shared
    // integer path for all stats would cut their fractions.
    float moveSpeed = 0;
    int32_t easterTime = 0;
    int32_t atkDistance = 0;
    float atkInterval = 0;
    int32_t offWarRestore = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("name", name);
        v("sex", sex);
        v("quality", quality);
        v("explain", explain);
        v("unlockText", unlockText);
        v("blood", blood);
        v("atk", atk);
        v("stamina", stamina);
        v("moveSpeed", moveSpeed);
        v("easterTime", easterTime);
        v("atkDistance", atkDistance);
        v("atkInterval", atkInterval);
        v("offWarRestore", offWarRestore);
    }
};

// One talk line of a spaceman.
struct RoleTalkConfigData {
    int32_t id = 0;
    // The role is stored apart from the line's own id, so several lines can carry the same role.
    int32_t role = 0;
    std::string talk;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("role", role);
        v("talk", talk);
    }
};

// One civilisation level.
struct WorldConfigData {
    int32_t level = 0;
    // Goods given rather than spent: the key is rewardGoods, not the expendGoods of the building
    // rows.
    std::vector<GoodsInfo> rewardGoods;
    int32_t experience = 0;

    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("rewardGoods", rewardGoods);
        v("experience", experience);
    }
};

// The diamond price of a remaining time.
struct TimeConvertToDiamondConfigData {
    int32_t id = 0;
    float time = 0;
    // The price is whole although the time may be fractional, so an interpolated price must be
    // rounded on purpose; plain conversion turns 1.9 into 1.
    int32_t diamond = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("time", time);
        v("diamond", diamond);
    }
};

}  // namespace game
