#include "game/hangar/Electric.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "game/config/ConfigManager.h"
#include "game/station/RoleData.h"
#include "game/station/buildings/EnergyBuild.h"

namespace game {

ENGINE_REGISTER(Electric) {
    r.Method("OnSetConstructInfo", &Electric::OnSetConstructInfo);
    r.Method("OnLevelUp", &Electric::OnLevelUp);
}

namespace {
bool SameEntry(const engine::Json& j, const ElectricInfo& e) {
    return j.is_object() && j.value("type", -1) == static_cast<int32_t>(e.type) && j.value("buildId", -1) == e.buildId;
}
}  // namespace

std::shared_ptr<ElectricInfo> Electric::Info() {
    if (info) return info;
    auto* building = GetComponent<EnergyBuild>();
    if (!building || !building->buildingInfo) return nullptr;
    auto made = std::make_shared<ElectricInfo>();
    made->type = static_cast<BuildType>(building->buildingInfo->type);
    made->buildId = building->buildingInfo->id;
    made->level = building->constructInfo->level;
    auto& list = RoleData::Instance()->electricInfoList;
    for (const auto& j : list)
        if (SameEntry(j, *made)) {
            engine::ReadFields(j, *made);
            info = made;
            return info;
        }
    auto db = ConfigManager::Instance().GetDatabase<AccumulatorConfigDatabase>();
    const int32_t level = made->level < 0 ? 0 : made->level;
    auto row = db ? db->GetConfigData([level](const AccumulatorConfigData& r) { return r.level == level; }) : nullptr;
    made->blood = made->totalBlood = row ? static_cast<float>(row->blood) : 0;
    info = made;
    list.push_back(engine::WriteFields(*info));
    return info;
}

void Electric::Store() {
    if (!info) return;
    for (auto& j : RoleData::Instance()->electricInfoList)
        if (SameEntry(j, *info)) {
            j = engine::WriteFields(*info);
            return;
        }
}

bool Electric::AutoAddBlood(float amount) {
    auto e = Info();
    if (!e || e->blood <= 0) return false;
    e->blood = std::clamp(e->blood + amount, 0.0f, e->totalBlood);
    Store();
    return e->blood >= e->totalBlood;
}

void Electric::OnMaintainOver() {
    if (isFullBreak) return;
    isFullBreak = true;
    if (auto e = Info()) {
        e->blood = e->totalBlood;
        Store();
    }
    if (auto* building = GetComponent<EnergyBuild>()) building->constructInfo->machineState = MachineState::Free;
}

}  // namespace game
