/*
 * Keeps the construction records of the station's buildings, answers queries over them and mends a
 * loaded list. The constructor seeds what a new game starts with, and Mend builds a fresh
 * BuildData to learn which of those records are lacking. Queries scan the list and return shared
 * pointers to the live records, so a change made by a caller shows in the saved data. Table facts
 * come through GetBuildConfig, and the id and level domains that ConstructInfo asks for while
 * visiting its fields rest on the same lookup.
 */
#include "game/station/BuildData.h"

#include <algorithm>
#include <cctype>

#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"
#include "game/hangar/ShipCommonBuilding.h"

namespace game {

AUTOSAVE_RECORD(BuildData);

BuildData::BuildData() {
    auto add = [this](BuildType type, int32_t id, bool complete, int32_t level) {
        auto info = std::make_shared<ConstructInfo>();
        info->type = type;
        info->id = id;
        info->isComplete = complete;
        info->level = level;
        constructInfos.push_back(std::move(info));
    };
    // The station ship, the technology building (not yet built) and the five big-farm areas.
    add(BuildType::BuildShip, 0, true, 0);
    add(BuildType::BuildEnergy, 0, false, -1);
    // Five ids, 1000 to 1004, so a new list holds seven records with the two above.
    for (int32_t id = 1000; id <= 1004; ++id) add(BuildType::BuildEnergy, id, true, 0);
}

// The first match wins if two records share type and id. Entries are read without a null test, so
// the list must hold no null; Mend drops those.
BuildData::Record BuildData::GetConstructInfoByTypeAndId(BuildType type, int32_t id) const {
    for (const auto& info : constructInfos)
        if (info->type == type && info->id == id) return info;
    return nullptr;
}

// The result follows the order of constructInfos, not of `ids`. An id without a record adds
// nothing, and an id given twice does not repeat its record.
std::vector<BuildData::Record> BuildData::GetConstructInfoByTypeAndId(BuildType type,
                                                                      const std::vector<int32_t>& ids) const {
    std::vector<Record> out;
    for (const auto& info : constructInfos)
        if (info->type == type && std::find(ids.begin(), ids.end(), info->id) != ids.end()) out.push_back(info);
    return out;
}

bool BuildData::PartsIsComplete(BuildType type, int32_t id) const {
    Record info = GetConstructInfoByTypeAndId(type, id);
    // A building without a record counts as not complete.
    return info && info->isComplete;
}

std::vector<BuildData::Record> BuildData::GetCompleteConstructInfoList(BuildType type) const {
    std::vector<Record> out;
    for (const auto& info : constructInfos)
        if (info->type == type && info->isComplete) out.push_back(info);
    return out;
}

BuildData::Record BuildData::GetCurNeedBuildConstructInfo(BuildType type) const {
    Record result;
    // Holds the position of the result, but 0 also means nothing found yet. With incomplete
    // records at 0, 3 and 5, the one at 0 is taken, 3 replaces it because `remembered` is still 0,
    // and 5 is refused because 5 < 3 fails: the result is the record at 3.
    size_t remembered = 0;
    for (size_t p = 0; p < constructInfos.size(); ++p) {
        const auto& info = constructInfos[p];
        if (info->type != type || info->isComplete) continue;
        if (remembered == 0 || p < remembered) {
            result = info;
            remembered = p;
        }
    }
    return result;
}

namespace {
template <class Db>
BuildData::Row FirstRowWithId(int32_t id) {
    auto db = ConfigManager::Instance().GetDatabase<Db>();
    // A missing table gives the same null as a missing row, so callers handle both alike.
    if (!db) return nullptr;
    return db->GetConfigData([id](const BuildingConfigData& row) { return row.id == id; });
}

// Appends to `out` without clearing it, so successive calls for several tables build one list in
// call order.
template <class Db>
void RowsOfMachineType(MachineType machineType, std::vector<BuildData::Row>& out) {
    auto db = ConfigManager::Instance().GetDatabase<Db>();
    if (!db) return;
    for (const auto& row : db->GetAllDataList())
        if (row->machineType == static_cast<int32_t>(machineType)) out.push_back(row);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // Equal lengths are settled first, so the loop can index `b` with the positions of `a`.
    if (a.size() != b.size()) return false;
    // The casts are needed because std::tolower is undefined for negative values other than EOF,
    // and a plain char holding a non-ASCII byte can be negative.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// The kind picks the table and the id picks the row in it. A kind outside these four has no table
// and gives null, which the queries below treat as no match.
BuildData::Row BuildData::GetBuildConfig(const ConstructInfo& info) {
    switch (info.type) {
        case BuildType::BuildShip: return FirstRowWithId<ShipBuildingConfigDatabase>(info.id);
        case BuildType::BuildEnergy: return FirstRowWithId<EnergyBuildingConfigDatabase>(info.id);
        case BuildType::BuildCrop: return FirstRowWithId<CropBuildingConfigDatabase>(info.id);
        case BuildType::BuildFloor: return FirstRowWithId<FloorBuildingConfigDatabase>(info.id);
        default: return nullptr;
    }
}

// A record holds no machine type of its own; it is read from the config row, so a record without a
// row is left out.
std::vector<BuildData::Record> BuildData::GetConstructInfoByMachineType(MachineType machineType) const {
    std::vector<Record> out;
    for (const auto& info : constructInfos) {
        Row row = GetBuildConfig(*info);
        if (row && row->machineType == static_cast<int32_t>(machineType)) out.push_back(info);
    }
    return out;
}

std::vector<BuildData::Row> BuildData::GetConfigDataByMachineType(MachineType machineType) {
    std::vector<Row> out;
    RowsOfMachineType<ShipBuildingConfigDatabase>(machineType, out);
    RowsOfMachineType<EnergyBuildingConfigDatabase>(machineType, out);
    RowsOfMachineType<CropBuildingConfigDatabase>(machineType, out);
    RowsOfMachineType<FloorBuildingConfigDatabase>(machineType, out);
    return out;
}

std::vector<BuildData::Record> BuildData::GetConstructInfoByName(const std::string& name, bool) const {
    std::vector<Record> out;
    for (const auto& info : constructInfos) {
        Row row = GetBuildConfig(*info);
        if (row && SameIgnoringCase(row->prefabName, name)) out.push_back(info);
    }
    return out;
}

namespace {
// Answers the questions of an id set for one building kind: whether the tables are there, whether
// an id has a row, and which ids exist. The functions are static so that their plain addresses can
// be given to the IdSet.
template <BuildType Kind>
struct BuildingRowIds {
    static bool Known() { return ConfigManager::TryInstance() != nullptr; }
    static bool Has(int64_t id) {
        ConstructInfo probe;
        probe.type = Kind;
        probe.id = static_cast<int32_t>(id);
        // The comparison rejects ids that do not survive the cast to 32 bits: 4294967296 would
        // turn into 0 and pass for row 0.
        return id == probe.id && BuildData::GetBuildConfig(probe) != nullptr;
    }
    static std::vector<int64_t> Ids() {
        std::vector<int64_t> out;
        auto add = [&out](auto table) {
            if (table)
                for (const auto& row : table->GetAllDataList()) out.push_back(row->id);
        };
        ConfigManager* tables = ConfigManager::TryInstance();
        if (!tables) return out;
        // Kind is fixed for each instantiation, so at most one of these four lines is compiled in.
        if constexpr (Kind == BuildType::BuildShip) add(tables->GetDatabase<ShipBuildingConfigDatabase>());
        if constexpr (Kind == BuildType::BuildEnergy) add(tables->GetDatabase<EnergyBuildingConfigDatabase>());
        if constexpr (Kind == BuildType::BuildCrop) add(tables->GetDatabase<CropBuildingConfigDatabase>());
        if constexpr (Kind == BuildType::BuildFloor) add(tables->GetDatabase<FloorBuildingConfigDatabase>());
        // std::unique removes only neighbouring duplicates, so the sort has to come first.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    static const engine::IdSet& Set(bool unfinished) {
        // The two sets ask the same functions and differ only in their text. Being static, they
        // outlive the call, which matters because BuildingIds hands out their addresses.
        static const engine::IdSet set{"row of its building kind's table, and its build is not finished", &Known, &Has,
                                       &Ids};
        static const engine::IdSet row{"row of its building kind's table", &Known, &Has, &Ids};
        return unfinished ? set : row;
    }
};

// The building ids of a kind, for a domain; none for no kind.
const engine::IdSet* BuildingIds(BuildType type, bool unfinished) {
    switch (type) {
        case BuildType::BuildShip: return &BuildingRowIds<BuildType::BuildShip>::Set(unfinished);
        case BuildType::BuildEnergy: return &BuildingRowIds<BuildType::BuildEnergy>::Set(unfinished);
        case BuildType::BuildCrop: return &BuildingRowIds<BuildType::BuildCrop>::Set(unfinished);
        case BuildType::BuildFloor: return &BuildingRowIds<BuildType::BuildFloor>::Set(unfinished);
        default: return nullptr;
    }
}
}  // namespace

// A finished build needs just an id of 0 or more. An unfinished one, if its kind has a table, must
// also name a row there.
engine::Domain BuildingIdDomain(const ConstructInfo& info) {
    const engine::Domain any = engine::AtLeast(0).Identifies();
    const engine::IdSet* ids = info.isComplete ? nullptr : BuildingIds(info.type, true);
    return ids ? any.In(*ids).Drop() : any;
}

// Asks for a row whatever the state of the build, unlike BuildingIdDomain. A kind without a table
// only has to have an id of 0 or more.
engine::Domain BuildingRowDomain(BuildType type) {
    const engine::Domain any = engine::AtLeast(0).Identifies();
    const engine::IdSet* ids = BuildingIds(type, false);
    return ids ? any.In(*ids).Drop() : any;
}

engine::Domain BuildingLevelDomain(const ConstructInfo& info) {
    // The station ship's levels are the hangar's: 0 to 49.
    if (info.type == BuildType::BuildShip && info.id == 0) return engine::Range(-1, ShipCommonBuilding::kTopLevel);
    // Checked before GetBuildConfig, which goes through Instance() and so has no way to report
    // absent tables. Without them no upper bound is known, and only the floor of -1 holds.
    if (!ConfigManager::TryInstance()) return engine::AtLeast(-1);
    const BuildData::Row row = BuildData::GetBuildConfig(info);
    // A row with a bestLevel of 5 allows -1 to 5; an id without a row keeps just the floor.
    return row ? engine::Range(-1, row->bestLevel) : engine::AtLeast(-1);
}

// The steps must keep this order: null entries go first, because the search for missing starting
// records dereferences the entries it passes.
void BuildData::Mend(RecordMends& mends) {
    // A null entry is no building.
    std::vector<Record> kept;
    for (size_t i = 0; i < constructInfos.size(); ++i) {
        if (constructInfos[i]) kept.push_back(constructInfos[i]);
        else mends.Add("constructInfos[" + std::to_string(i) + "]", "null", "is no building", "the entry is dropped");
    }
    constructInfos = std::move(kept);
    // The station ship, the technology building and the big farm's areas are
    // there from the start: without an entry they cannot be tapped for good.
    const BuildData start;
    // Taking the list from a constructed BuildData keeps the starting records defined in one
    // place.
    for (const Record& first : start.constructInfos) {
        if (GetConstructInfoByTypeAndId(first->type, first->id)) continue;
        // The size is read before the push, so the report gives the length without the added
        // record.
        mends.Add("constructInfos", "a list of " + std::to_string(constructInfos.size()),
                  "lacks building kind " + std::to_string(static_cast<int32_t>(first->type)) + " id " +
                      std::to_string(first->id),
                  "it is added as a new game has it");
        // The shared pointer keeps the record alive after `start` is destroyed. Adding at the end
        // leaves the positions of the other records unchanged.
        constructInfos.push_back(first);
    }
}

void BuildData::VisitFields(engine::Visitor& v) { v("constructInfos", constructInfos); }

}  // namespace game
