#include "game/station/BuildData.h"

#include <algorithm>
#include <cctype>

#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"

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
    for (int32_t id = 1000; id <= 1004; ++id) add(BuildType::BuildEnergy, id, true, 0);
}

BuildData::Record BuildData::GetConstructInfoByTypeAndId(BuildType type, int32_t id) const {
    for (const auto& info : constructInfos)
        if (info->type == type && info->id == id) return info;
    return nullptr;
}

std::vector<BuildData::Record> BuildData::GetConstructInfoByTypeAndId(BuildType type,
                                                                      const std::vector<int32_t>& ids) const {
    std::vector<Record> out;
    for (const auto& info : constructInfos)
        if (info->type == type && std::find(ids.begin(), ids.end(), info->id) != ids.end()) out.push_back(info);
    return out;
}

bool BuildData::PartsIsComplete(BuildType type, int32_t id) const {
    Record info = GetConstructInfoByTypeAndId(type, id);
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
    if (!db) return nullptr;
    return db->GetConfigData([id](const BuildingConfigData& row) { return row.id == id; });
}

template <class Db>
void RowsOfMachineType(MachineType machineType, std::vector<BuildData::Row>& out) {
    auto db = ConfigManager::Instance().GetDatabase<Db>();
    if (!db) return;
    for (const auto& row : db->GetAllDataList())
        if (row->machineType == static_cast<int32_t>(machineType)) out.push_back(row);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

BuildData::Row BuildData::GetBuildConfig(const ConstructInfo& info) {
    switch (info.type) {
        case BuildType::BuildShip: return FirstRowWithId<ShipBuildingConfigDatabase>(info.id);
        case BuildType::BuildEnergy: return FirstRowWithId<EnergyBuildingConfigDatabase>(info.id);
        case BuildType::BuildCrop: return FirstRowWithId<CropBuildingConfigDatabase>(info.id);
        case BuildType::BuildFloor: return FirstRowWithId<FloorBuildingConfigDatabase>(info.id);
        default: return nullptr;
    }
}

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

void BuildData::Mend(RecordMends& mends) {
    // Without the tables only what the record itself shows is mended.
    const bool tables = ConfigManager::TryInstance() != nullptr;
    std::vector<Record> kept;
    for (size_t i = 0; i < constructInfos.size(); ++i) {
        const Record& info = constructInfos[i];
        const std::string at = "constructInfos[" + std::to_string(i) + "]";
        if (!info) {
            mends.Add(at, "null", "is no building", "the entry is dropped");
            continue;
        }
        const auto type = static_cast<int64_t>(info->type);
        if (type < static_cast<int64_t>(BuildType::BuildShip) || type > static_cast<int64_t>(BuildType::BuildFloor)) {
            mends.Add(at + ".type", std::to_string(type), "is not a building kind (0 to 4)",
                      "the entry (id " + std::to_string(info->id) + ") is dropped");
            continue;
        }
        mends.EnumIn(at + ".state", info->state, MachineState::Building, MachineState::Mild, ConstructInfo{}.state,
                     "a machine state");
        mends.EnumIn(at + ".machineState", info->machineState, MachineState::Building, MachineState::Mild,
                     ConstructInfo{}.machineState, "a machine state");
        if (info->level < -1) {
            mends.Add(at + ".level", std::to_string(info->level), "is below -1 (not built)", "it is set to -1");
            info->level = -1;
        }
        if (tables) {
            Row row = GetBuildConfig(*info);
            if (!row && !info->isComplete) {
                mends.Add(at + ".id", std::to_string(info->id),
                          "has no row in the table of building kind " + std::to_string(type) +
                              " and its build is not finished",
                          "the entry is dropped");
                continue;
            }
            // The station ship's levels are the hangar's to keep.
            const bool ship = info->type == BuildType::BuildShip && info->id == 0;
            if (row && !ship && info->level > row->bestLevel) {
                mends.Add(at + ".level", std::to_string(info->level),
                          "is beyond the building's table (best level " + std::to_string(row->bestLevel) + ")",
                          "it is set to " + std::to_string(row->bestLevel));
                info->level = row->bestLevel;
            }
        }
        kept.push_back(info);
    }
    constructInfos = std::move(kept);
}

void BuildData::VisitFields(engine::Visitor& v) { v("constructInfos", constructInfos); }

}  // namespace game
