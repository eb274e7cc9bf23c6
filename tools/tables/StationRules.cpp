// Rules of the station building, spaceman, shop, architecture, task and
// sign-in tables.

#include <functional>
#include <map>

#include "tools/tables/TableRules.h"

namespace tools {

using namespace game;
using namespace rules;

namespace {

// Per-level tables of the station machines.
void MachineLevels(TableValidator& v) {
    // Generic, so the one lambda reads the level of nine different row types.
    auto level = [](const auto& r) { return r.level; };
    CheckLadder<AccumulatorConfigDatabase>(v, level);
    CheckLadder<BunkerConfigDatabase>(v, level);
    CheckLadder<CropConfigDatabase>(v, level);
    CheckLadder<GranaryConfigDatabase>(v, level);
    CheckLadder<GrazieryConfigDatabase>(v, level);
    CheckLadder<MineFieldConfigDatabase>(v, level);
    CheckLadder<RestRoomConfigDatabase>(v, level);
    CheckLadder<TechnologyConfigDatabase>(v, level);
    CheckLadder<WorldConfigDatabase>(v, level);
    // WorldConfigDatabase is left out of this group. Its goods are a reward and not a price, so
    // the loop below runs CheckStore on rewardGoods and nothing for cost.
    StoreCosts<AccumulatorConfigDatabase>(v);
    StoreCosts<BunkerConfigDatabase>(v);
    StoreCosts<CropConfigDatabase>(v);
    StoreCosts<GranaryConfigDatabase>(v);
    StoreCosts<GrazieryConfigDatabase>(v);
    StoreCosts<MineFieldConfigDatabase>(v);
    StoreCosts<RestRoomConfigDatabase>(v);
    StoreCosts<TechnologyConfigDatabase>(v);
    for (auto [row, line] : v.Rows<WorldConfigDatabase>()) CheckStore<WorldConfigDatabase>(v, line, row->rewardGoods, "rewardGoods");
    // One row can unlock several machines, so each entry is checked by itself and a finding
    // carries the line of its row.
    for (auto [row, line] : v.Rows<TechnologyConfigDatabase>())
        for (const auto& u : row->unlockInfo)
            CheckRange<TechnologyConfigDatabase>(v, line, "unlockInfo machineType", static_cast<int32_t>(u.machineType), 0, 13);
    for (auto [row, line] : v.Rows<AccumulatorConfigDatabase>())
        if (row->productionTime <= 0) v.Add<AccumulatorConfigDatabase>(line, "positive", "productionTime must be above 0");
}

// Row count of the per-level table of a machine kind, or none.
std::optional<int32_t> LevelRows(const TableValidator& v, int32_t machineType) {
    // A table that is not loaded gives none, while a loaded table without rows gives 0.
    // BuildingList depends on the difference: it skips the level check for none, but with 0 rows
    // even bestLevel 0 is reported.
    auto count = [](const auto* t) { return t ? std::optional<int32_t>(t->GetCount()) : std::nullopt; };
    switch (static_cast<MachineType>(machineType)) {
        case MachineType::Technology: return count(v.Table<TechnologyConfigDatabase>());
        case MachineType::RestRoom: return count(v.Table<RestRoomConfigDatabase>());
        case MachineType::Granary: return count(v.Table<GranaryConfigDatabase>());
        case MachineType::MineField: return count(v.Table<MineFieldConfigDatabase>());
        case MachineType::Bunker: return count(v.Table<BunkerConfigDatabase>());
        case MachineType::Accumulator: return count(v.Table<AccumulatorConfigDatabase>());
        case MachineType::Crop: return count(v.Table<CropConfigDatabase>());
        case MachineType::Graziery: return count(v.Table<GrazieryConfigDatabase>());
        case MachineType::Turret: return count(v.Table<TurretConfigDatabase>());
        case MachineType::Weapon: return count(v.Table<WeaponConfigDatabase>());
        case MachineType::Shield: return count(v.Table<ShieldConfigDatabase>());
        // Numbers that match no case above also end here, so the caller makes no claim about their
        // levels.
        default: return std::nullopt;
    }
}

// Collects the ids of a building table for reference checks. A repeated id melts into one entry
// here, and BuildingList reports the repeat. An empty set does not tell whether the table is
// loaded, so Buildings asks v.Table for that separately.
template <class T>
std::set<int32_t> BuildingIds(const TableValidator& v) {
    std::set<int32_t> ids;
    for (auto [row, line] : v.Rows<T>()) ids.insert(row->id);
    return ids;
}

// Checks one building table row by row against the build type its rows must carry. A null
// unlockIds turns off the check of the unlock column; unlockWhat is only wording for that finding.
template <class T>
void BuildingList(TableValidator& v, int32_t buildType, const std::set<int32_t>* unlockIds, const char* unlockWhat) {
    // Maps each id to the line where it first appeared.
    std::map<int32_t, int32_t> seen;
    for (auto [row, line] : v.Rows<T>()) {
        if (row->type != buildType)
            v.Add<T>(line, "building-type", "type is " + Str(row->type) + "; this list holds build type " + Str(buildType));
        // emplace leaves an existing entry alone, so a third row with the same id still points
        // back to the first line and not to the second.
        auto [it, fresh] = seen.emplace(row->id, line);
        if (!fresh)
            v.Add<T>(line, "building-id", "id " + Str(row->id) + " again (first at line " + Str(it->second) + ")");
        CheckRange<T>(v, line, "machineType", row->machineType, 0, 13);
        CheckRange<T>(v, line, "energyType", row->energyType, 0, 3);
        if (row->bestLevel < 0) v.Add<T>(line, "best-level", "bestLevel must be 0 or more");
        // Levels count from 0, so bestLevel 3 needs the four rows 0 to 3, and a table with 3 rows
        // is reported because 3 < 4. A bestLevel of -1 asks for 0 rows and so gets only the
        // finding above. Kinds without a known level table are skipped.
        if (auto rows = LevelRows(v, row->machineType); rows && *rows < row->bestLevel + 1)
            v.Add<T>(line, "best-level",
                     "bestLevel " + Str(row->bestLevel) + " needs level rows 0 to " + Str(row->bestLevel) +
                         " in the machine's level table, which has " + Str(*rows));
        for (size_t i = 0; i < row->expendBuildInfo.size(); ++i) {
            // The index goes into the field name because a row has one cost list per build step
            // and the line alone would not tell which one is meant.
            const std::string what = "expendBuildInfo[" + Str(static_cast<int64_t>(i)) + "].expendGoods";
            CheckStore<T>(v, line, row->expendBuildInfo[i].expendGoods, what);
            CheckCost<T>(v, line, row->expendBuildInfo[i].expendGoods, what);
        }
        // Each unknown id gets its own finding, so one row can produce several.
        if (unlockIds)
            for (int32_t id : row->unlock)
                if (!unlockIds->count(id))
                    v.Add<T>(line, "reference", "unlock names " + Str(id) + ", which is no " + unlockWhat);
    }
}

// Gathers the id sets first and then runs the list checks, because a row may unlock an id that
// stands further down in the file or in another table.
void Buildings(TableValidator& v) {
    auto floors = BuildingIds<FloorBuildingConfigDatabase>(v);
    auto parts = BuildingIds<ShipBuildingConfigDatabase>(v);
    auto machines = BuildingIds<EnergyBuildingConfigDatabase>(v);
    // Without the floor table the set would be empty and every unlock would look wrong. Passing
    // null instead leaves the references unchecked.
    bool haveFloors = v.Table<FloorBuildingConfigDatabase>();
    BuildingList<CropBuildingConfigDatabase>(v, 3, haveFloors ? &floors : nullptr, "floor section id");
    BuildingList<EnergyBuildingConfigDatabase>(v, 1, haveFloors ? &floors : nullptr, "floor section id");
    BuildingList<FloorBuildingConfigDatabase>(v, 4, nullptr, "");
    // Ship parts unlock other ship parts, so the set comes from the same table that is being
    // checked. It needs no test for a missing table: the rows to check and the ids come from the
    // same place.
    BuildingList<ShipBuildingConfigDatabase>(v, 0, &parts, "ship part id");
    BuildingList<ShipCommonConfigDatabase>(v, 0, nullptr, "");
    if (v.Table<EnergyBuildingConfigDatabase>() && !machines.count(0))
        v.Add<EnergyBuildingConfigDatabase>(0, "required-row", "no row with id 0, the technology building");
    for (auto [row, line] : v.Rows<FloorBuildingConfigDatabase>())
        if (row->expendBuildInfo.empty())
            v.Add<FloorBuildingConfigDatabase>(line, "floor-cost", "a floor section pays its first expendBuildInfo entry; there is none");
}

// Checks the spacemen, the talk rows that refer to them by role, and the prices for converting
// time to diamonds.
void Spacemen(TableValidator& v) {
    RequireKeys<SpacemanConfigDatabase>(v, {"0", "1", "2", "3", "4", "5"}, "a new game creates the spacemen 0 to 5");
    std::set<int32_t> ids;
    for (auto [row, line] : v.Rows<SpacemanConfigDatabase>()) {
        // The set must be complete before the talk rows are compared with it, so the role check
        // waits for a loop of its own.
        ids.insert(row->id);
        CheckRange<SpacemanConfigDatabase>(v, line, "quality", row->quality, 0, 2);
    }
    if (v.Table<SpacemanConfigDatabase>())
        for (auto [row, line] : v.Rows<RoleTalkConfigDatabase>())
            if (!ids.count(row->role))
                v.Add<RoleTalkConfigDatabase>(line, "reference", "role " + Str(row->role) + " is no spaceman id");
    // Starting at -1 lets a first row with time 0 pass.
    float last = -1;
    auto prices = v.Rows<TimeConvertToDiamondConfigDatabase>();
    if (v.Table<TimeConvertToDiamondConfigDatabase>() && prices.empty())
        v.Add<TimeConvertToDiamondConfigDatabase>(0, "required-row", "the price of time needs at least one row");
    for (auto [row, line] : prices) {
        if (row->time < last)
            v.Add<TimeConvertToDiamondConfigDatabase>(line, "ascending", "time must rise from row to row (the first row whose time covers the wait prices it)");
        // Updated even after a finding, so each row is compared with its direct neighbour. With
        // times 60, 300, 120, 200 only the 120 is reported, since 200 is above 120.
        last = row->time;
    }
}

// Checks the random shop offers, the items they name, the exchange codes and the starting
// resources. Offers find their item by the decimal text of its type, so type 12 is looked up under
// the key "12".
void Shop(TableValidator& v) {
    // Null when the item table is not loaded; the item lookup in the offers is then skipped.
    const auto* items = v.Table<InventoryConfigDatabase>();
    auto pair = [&](int32_t line, const std::vector<int32_t>& range, const char* field, int32_t lo, int32_t hi) {
        // Must come first and return, because the checks below read range[0] and range[1]. A range
        // that merely runs backwards goes on, so both of its ends are still tested against the
        // limits.
        if (range.size() != 2) {
            v.Add<ShopRandomConfigDatabase>(line, "shop-range", std::string(field) + " needs exactly two numbers");
            return;
        }
        if (range[0] > range[1]) v.Add<ShopRandomConfigDatabase>(line, "shop-range", std::string(field) + " runs backwards");
        CheckRange<ShopRandomConfigDatabase>(v, line, field, range[0], lo, hi);
        CheckRange<ShopRandomConfigDatabase>(v, line, field, range[1], lo, hi);
    };
    for (auto [row, line] : v.Rows<ShopRandomConfigDatabase>()) {
        pair(line, row->gridType, "gridType", 0, 8);
        pair(line, row->scienceLevel, "scienceLevel", 0, 1000);
        // Iterates over pointers to avoid copying the lists, and the address then tells which
        // column is in hand. Only expendRes is a price, so only it gets CheckCost.
        for (auto* list : {&row->rewardRes, &row->expendRes}) {
            const char* what = list == &row->rewardRes ? "rewardRes" : "expendRes";
            if (list == &row->expendRes) CheckCost<ShopRandomConfigDatabase>(v, line, *list, what);
            // The empty test guards the front() call in the next branch. Only the first entry of a
            // list is looked up among the items.
            if (list->empty()) {
                v.Add<ShopRandomConfigDatabase>(line, "shop-offer", std::string(what) + " needs an entry");
            } else if (items && !items->GetDataByKey(Str(list->front().type))) {
                v.Add<ShopRandomConfigDatabase>(line, "reference",
                                                std::string(what) + "[0] names item " + Str(list->front().type) + ", which InventoryConfig lacks");
            }
        }
    }
    for (auto [row, line] : v.Rows<InventoryConfigDatabase>()) {
        // The order matters: the goods lookup is tried only for a number that is a resource id at
        // all, and only when the goods table is loaded, so a row gets at most one of the two
        // findings.
        if (!IsResEnumValue(row->resType)) {
            v.Add<InventoryConfigDatabase>(line, "resource-id", "resType " + Str(row->resType) + " is no resource id");
        } else if (IsGoodsId(row->resType) && v.Table<GoodsConfigDatabase>() && !HasGoodsRow(v, row->resType)) {
            v.Add<InventoryConfigDatabase>(line, "resource-id", "resType names goods without a GoodsConfig row");
        }
        // Types 0 and 4 are exempt from both scaling rules below.
        bool scaled = row->type != 0 && row->type != 4;
        if (scaled && row->resInfo.empty())
            v.Add<InventoryConfigDatabase>(line, "shop-item", "a scaled item reads the count of its first resInfo entry; there is none");
        if (scaled && row->resType == static_cast<int32_t>(ResEnum::Diamond))
            v.Add<InventoryConfigDatabase>(line, "shop-item", "diamond items have no scale factor: use type 0");
    }
    if (const auto* tech = v.Table<TechnologyArchitectureConfigDatabase>()) {
        std::vector<std::string> keys;
        // Level 0 gets no key. A technology table with 4 rows asks for the keys "1", "2" and "3";
        // one with a single row asks for none.
        for (int32_t l = 1; l < tech->GetCount(); ++l) keys.push_back(Str(l));
        RequireKeys<ProductionEfficiencyConfigDatabase>(v, keys, "the shop reads the row of every reachable technology level");
    }
    std::map<std::string, int32_t> codes;
    for (auto [row, line] : v.Rows<ExchangeCodeConfigDatabase>()) {
        if (row->code.empty()) v.Add<ExchangeCodeConfigDatabase>(line, "exchange-code", "the code is empty");
        // An empty code is entered like any other, so a second empty one is reported both as empty
        // and as a repeat.
        auto [it, fresh] = codes.emplace(row->code, line);
        if (!fresh)
            v.Add<ExchangeCodeConfigDatabase>(line, "exchange-code", "code \"" + row->code + "\" again (first at line " + Str(it->second) + "); only the first works");
        CheckWallet<ExchangeCodeConfigDatabase>(v, line, row->rewards, "rewards");
    }
    RequireKeys<BeginResConfigDatabase>(v, {"0"}, "a new game reads the starting row 0");
}

// The level table of each architecture kind.
template <class T>
void ArchitectureLevels(TableValidator& v, int32_t kind, size_t minRows,
                        std::map<int32_t, std::function<const std::vector<GoodsInfo>*()>>& levelOneCost) {
    // minRows is passed on as the least number of level rows the kind needs.
    CheckLadder<T>(v, [](const auto& r) { return r.level; }, minRows);
    for (auto [row, line] : v.Rows<T>()) {
        // The price lookup stored further down relies on this too: it finds level 1 under the key
        // "1".
        if (row->id != row->level)
            v.Add<T>(line, "level-ladder", "id " + Str(row->id) + " differs from level " + Str(row->level) + "; readers find a level by its decimal text");
        CheckWallet<T>(v, line, row->expendGoods, "expendGoods");
        CheckCost<T>(v, line, row->expendGoods, "expendGoods");
        // Level 0 is exempt from the price rule. The empty test stands before front() because an
        // empty list has no first entry to read.
        if (row->level >= 1 && (row->expendGoods.empty() || row->expendGoods.front().type != 0))
            v.Add<T>(line, "coin-price", "from level 1 up the first expendGoods entry is the coin price (type 0)");
    }
    // Stores a lookup instead of the row type, so tables of different types fit in one map. It
    // returns null when the table or its row "1" is absent. The closure holds v by reference and
    // must not outlive it, and the pointer it returns leads into the table's own row.
    levelOneCost[kind] = [&v]() -> const std::vector<GoodsInfo>* {
        const T* t = v.Table<T>();
        auto row = t ? t->GetDataByKey("1") : nullptr;
        return row ? &row->expendGoods : nullptr;
    };
}

// For tables that produce a single resource: each row must name that resource and take a
// production time above 0.
template <class T>
void ProductType(TableValidator& v, int32_t expected) {
    for (auto [row, line] : v.Rows<T>()) {
        if (row->productType != expected)
            v.Add<T>(line, "product-type", "productType is " + Str(row->productType) + "; this table produces " + Str(expected));
        if (row->productionTime <= 0) v.Add<T>(line, "positive", "productionTime must be above 0");
    }
}

// The level-1 price stands both in the district table and in the level table of the kind. This
// keeps the two copies equal, so a price change has to be made in both.
template <class T>
void FirstBuildPrice(TableValidator& v, const std::map<int32_t, std::function<const std::vector<GoodsInfo>*()>>& levelOne) {
    for (auto [row, line] : v.Rows<T>()) {
        auto it = levelOne.find(row->architectureType);
        // A kind that registered no level table has nothing to compare with.
        if (it == levelOne.end()) continue;
        const auto* cost = it->second();
        // The whole lists are compared, so a different order of the same entries also counts as a
        // difference. Null means there is no level-1 row, and the row is then skipped.
        if (cost && *cost != row->expendGoods)
            v.Add<T>(line, "first-build-price",
                     "expendGoods differs from the level-1 row of the kind's level table, which holds the same price");
    }
}

// The ArchitectureLevels calls fill levelOne, and FirstBuildPrice reads it at the end, so the
// order of the two groups must stay. A kind added without its ArchitectureLevels call is silently
// left out of the price comparison.
void Architectures(TableValidator& v) {
    std::map<int32_t, std::function<const std::vector<GoodsInfo>*()>> levelOne;
    using AT = ArchitectureType;
    auto k = [](AT t) { return static_cast<int32_t>(t); };
    ArchitectureLevels<CounterArchitectureConfigDatabase>(v, k(AT::Counter), 3, levelOne);
    ArchitectureLevels<ExhibitionHallCounterArchitectureConfigDatabase>(v, k(AT::ExhibitionHallCounter), 2, levelOne);
    ArchitectureLevels<MaterialConverterArchitectureConfigDatabase>(v, k(AT::MaterialConverter), 2, levelOne);
    ArchitectureLevels<MetalDivertorArchitectureConfigDatabase>(v, k(AT::MetalDivertor), 2, levelOne);
    ArchitectureLevels<MetalEnergizedArchitectureConfigDatabase>(v, k(AT::MetalEnergized), 2, levelOne);
    ArchitectureLevels<MetalProductArchitectureConfigDatabase>(v, k(AT::MetalProduct), 2, levelOne);
    ArchitectureLevels<ProductionUnitsAritectureConfigDatabase>(v, k(AT::ProductionUnits), 2, levelOne);
    ArchitectureLevels<SteelEnergizedArchitectureConfigDatabase>(v, k(AT::RolledSteelEnergized), 2, levelOne);
    ArchitectureLevels<SteelProductArchitectureConfigDatabase>(v, k(AT::RolledSteelProduct), 2, levelOne);
    ArchitectureLevels<TechnologyArchitectureConfigDatabase>(v, k(AT::Technology), 3, levelOne);
    // This table is given -1 in place of an architecture kind, and one level row is enough for it.
    ArchitectureLevels<TellurionArchitectureConfigDatabase>(v, -1, 1, levelOne);
    ArchitectureLevels<TitaniumEnergizedArchitectureConfigDatabase>(v, k(AT::TitaniumAlloyEnergized), 2, levelOne);
    ArchitectureLevels<TitaniumProductArchitectureConfigDatabase>(v, k(AT::TitaniumAlloyProduct), 2, levelOne);
    ArchitectureLevels<TurretArchitectureConfigDatabase>(v, k(AT::Turret), 2, levelOne);
    ArchitectureLevels<WarehouseArchitectureConfigDatabase>(v, k(AT::Warehouse), 2, levelOne);
    ArchitectureLevels<WorkbenchArchitectureConfigDatabase>(v, k(AT::Workbench), 3, levelOne);
    // Drops the placeholder entry, so that a district row with architectureType -1 is not compared
    // with that table's price.
    levelOne.erase(-1);
    ProductType<MetalProductArchitectureConfigDatabase>(v, static_cast<int32_t>(ResEnum::Spar));
    ProductType<SteelProductArchitectureConfigDatabase>(v, static_cast<int32_t>(ResEnum::Steel));
    ProductType<TitaniumProductArchitectureConfigDatabase>(v, static_cast<int32_t>(ResEnum::Titanium));
    // This table gets no ProductType call, so its production time is checked here.
    for (auto [row, line] : v.Rows<MetalDivertorArchitectureConfigDatabase>())
        if (row->productionTime <= 0) v.Add<MetalDivertorArchitectureConfigDatabase>(line, "positive", "productionTime must be above 0");
    // The three columns all hold entries with an architecture type, so one loop covers them.
    for (auto [row, line] : v.Rows<TechnologyArchitectureConfigDatabase>())
        for (auto* list : {&row->unlockNewArchitecture, &row->addArchitectureCount, &row->unlockArchitectureLevel})
            for (const auto& e : *list) CheckRange<TechnologyArchitectureConfigDatabase>(v, line, "architecture type", e.type, 0, 14);
    FirstBuildPrice<LiveDistrictConfigDatabase>(v, levelOne);
    FirstBuildPrice<TechnologyDistrictConfigDatabase>(v, levelOne);
}

// Checks each main-line task and the JSON arguments its type calls for. Which keys are needed
// follows from the type number.
void MainTasks(TableValidator& v) {
    using T = MainTaskConfigDatabase;
    for (auto [row, line] : v.Rows<T>()) {
        CheckRange<T>(v, line, "type", row->type, 0, 9);
        CheckWallet<T>(v, line, row->rewardInfos, "rewardInfos");
        // The row is not skipped after this finding; its arguments are still checked below.
        if (row->type == static_cast<int32_t>(TaskType::Bargain))
            v.Add<T>(line, "never-completes", "no feature reports bargains to main-line tasks");
        // Type 0 is within the range above but has no argument rule, so its args are not parsed.
        if (row->type < 1 || row->type > 9) continue;
        auto args = JsonObject(row->args);
        if (!args) {
            v.Add<T>(line, "task-args", "args must be a JSON object for task type " + Str(row->type));
            continue;
        }
        // Every type from 1 to 9 needs count. Type 3 needs count, type and level, type 6 needs
        // count and level, and type 8 needs count alone.
        std::vector<const char*> keys = {"count"};
        if (row->type <= 5) keys.push_back("type");
        if (row->type == 3 || row->type == 6) keys.push_back("level");
        for (const char* key : keys)
            if (!IntMember(*args, key)) v.Add<T>(line, "task-args", std::string("args needs the integer \"") + key + "\"");
        // A missing key was only reported above and did not end the row, so IntMember is asked
        // again before the value is read. For types 1 to 3 the number is an architecture kind, for
        // type 4 a resource id.
        if (row->type <= 3 && IntMember(*args, "type"))
            CheckRange<T>(v, line, "args type (architecture kind)", (*args)["type"].get<int64_t>(), 0, 14);
        if (row->type == 4 && IntMember(*args, "type") && !IsResEnumValue((*args)["type"].get<int32_t>()))
            v.Add<T>(line, "task-args", "args type is no resource id");
    }
}

void GlobalTasks(TableValidator& v) { row_rules::GlobalTaskRows(v); }

// Checks the daily tasks against the counters that are reported, then the reward boxes of the
// activity bar.
void DailyTasks(TableValidator& v) {
    using T = DailyTaskConfigDatabase;
    // The sub-type each counter reports; counters without one are never reported.
    const std::map<int32_t, int32_t> reported = {{4, 6}, {5, 0}, {6, -1}, {9, -1}, {10, -1}, {12, -1}, {13, -1}, {14, -1}, {15, 1}};
    for (auto [row, line] : v.Rows<T>()) {
        CheckRange<T>(v, line, "type", row->type, 0, 15);
        CheckWallet<T>(v, line, row->rewardInfos, "rewardInfos");
        auto sub = reported.find(row->type);
        // Types 0 to 3, 7, 8 and 11 lie within the range but are absent from the map, so they end
        // here and their args are not looked at.
        if (sub == reported.end()) {
            v.Add<T>(line, "never-completes", "nothing reports daily task type " + Str(row->type));
            continue;
        }
        auto args = JsonObject(row->args);
        // Both integers must be present before the reads below, so a row that lacks either one
        // stops here.
        if (!args || !IntMember(*args, "type") || !IntMember(*args, "count")) {
            v.Add<T>(line, "task-args", "args must be a JSON object with the integers \"type\" and \"count\"");
            continue;
        }
        // The sub-type must match exactly: a task of type 4 needs 6 in its args, and a task of
        // type 6 needs an explicit -1.
        if ((*args)["type"].get<int32_t>() != sub->second)
            v.Add<T>(line, "never-completes", "type " + Str(row->type) + " is reported with sub-type " + Str(sub->second) + ", not " + Str((*args)["type"].get<int32_t>()));
        if ((*args)["count"].get<int32_t>() <= 0) v.Add<T>(line, "task-args", "the target count must be above 0");
    }
    auto boxes = v.Rows<BoxTaskConfigDatabase>();
    if (v.Table<BoxTaskConfigDatabase>() && boxes.size() != 5)
        v.Add<BoxTaskConfigDatabase>(0, "box-count", "the activity bar has room for exactly 5 boxes; there are " + Str(static_cast<int64_t>(boxes.size())));
    // Starting at 0 makes the first target at least 1. Equal neighbours fail as well, so targets
    // 20, 40, 40 are reported at the third box.
    int32_t last = 0;
    for (auto [row, line] : boxes) {
        if (row->targetNums <= last) v.Add<BoxTaskConfigDatabase>(line, "ascending", "targetNums must rise from box to box, above 0");
        last = row->targetNums;
        CheckWallet<BoxTaskConfigDatabase>(v, line, row->rewardInfos, "rewardInfos");
    }
}

// Checks the tables that hand out or sell goods: sign-in days, first-purchase gifts, limited-time
// offers, buyable props and monthly sign-in.
void Offers(TableValidator& v) {
    RequireKeys<SignConfigDatabase>(v, {"0", "1", "2", "3", "4", "5", "6"}, "the seven sign-in days");
    for (auto [row, line] : v.Rows<SignConfigDatabase>()) {
        if (row->goods.empty()) v.Add<SignConfigDatabase>(line, "sign-reward", "the day shows its first goods entry; there is none");
        CheckWallet<SignConfigDatabase>(v, line, row->goods, "goods");
    }
    // Counts rows and not ids, so one wrong id does not shift the rest: ids 0, 2, 2 give a single
    // finding, at the second row.
    int32_t position = 0;
    for (auto [row, line] : v.Rows<FirstBuyConfigDatabase>()) {
        if (row->id != position)
            v.Add<FirstBuyConfigDatabase>(line, "id-sequence", "ids run 0, 1, 2 ... in file order; expected " + Str(position));
        ++position;
        if (row->rewardInfos.empty()) v.Add<FirstBuyConfigDatabase>(line, "gift-contents", "the gift shows its first entry; there is none");
        CheckWallet<FirstBuyConfigDatabase>(v, line, row->rewardInfos, "rewardInfos");
    }
    for (auto [row, line] : v.Rows<LimitTimeConfigDatabase>()) {
        CheckRange<LimitTimeConfigDatabase>(v, line, "showType", row->showType, 0, 1);
        CheckWallet<LimitTimeConfigDatabase>(v, line, row->rewardInfos, "rewardInfos");
    }
    for (auto [row, line] : v.Rows<BuyPropConfigDatabase>())
        if (!IsResEnumValue(row->type)) v.Add<BuyPropConfigDatabase>(line, "resource-id", "type " + Str(row->type) + " is no resource id");
    for (auto [row, line] : v.Rows<MonthSignConfigDatabase>()) CheckWallet<MonthSignConfigDatabase>(v, line, row->goods, "goods");
}

}  // namespace

// The one entry point of these rules. Each group takes only the validator and hands no result to
// the next, so a new group can be added as one more call.
void CheckStationTables(TableValidator& v) {
    MachineLevels(v);
    Buildings(v);
    Spacemen(v);
    Shop(v);
    Architectures(v);
    MainTasks(v);
    GlobalTasks(v);
    DailyTasks(v);
    Offers(v);
}

}  // namespace tools
