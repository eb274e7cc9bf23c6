/*
 * Carries a machine through payment, building, completion and breakdown, with its models loaded
 * per level. TaskInfo pays for and posts a job; the completion tap then raises the level and
 * requests a new pair of models. Whatever depends on the models waits until both buildBefore and
 * buildAfter are set. All model requests share loadSerial, so an answer that arrives after a newer
 * request is dropped. The record in constructInfo holds the job flags, the progress and the
 * machine state that these steps pass along.
 */
#include "game/station/buildings/EnergyBuild.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/res/ResManager.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/station/buildings/BuildingSteps.h"

namespace game {

ENGINE_REGISTER_CLASS(EnergyBuild);

// An unbuilt machine shares the models of level 0: prefab "X", kind "BuildBefore" and level -1
// give a path ending in X/BuildBefore_0.prefab.
std::string EnergyBuild::ModelPath(const std::string& prefabName, const std::string& kind, int32_t level) {
    return std::string(ModelFolder) + prefabName + "/" + kind + "_" + std::to_string(level < 0 ? 0 : level) +
           ".prefab";
}

void EnergyBuild::CreateBuildObj() {
    if (!buildingInfo || buildingInfo->prefabName.empty()) return;
    if (buildAfter) engine::Object::Destroy(buildAfter.get());
    if (buildBefore) engine::Object::Destroy(buildBefore.get());
    // Clearing both references makes the waits for models hold out for the new pair instead of
    // passing on the old one.
    buildAfter = nullptr;
    buildBefore = nullptr;
    // Has to run before loadSerial is copied below, because it increments the counter. Both loads
    // then carry the same serial; copied earlier, the second answer would be thrown away.
    CreateObj("BuildAfter");
    engine::Ref<EnergyBuild> self(this);
    const int32_t serial = loadSerial;
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        ModelPath(buildingInfo->prefabName, "BuildBefore", constructInfo->level),
        [self, serial](std::shared_ptr<engine::PrefabAsset> asset) {
            if (!self || serial != self->loadSerial || !asset || !asset->prefab) return;
            engine::GameObject* go = engine::Instantiate(*asset->prefab, self->transform());
            if (!go) return;
            self->buildBefore = go;
            go->SetActive(false);
        });
}

// Replaces the buildAfter slot, which holds either the finished model or the broken one. The old
// model goes immediately and the new one arrives through the callback.
void EnergyBuild::CreateObj(const std::string& tempName) {
    if (buildAfter) engine::Object::DestroyImmediate(buildAfter.get());
    buildAfter = nullptr;
    const int32_t serial = ++loadSerial;
    const std::string path = ModelPath(buildingInfo->prefabName, tempName, constructInfo->level);
    engine::Ref<EnergyBuild> self(this);
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        path, [self, serial, path, tempName](std::shared_ptr<engine::PrefabAsset> asset) {
            // The building may be destroyed or may have asked for another model while this one
            // loaded; either way the answer is ignored.
            if (!self || serial != self->loadSerial) return;
            engine::Log::Info("path:" + path + "," + (asset ? asset->name : std::string("null")));
            if (!asset || !asset->prefab) return;
            engine::GameObject* go = engine::Instantiate(*asset->prefab, self->transform());
            if (!go) return;
            self->buildAfter = go;
            // A broken model is visible straight away, while a finished one stays hidden until the
            // build part is shown.
            go->SetActive(tempName == "Break");
            if (self->standPos)
                if (engine::Transform* at = go->transform()->Find("StandPos"))
                    self->standPos->SetPosition(at->position());
            if (auto* a = go->GetComponentInChildren<engine::Animator>(true)) self->animator = a;
            self->AnewSetCollider();
        });
}

// Copies the model's mesh onto the building object itself, so the collider sits on the object that
// handles taps. The mesh is looked for on the model's root first, then among its children, and
// none found gives an empty shape.
void EnergyBuild::AnewSetCollider() {
    if (!buildAfter) return;
    engine::MeshFilter* from = buildAfter->GetComponent<engine::MeshFilter>();
    if (!from) from = buildAfter->GetComponentInChildren<engine::MeshFilter>(true);
    engine::MeshFilter* own = gameObject()->GetComponent<engine::MeshFilter>();
    if (!own) own = gameObject()->AddComponent<engine::MeshFilter>();
    own->SetSharedMesh(from ? from->sharedMesh() : nullptr);
    // Removed immediately so that the old collider and the one added next do not exist side by
    // side.
    if (auto* old = gameObject()->GetComponent<engine::MeshCollider>()) engine::Object::DestroyImmediate(old);
    auto* collider = gameObject()->AddComponent<engine::MeshCollider>();
    collider->SetSharedMesh(own->sharedMesh());
    collider->SetConvex(true);
}

// Searches for the entry by its level value, not by position in the list: an unbuilt machine at -1
// looks for level 0. If several entries carry the same level, the last one is returned.
const ExpendBuildInfo* EnergyBuild::NextEntry() const {
    if (!buildingInfo) return nullptr;
    const ExpendBuildInfo* found = nullptr;
    for (const auto& e : buildingInfo->expendBuildInfo)
        if (e.level == constructInfo->level + 1) found = &e;
    return found;
}

void EnergyBuild::SendTask(Row info) {
    if (!IsOwnRow(info)) return;
    ReadXlsx();
    const ExpendBuildInfo* next = NextEntry();
    if (!next) return;
    TaskInfo(next->expendTime, next->expendGoods);
}

// False at the last level, where no next entry exists. Reaching the gate exactly is enough:
// technology level 2 opens an entry that asks for 2.
bool EnergyBuild::LevelAchieved() {
    const ExpendBuildInfo* next = NextEntry();
    return next && BuildGlobal::technologyLevel >= next->technologyLevel;
}

void EnergyBuild::TaskInfo(float tempTime, const std::vector<GoodsInfo>& goodsInfos) {
    // A job posted again by the restore was paid when it was first posted.
    if (constructInfo->progressRate <= 0 && !IsRestoring()) GameMgr::Instance()->ReduceGoodsCount(goodsInfos);
    buildTask = NewBuildTask();
    HideAllHeader();
    // The whole time of the level: the worker resumes at the share done.
    constructInfo->progressTime = tempTime;
    PostTask();
    constructInfo->isSendTask = true;
    constructInfo->isComplete = false;
}

void EnergyBuild::OnCompleteTap() {
    RecycleHeader(buildHeaderBtn);
    constructInfo->isComplete = true;
    // The level must rise before CreateBuildObj, since the model paths are built from it.
    constructInfo->level += 1;
    constructInfo->progressRate = 0;
    CreateBuildObj();
    StartCoroutine(CompleteAfterModels());
}

engine::Routine EnergyBuild::CompleteAfterModels() {
    // Nothing below may run earlier: the reveal and the collider need the new models. If one of
    // the loads fails, the routine keeps waiting here.
    co_yield engine::WaitUntil([this] { return buildBefore && buildAfter; });
    ShowBuildPart();
    AnewSetCollider();
    PlayFireworksEffect();
    // Announces the new level first, so a technology building has published it before the next
    // level-up offer is worked out.
    CheckIsTechnology();
    TechnologyLevelUp();
    // The zero is a placeholder: machines such as the granary override AddExp and take the amount
    // from their own level.
    AddExp(nullptr, 0);
    AddCount();
    SendMessage("OnLevelUp", constructInfo->level);
    ShowBuildInfoDlg(nullptr);
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildComplete, buildingInfo);
    constructInfo->machineState = MachineState::Free;
    buildHeaderBtn = nullptr;
    // Cleared after the reveal, so the machine still counts as having a job while its models load.
    constructInfo->isSendTask = false;
    constructInfo->machineProgress = 0;
    RecyclePyramid();
    GameMgr::Instance()->DoBuildStatistics(*buildingInfo, *constructInfo, StatisticsEnum::LevelUpComplete);
}

// Differs from CompleteAfterModels in what it leaves open: it does not itself reset machineState,
// isSendTask or the pyramid, so a caller that needs those must do it in the passed function.
void EnergyBuild::CompleteJob(std::function<void(bool isRepair)> rest) {
    RecycleHeader(buildHeaderBtn);
    ConstructInfo& info = *constructInfo;
    // Read now and captured by value, because the state may have changed by the time the models
    // are ready.
    const bool isRepair = info.machineState == MachineState::Badly;
    info.isComplete = true;
    // A repair reloads the models of the same level: a Badly machine at level 2 stays at 2, any
    // other state goes to 3.
    if (!isRepair) info.level += 1;
    info.progressRate = 0;
    CreateBuildObj();
    WaitForModels(this, [this, isRepair, rest] {
        ShowBuildPart();
        AnewSetCollider();
        PlayFireworksEffect();
        CheckIsTechnology();
        TechnologyLevelUp();
        if (rest) rest(isRepair);
    });
}

void EnergyBuild::CheckIsTechnology() {
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildLevelUp, constructInfo);
}

void EnergyBuild::OnShowNextBuildPart(Row info) {
    if (!info || info->type != static_cast<int32_t>(BuildType::BuildFloor) || !buildingInfo) return;
    // An empty list (or an empty cell) unlocks at the first floor reveal.
    auto* data = BuildData::Instance();
    // Every listed floor must be complete. With floors 3 and 5 listed, finishing 3 alone returns
    // here and finishing 5 later reveals the machine.
    for (int32_t floorId : buildingInfo->unlock)
        if (!data->PartsIsComplete(BuildType::BuildFloor, floorId)) return;
    ShowCurrentBuildPart();
}

void EnergyBuild::OnBuildPanelClose(Row info) {
    // An unbuilt machine (-1) has no level to upgrade from, so closing its panel renews no offer.
    if (IsOwnRow(info) && constructInfo->level != -1) TechnologyLevelUp();
}

// Full and Mild just change the state and keep the model. Badly also swaps in the broken model,
// and it is the state that CompleteJob reads as a repair.
void EnergyBuild::BreakMachine(BreakType breakType) {
    switch (breakType) {
        case BreakType::Full: constructInfo->machineState = MachineState::Free; break;
        case BreakType::Mild: constructInfo->machineState = MachineState::Mild; break;
        case BreakType::Badly:
            constructInfo->machineState = MachineState::Badly;
            CreateBreakObj();
            break;
    }
}

void EnergyBuild::CreateBreakObj() {
    if (!buildingInfo || buildingInfo->prefabName.empty()) return;
    CreateObj("Break");
    StartCoroutine(ShowWhenLoaded());
}

// The routine stops with the building, so `this` stays valid in it.
engine::Routine EnergyBuild::ShowWhenLoaded() {
    // CreateObj cleared buildAfter when it asked for the broken model, so this waits for the load
    // to fill it again.
    co_yield engine::WaitUntil([this] { return static_cast<bool>(buildAfter); });
    buildAfter->SetActive(true);
}

}  // namespace game
