/*
 * Holds the saved records of the player's architectures and the limits their fields must keep. The
 * domain functions derive the allowed level, id and position from the config tables, and fall back
 * to wide limits where a table is not available. The constructor seeds the starting buildings, and
 * the lookups walk the one shared list, skipping null entries. They hand out shared pointers, so a
 * change made through a result changes the stored record.
 */
#include "game/architecture/ArchitectureData.h"

#include <algorithm>
#include <limits>

#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(ArchitectureData);

const char* ArchitectureTypeName(ArchitectureType type) {
    switch (type) {
        case ArchitectureType::Technology: return "Technology";
        case ArchitectureType::MetalProduct: return "MetalProduct";
        case ArchitectureType::TitaniumAlloyProduct: return "TitaniumAlloyProduct";
        case ArchitectureType::RolledSteelProduct: return "RolledSteelProduct";
        case ArchitectureType::TitaniumAlloyEnergized: return "TitaniumAlloyEnergized";
        case ArchitectureType::MetalEnergized: return "MetalEnergized";
        case ArchitectureType::RolledSteelEnergized: return "RolledSteelEnergized";
        case ArchitectureType::Workbench: return "Workbench";
        case ArchitectureType::Turret: return "Turret";
        case ArchitectureType::ProductionUnits: return "ProductionUnits";
        case ArchitectureType::Warehouse: return "Warehouse";
        case ArchitectureType::MaterialConverter: return "MaterialConverter";
        case ArchitectureType::MetalDivertor: return "MetalDivertor";
        case ArchitectureType::Counter: return "Counter";
        case ArchitectureType::ExhibitionHallCounter: return "ExhibitionHallCounter";
        case ArchitectureType::None: return "None";
    }
    // Reached only by a number cast to the enum that matches no case; each listed case returns
    // above.
    return "";
}

namespace {
// Its functions are static because the IdSet takes their addresses. Any district other than
// TechnologyDistrict falls to the live district's table.
template <DistrictType District>
struct DistrictRowIds {
    static auto Table() {
        // if constexpr keeps only one branch per district, so auto can deduce a single return type
        // though the two tables differ in type.
        ConfigManager* tables = ConfigManager::TryInstance();
        if constexpr (District == DistrictType::TechnologyDistrict)
            return tables ? tables->GetDatabase<TechnologyDistrictConfigDatabase>() : nullptr;
        else
            return tables ? tables->GetDatabase<LiveDistrictConfigDatabase>() : nullptr;
    }
    static bool Known() { return Table() != nullptr; }
    static bool Has(int64_t id) {
        // A missing table gives false here just as an unknown id does; Known tells the two cases
        // apart.
        auto table = Table();
        return table && table->GetConfigData([id](const ArchitectureConfigData& row) { return row.id == id; });
    }
    static std::vector<int64_t> Ids() {
        std::vector<int64_t> out;
        if (auto table = Table())
            for (const auto& row : table->GetAllDataList()) out.push_back(row->id);
        // The table's row order is not relied on; the ids come out ascending.
        std::sort(out.begin(), out.end());
        return out;
    }
    static const engine::IdSet& Set() {
        static const engine::IdSet set{"row of its district's table, and its build is not finished", &Known, &Has, &Ids};
        return set;
    }
};
}  // namespace

namespace {
// -1 (locked) to the last level row of the kind's table.
template <class Db>
engine::Domain LevelsOf() {
    // TryInstance may give null; without the manager or the table only the lower limit of -1
    // holds.
    ConfigManager* tables = ConfigManager::TryInstance();
    auto table = tables ? tables->GetDatabase<Db>() : nullptr;
    if (!table) return engine::AtLeast(-1);
    // Starts at -1, so an empty table allows only the locked level. Rows with levels 0 to 5 allow
    // -1 to 5.
    int32_t top = -1;
    for (const auto& row : table->GetAllDataList()) top = std::max(top, row->level);
    return engine::Members(-1, top, "a level of its kind's table");
}
}  // namespace

// Each type has its own level table, so a new type needs a case here; without one it falls to the
// open limit at the end, as None does.
engine::Domain ArchitectureLevelDomain(const ArchitectureInfo& info) {
    switch (info.architectureType) {
        case ArchitectureType::Technology: return LevelsOf<TechnologyArchitectureConfigDatabase>();
        case ArchitectureType::MetalProduct: return LevelsOf<MetalProductArchitectureConfigDatabase>();
        case ArchitectureType::TitaniumAlloyProduct: return LevelsOf<TitaniumProductArchitectureConfigDatabase>();
        case ArchitectureType::RolledSteelProduct: return LevelsOf<SteelProductArchitectureConfigDatabase>();
        case ArchitectureType::TitaniumAlloyEnergized: return LevelsOf<TitaniumEnergizedArchitectureConfigDatabase>();
        case ArchitectureType::MetalEnergized: return LevelsOf<MetalEnergizedArchitectureConfigDatabase>();
        case ArchitectureType::RolledSteelEnergized: return LevelsOf<SteelEnergizedArchitectureConfigDatabase>();
        case ArchitectureType::Workbench: return LevelsOf<WorkbenchArchitectureConfigDatabase>();
        case ArchitectureType::Turret: return LevelsOf<TurretArchitectureConfigDatabase>();
        case ArchitectureType::ProductionUnits: return LevelsOf<ProductionUnitsAritectureConfigDatabase>();
        case ArchitectureType::Warehouse: return LevelsOf<WarehouseArchitectureConfigDatabase>();
        case ArchitectureType::MaterialConverter: return LevelsOf<MaterialConverterArchitectureConfigDatabase>();
        case ArchitectureType::MetalDivertor: return LevelsOf<MetalDivertorArchitectureConfigDatabase>();
        case ArchitectureType::Counter: return LevelsOf<CounterArchitectureConfigDatabase>();
        case ArchitectureType::ExhibitionHallCounter: return LevelsOf<ExhibitionHallCounterArchitectureConfigDatabase>();
        case ArchitectureType::None: break;
    }
    return engine::AtLeast(-1);
}

engine::Domain ArchitectureIdDomain(const ArchitectureInfo& info) {
    const engine::Domain any = engine::Count().Identifies();
    // Only an unfinished build has its id tied to the rows of its district; a complete one keeps
    // the plain domain.
    if (info.isComplete) return any;
    if (info.districtType == DistrictType::TechnologyDistrict)
        return any.In(DistrictRowIds<DistrictType::TechnologyDistrict>::Set()).Drop();
    if (info.districtType == DistrictType::LiveDistrict)
        return any.In(DistrictRowIds<DistrictType::LiveDistrict>::Set()).Drop();
    return any;
}

// Allows the box around all slot positions of the district, not just the slots. Rows at (2, 5) and
// (-3, 8) give (-3, 5) to (2, 8), so (0, 6) passes too.
engine::Domain ArchitecturePosDomain(const ArchitectureInfo& info) {
    // Without the table nothing is checked.
    const float top = std::numeric_limits<float>::max();
    // Starts inverted, with lo at the top and hi at the bottom, so the first row sets both
    // corners.
    glm::vec2 lo(top), hi(-top);
    auto slots = [&lo, &hi, top](auto table) {
        if (!table) {
            lo = glm::vec2(-top);
            hi = glm::vec2(top);
            return;
        }
        for (const auto& row : table->GetAllDataList())
            if (row->position.size() >= 2) {
                const glm::vec2 at(static_cast<float>(row->position[0]), static_cast<float>(row->position[1]));
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
            }
    };
    if (info.districtType == DistrictType::TechnologyDistrict) slots(DistrictRowIds<DistrictType::TechnologyDistrict>::Table());
    else slots(DistrictRowIds<DistrictType::LiveDistrict>::Table());
    // Still inverted means that the table had no row with two coordinates; the box then shrinks to
    // the point (0, 0).
    if (lo.x > hi.x) lo = hi = glm::vec2(0);
    return engine::Within(lo, hi);
}

// Starting buildings are complete at level 1, so IsBuilding is false for a new record.
// GetTechnologyCentre relies on the first one having id 0 in the technology district.
ArchitectureData::ArchitectureData() {
    auto add = [this](ArchitectureType type, int32_t id, DistrictType district) {
        auto info = std::make_shared<ArchitectureInfo>();
        info->architectureType = type;
        info->id = id;
        info->districtType = district;
        info->isComplete = true;
        info->level = 1;
        architectureInfos.push_back(std::move(info));
    };
    add(ArchitectureType::Technology, 0, DistrictType::TechnologyDistrict);
    add(ArchitectureType::MaterialConverter, 18, DistrictType::LiveDistrict);
    add(ArchitectureType::Workbench, 12, DistrictType::LiveDistrict);
    add(ArchitectureType::Warehouse, 19, DistrictType::LiveDistrict);
}

// One unfinished record of any type is enough; OnLevelUpBtn then refuses every new build.
bool ArchitectureData::IsBuilding() const {
    for (const auto& info : architectureInfos)
        if (info && !info->isComplete) return true;
    return false;
}

// Returns the matching records, not a number, and leaves out those at level 0.
std::vector<std::shared_ptr<ArchitectureInfo>> ArchitectureData::GetTypeCount(int32_t architectureType) const {
    std::vector<std::shared_ptr<ArchitectureInfo>> out;
    for (const auto& info : architectureInfos)
        if (info && static_cast<int32_t>(info->architectureType) == architectureType && info->level != 0)
            out.push_back(info);
    return out;
}

// The first record that matches both type and id wins; null means there is none, so callers must
// check.
std::shared_ptr<ArchitectureInfo> ArchitectureData::GetArchitectureInfo(int32_t architectureType, int32_t id) const {
    for (const auto& info : architectureInfos)
        if (info && static_cast<int32_t>(info->architectureType) == architectureType && info->id == id) return info;
    return nullptr;
}

// Finds it by district and id 0 alone; the architecture type is not compared.
std::shared_ptr<ArchitectureInfo> ArchitectureData::GetTechnologyCentre() const {
    for (const auto& info : architectureInfos)
        if (info && info->districtType == DistrictType::TechnologyDistrict && info->id == 0) return info;
    return nullptr;
}

}  // namespace game
