#include "game/architecture/ArchitectureData.h"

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
    return "";
}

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

bool ArchitectureData::IsBuilding() const {
    for (const auto& info : architectureInfos)
        if (info && !info->isComplete) return true;
    return false;
}

std::vector<std::shared_ptr<ArchitectureInfo>> ArchitectureData::GetTypeCount(int32_t architectureType) const {
    std::vector<std::shared_ptr<ArchitectureInfo>> out;
    for (const auto& info : architectureInfos)
        if (info && static_cast<int32_t>(info->architectureType) == architectureType && info->level != 0)
            out.push_back(info);
    return out;
}

std::shared_ptr<ArchitectureInfo> ArchitectureData::GetArchitectureInfo(int32_t architectureType, int32_t id) const {
    for (const auto& info : architectureInfos)
        if (info && static_cast<int32_t>(info->architectureType) == architectureType && info->id == id) return info;
    return nullptr;
}

std::shared_ptr<ArchitectureInfo> ArchitectureData::GetTechnologyCentre() const {
    for (const auto& info : architectureInfos)
        if (info && info->districtType == DistrictType::TechnologyDistrict && info->id == 0) return info;
    return nullptr;
}

}  // namespace game
