/*
 * Plain data rows for architecture levels, with no behaviour beyond exposing their fields. Each
 * struct's VisitFields hands its members to a visitor one at a time, each under a text key, so
 * code that knows only the visitor interface can walk any row. The level rows share a core of
 * identity, texts, goods and build time but have no common base class, so a change to that core
 * must be repeated in each struct. A row holds values only: ranges, unique ids and the order of
 * levels are not checked here.
 */
#pragma once
// Rows of the architecture level tables: one row per level of a kind.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/GoodsInfo.h"

namespace game {

// An architecture kind and its count before and after a technology level (a cell record).
struct UnlockArchitectureInfo {
    // The kind is a plain integer, not an enum, so the compiler accepts any number here. The
    // default 0 cannot be told apart from a kind that was set to 0.
    int32_t type = 0;
    // Both totals are stored, not the difference: beforeCount 2 and afterCount 4 describe a growth
    // of two. Nothing here keeps afterCount at or above beforeCount, so a subtraction can come out
    // negative.
    int32_t beforeCount = 0;
    int32_t afterCount = 0;

    // Non-const because the members are passed as they are, open to a visitor that fills them as
    // well as to one that reads them. The technology centre row holds vectors of this record, so a
    // field added here becomes part of all three of its lists.
    void VisitFields(engine::Visitor& v) {
        v("type", type);
        v("beforeCount", beforeCount);
        v("afterCount", afterCount);
    }
};

// One front desk level.
struct CounterArchitectureConfigData {
    // The numeric members start at zero so that a row created without values has defined contents;
    // without the initialisers a local row would hold indeterminate numbers. Strings and vectors
    // start empty by themselves.
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    // No other level row in these tables has a plain type member, so code written for several
    // kinds of row cannot count on finding one.
    int32_t type = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // The spelling is the same in the member and in its key. Renaming the member is a matter for
    // the compiler, but the key is text that the compiler cannot check against whatever supplies
    // or reads it.
    int32_t ordeLimit = 0;
    // Zero until set, so code that divides by the interval has to rule out an unfilled row first.
    float orderInterval = 0;

    // The key strings are independent of the member names: a mistyped key still compiles. A member
    // added to the struct but not listed here is never offered to the visitor and keeps its
    // default.
    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("type", type);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("ordeLimit", ordeLimit);
        v("orderInterval", orderInterval);
    }
};

// One exhibition booth level.
struct ExhibitionHallCounterArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // A float, so fractional steps survive; storing it in an integer would turn 0.5 into 0.
    float addIncrement = 0;
    // Kept apart from level: the two are independent numbers, and nothing here ties one to the
    // other.
    int32_t showLevel = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("addIncrement", addIncrement);
        v("showLevel", showLevel);
    }
};

// One material converter level.
struct MaterialConverterArchitectureConfigData {
    // The id and the level are separate members, and the struct does not derive one from the
    // other, so a lookup has to use the one it means.
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t productionCount = 0;
    int32_t accommodate = 0;
    // An integer here, while the collector and the production rows below keep productionTime as a
    // float. Shared code that copies a time into this row loses the fraction: 2.5 becomes 2.
    int32_t productionTime = 0;
    int32_t productType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionCount", productionCount);
        v("accommodate", accommodate);
        v("productionTime", productionTime);
        v("productType", productType);
    }
};

// One ore collector level.
struct MetalDivertorArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t productionCount = 0;
    int32_t accommodate = 0;
    // A float, unlike the otherwise identical material converter row. That one type is the whole
    // difference between the two structs, so they cannot be swapped or merged without settling it.
    float productionTime = 0;
    int32_t productType = 0;

    // The visitor meets this member list under the same keys and in the same order as for the
    // converter; only the type passed for productionTime differs, so a visitor must handle both
    // integers and floats.
    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionCount", productionCount);
        v("accommodate", accommodate);
        v("productionTime", productionTime);
        v("productType", productType);
    }
};

// One spar storage level.
struct MetalEnergizedArchitectureConfigData {
    // The spar, steel and titanium storage rows have the same members and keys but are unrelated
    // types. A field added to one must be added to the other two by hand if they are to stay
    // alike.
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t accommodate = 0;
    // A plain number that the struct neither checks nor links to the row's own type, so spar,
    // steel and titanium rows could hold the same value.
    int32_t energizedType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("accommodate", accommodate);
        v("energizedType", energizedType);
    }
};

// One steel storage level.
struct SteelEnergizedArchitectureConfigData {
    // Being a separate type lets the compiler reject a steel row where a spar row is expected,
    // although their contents match member for member.
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t accommodate = 0;
    int32_t energizedType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("accommodate", accommodate);
        v("energizedType", energizedType);
    }
};

// One titanium storage level.
struct TitaniumEnergizedArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // A whole number starting at 0, so a row that was never filled reads as having no capacity
    // rather than an unlimited one.
    int32_t accommodate = 0;
    int32_t energizedType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("accommodate", accommodate);
        v("energizedType", energizedType);
    }
};

// One spar production level.
struct MetalProductArchitectureConfigData {
    // The spar, steel and titanium production rows repeat one layout, which is also that of the
    // ore collector, float time included. Code shared between them has to be a template or go
    // through VisitFields, since there is no base class to point to.
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // Whole units go with a fractional time. A rate should be computed in floating point: 3 units
    // in 2.0 gives 1.5, and rounding the time to an integer first could change the result or leave
    // a zero divisor.
    int32_t productionCount = 0;
    int32_t accommodate = 0;
    float productionTime = 0;
    int32_t productType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionCount", productionCount);
        v("accommodate", accommodate);
        v("productionTime", productionTime);
        v("productType", productType);
    }
};

// One steel production level.
struct SteelProductArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t productionCount = 0;
    int32_t accommodate = 0;
    // Zero in a fresh row, so a rate taken from it would divide by zero.
    float productionTime = 0;
    int32_t productType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionCount", productionCount);
        v("accommodate", accommodate);
        v("productionTime", productionTime);
        v("productType", productType);
    }
};

// One titanium production level.
struct TitaniumProductArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // The count and accommodate are independent: the struct does not stop one production count
    // from exceeding the capacity, so a caller that adds it has to apply the limit itself.
    int32_t productionCount = 0;
    int32_t accommodate = 0;
    float productionTime = 0;
    int32_t productType = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionCount", productionCount);
        v("accommodate", accommodate);
        v("productionTime", productionTime);
        v("productType", productType);
    }
};

// One production units level.
struct ProductionUnitsAritectureConfigData {
    // This row has only the members common to the level rows, with no output or capacity numbers
    // of its own.
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
    }
};

// One technology centre level.
struct TechnologyArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    // The three lists hold the same record type, and a record does not say which list it came
    // from. Code that merges them loses that distinction, so they should be handled one list at a
    // time. An empty list simply means no entries.
    std::vector<UnlockArchitectureInfo> unlockNewArchitecture;
    std::vector<UnlockArchitectureInfo> addArchitectureCount;
    std::vector<UnlockArchitectureInfo> unlockArchitectureLevel;
    // There is no technologyUnlock in this row, unlike the other level rows here, so a generic
    // check on that member does not compile for it.
    float buildExpendTime = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("unlockNewArchitecture", unlockNewArchitecture);
        v("addArchitectureCount", addArchitectureCount);
        v("unlockArchitectureLevel", unlockArchitectureLevel);
        v("buildExpendTime", buildExpendTime);
    }
};

// One tellurion level.
struct TellurionArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    // An extra number beside level; neither is computed from the other, so both have to be set for
    // a row to be complete.
    int32_t levelStage = 0;
    std::string name;
    std::string introduce;
    int32_t prosperity = 0;
    std::vector<GoodsInfo> expendGoods;
    int32_t experience = 0;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // Stored separately from accommodate under its own key, so setting one leaves the other at its
    // default of 0.
    int32_t upperLimit = 0;
    int32_t productionCount = 0;
    int32_t accommodate = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("levelStage", levelStage);
        v("name", name);
        v("introduce", introduce);
        v("prosperity", prosperity);
        v("expendGoods", expendGoods);
        v("experience", experience);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("upperLimit", upperLimit);
        v("productionCount", productionCount);
        v("accommodate", accommodate);
    }
};

// One battery level of the mine area.
struct TurretArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // An integer, so dividing in integers to get a delay drops the fraction: 1 / 4 is 0. A default
    // row holds 0, which must not be used as a divisor.
    int32_t attackSpeed = 0;
    int32_t hurt = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("attackSpeed", attackSpeed);
        v("hurt", hurt);
    }
};

// One warehouse level.
struct WarehouseArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    // Two separate capacities; neither includes or limits the other as far as the struct is
    // concerned.
    int32_t accommodate = 0;
    int32_t specialAccommodate = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("accommodate", accommodate);
        v("specialAccommodate", specialAccommodate);
    }
};

// One making workshop level.
struct WorkbenchArchitectureConfigData {
    int32_t id = 0;
    int32_t level = 0;
    std::string name;
    std::string introduce;
    std::vector<GoodsInfo> expendGoods;
    int32_t technologyUnlock = 0;
    float buildExpendTime = 0;
    int32_t productionLocation = 0;
    // Used as a multiplier, the default 0 would wipe out the result, so an unfilled row does not
    // act as a neutral 1.
    float efficiency = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("level", level);
        v("name", name);
        v("introduce", introduce);
        v("expendGoods", expendGoods);
        v("technologyUnlock", technologyUnlock);
        v("buildExpendTime", buildExpendTime);
        v("productionLocation", productionLocation);
        v("efficiency", efficiency);
    }
};

}  // namespace game
