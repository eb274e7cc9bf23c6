/*
 * Binds the scene's buildings to their table rows and saved records, one group per kind of
 * building. InitLevel drives it: the subclass hook ReadXlsxData loads a table, BindChildren
 * matches its rows to child objects, then each bound building gets its record and Init sets the
 * group's type. GetBuild and GetFreeTrans search the resulting list, so they find nothing until
 * InitLevel has run.
 */
#include "game/station/buildings/BuildGroups.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigManager.h"
#include "game/station/BuildData.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseBuildGroup);
ENGINE_REGISTER_CLASS(ShipGroup);
ENGINE_REGISTER_CLASS(BuildFloorGroup);
ENGINE_REGISTER_CLASS(BuildEnergyGroup);
ENGINE_REGISTER_CLASS(BuildCropGroup);
ENGINE_REGISTER_CLASS(BuildProcessGroup);
ENGINE_REGISTER_CLASS(ProcessBuilding);
ENGINE_REGISTER_CLASS(ReadData);

void ReadData::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("buildType", buildType);
}

void ReadData::InitData() {
    for (const auto& info : BuildData::Instance()->constructInfos) {
        if (!info || info->type != buildType) continue;
    }
}

void BaseBuildGroup::InitLevel() {
    buildings.clear();
    ReadXlsxData();
    auto* data = BuildData::Instance();
    for (const auto& ref : buildings) {
        BaseBuilding* b = ref.get();
        if (!b || !b->buildingInfo) continue;
        // The key comes from the row's own type and id. The group's buildType can't be used here,
        // since Init sets it only afterwards.
        b->SetConstructInfo(
            data->GetConstructInfoByTypeAndId(static_cast<BuildType>(b->buildingInfo->type), b->buildingInfo->id));
    }
    Init();
}

// The list follows row order, and when several children share a name the first one wins. Rows
// without a matching child, or whose child has no BaseBuilding, are skipped, so an index into
// `buildings` need not be the row's index.
void BaseBuildGroup::BindChildren(const std::vector<std::shared_ptr<BuildingConfigData>>& rows) {
    buildings.clear();
    for (const auto& row : rows) {
        engine::GameObject* child = nullptr;
        for (auto* ch : transform()->Children())
            if (ch->gameObject()->name() == row->name) {
                child = ch->gameObject();
                break;
            }
        if (!child) continue;
        BaseBuilding* b = child->GetComponent<BaseBuilding>();
        if (!b) continue;
        buildings.emplace_back(b);
        b->SetBuildingInfo(row);
    }
}

BaseBuilding* BaseBuildGroup::GetBuild(int32_t id) const {
    for (const auto& ref : buildings) {
        BaseBuilding* b = ref.get();
        if (b && b->buildingInfo && b->buildingInfo->id == id) return b;
    }
    return nullptr;
}

// Takes the first building in row order that nobody stands at. Null means that all are taken or
// that the group is empty.
engine::Transform* BaseBuildGroup::GetFreeTrans() const {
    for (const auto& ref : buildings) {
        BaseBuilding* b = ref.get();
        if (b && !b->isStand) return b->GetStandPos();
    }
    return nullptr;
}

namespace {
// A table that can't be found gives an empty list, which leaves the group without buildings
// instead of failing.
template <class Db>
std::vector<std::shared_ptr<BuildingConfigData>> TableRows() {
    auto db = ConfigManager::Instance().GetDatabase<Db>();
    return db ? db->GetAllDataArray() : std::vector<std::shared_ptr<BuildingConfigData>>();
}
}  // namespace

void ShipGroup::ReadXlsxData() { BindChildren(TableRows<ShipCommonConfigDatabase>()); }
void BuildFloorGroup::ReadXlsxData() { BindChildren(TableRows<FloorBuildingConfigDatabase>()); }
void BuildEnergyGroup::ReadXlsxData() { BindChildren(TableRows<EnergyBuildingConfigDatabase>()); }
void BuildCropGroup::ReadXlsxData() { BindChildren(TableRows<CropBuildingConfigDatabase>()); }

}  // namespace game
