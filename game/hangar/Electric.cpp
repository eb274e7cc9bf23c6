/*
 * Gives an accumulator building its health and its visible damage. The record comes from the saved
 * list and its health from the config row of its level. The handlers for damage, destruction and
 * repair each change breakType, swap the looping effects and write the matching machine state to
 * the building's record. Each returns early if breakType already has its value, so repeated calls
 * do nothing.
 */
#include "game/hangar/Electric.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigManager.h"
#include "game/station/RoleData.h"
#include "game/station/RoleManager.h"
#include "game/station/buildings/ProductionMachines.h"
#include "game/station/roles/RoleCanvas.h"

namespace game {

// The cast picks the overload without parameters, since the bare name would be ambiguous.
ENGINE_REGISTER(Electric) {
    r.Method("OnSetConstructInfo", static_cast<void (Electric::*)()>(&Electric::OnSetConstructInfo));
    r.Method("OnLevelUp", &Electric::OnLevelUp);
}

void Electric::Awake() {
    accumulatorMachine = engine::Ref<AccumulatorMachine>(GetComponent<AccumulatorMachine>());
    AddCanvas();
    AddBeShootPos();
}

// The anchor is a child 3 units above the building's origin, so it moves with the building.
void Electric::AddBeShootPos() {
    engine::GameObject* go = engine::GameObject::Create("BeShootPos");
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition(glm::vec3(0, 3, 0));
    beShootPos = engine::Ref<engine::Transform>(go->transform());
}

std::vector<std::shared_ptr<ElectricInfo>>& Electric::SavedList() { return RoleData::Instance()->electricInfoList; }

bool Electric::TakeLevelRow(ElectricInfo& record, int32_t level) {
    auto db = ConfigManager::Instance().GetDatabase<AccumulatorConfigDatabase>();
    auto row = db ? db->GetDataByKey(std::to_string(level)) : nullptr;
    // Without a row for the level the record stays untouched. With one, current and total health
    // both take the row's value, so a level-up also heals fully.
    if (!row) return false;
    record.level = level;
    record.blood = record.totalBlood = static_cast<float>(row->blood);
    return true;
}

void Electric::OnKilledByHit() {
    AddBombEffect();
    AddBreakEffect(BeShootPos(), 1);
}

void Electric::OnBreak() {
    if (breakType == BreakType::Mild) return;
    breakType = BreakType::Mild;
    AddFireEffect();
    if (auto record = BuildingRecord()) record->machineState = MachineState::Mild;
}

void Electric::OnBuildDestroy() {
    if (breakType == BreakType::Badly) return;
    breakType = BreakType::Badly;
    HideCanvas();
    // A building destroyed before it ever burned has an empty fire slot, and the push then does
    // nothing.
    PushFireEffect();
    AddElectricEffect();
    if (auto record = BuildingRecord()) record->machineState = MachineState::Badly;
    if (auto* b = GetComponent<EnergyBuild>()) b->CreateBreakObj();
}

void Electric::OnMaintainOver() {
    if (breakType == BreakType::Full) return;
    breakType = BreakType::Full;
    if (auto i = Info()) i->blood = i->totalBlood;
    // Repair can follow either degree of damage, so both effects are returned, whichever is
    // showing.
    PushFireEffect();
    PushElectricEffect();
    if (auto record = BuildingRecord()) record->machineState = MachineState::Free;
}

void Electric::OnNormal() { HideCanvas(); }

void Electric::OnLevelUp(int32_t level) {
    if (auto i = Info()) TakeLevelRow(*i, level);
}

}  // namespace game
