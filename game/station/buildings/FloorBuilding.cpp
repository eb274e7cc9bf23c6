/*
 * Handles floor areas that swap a "before" model for an "after" model once built, and the big
 * farm, which on completion also opens the parts linked to it. Both models load asynchronously and
 * arrive hidden, so the big farm calls CreateBuildObj first and chooses what to show inside
 * WaitForModels. The state lives in constructInfo, where level -1 means unbuilt. Posting a job
 * takes its price on the first posting only, and the completion tap raises the level before the
 * models are replaced.
 */
#include "game/station/buildings/FloorBuilding.h"

#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/res/ResManager.h"
#include "game/guide/BaseGuideStep.h"
#include "game/operations/SDKControl.h"
#include "game/station/buildings/BuildingSteps.h"
#include "game/station/buildings/QueueBuilds.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(FloorBuilding);
ENGINE_REGISTER_CLASS(BigFarm);

namespace {
// Accepts an empty link, so callers need not check whether a model or pyramid exists.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

// ---- floor ----

void FloorBuilding::Start() {
    BaseBuilding::Start();
    BaseGuideStep* step = GetComponent<BaseGuideStep>();
    // The guide step is optional: without the component, or when its trigger does not hold, the
    // floor just starts.
    if (step && step->CheckTrigger()) StartGuideStepWhenFree(this, step);
}

// Replaces both models. The links are emptied at once, so nobody reaches the old copies while the
// new ones load, and a load that fails leaves its link empty.
void FloorBuilding::CreateBuildObj() {
    if (engine::GameObject* after = buildAfter.get()) engine::Object::Destroy(after);
    if (engine::GameObject* before = buildBefore.get()) engine::Object::Destroy(before);
    buildAfter = engine::Ref<engine::GameObject>();
    buildBefore = engine::Ref<engine::GameObject>();
    const std::string name = buildingInfo ? buildingInfo->prefabName : std::string();
    engine::Ref<FloorBuilding> self(this);
    // Builds one callback per model, with isAfter choosing the link it fills. It holds a weak
    // reference, as the floor may be destroyed before the answer comes.
    auto place = [self](bool isAfter) {
        return [self, isAfter](std::shared_ptr<engine::PrefabAsset> prefab) {
            FloorBuilding* floor = self.get();
            if (!floor || !prefab || !prefab->prefab) return;
            engine::GameObject* copy = engine::Instantiate(*prefab->prefab, floor->transform());
            copy->transform()->SetLocalPosition(glm::vec3(0));
            // Hidden on arrival, so the two models do not appear on top of each other before the
            // caller has picked one.
            copy->SetActive(false);
            (isAfter ? floor->buildAfter : floor->buildBefore) = engine::Ref<engine::GameObject>(copy);
        };
    };
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>("Prefabs/Scene/Build/Floor/BuildAfter_" + name + ".prefab",
                                                                place(true));
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        "Prefabs/Scene/Build/Floor/BuildBefore_" + name + ".prefab", place(false));
}

void FloorBuilding::ShowPyramid() {
    BaseBuilding::ShowPyramid();
    if (gameObject()->name().find("liangcang0") == std::string::npos) return;
    engine::Ref<FloorBuilding> self(this);
    // The pyramid may not exist yet when this runs, so showing it is put off until it does. The
    // wait also ends when the floor is destroyed, and the action then does nothing.
    MonoUtility::WaitUtil(this, [self] { return !self || self->pyramid.get() != nullptr; }, [self] {
        if (self) SetShown(self->pyramid, true);
    });
}

void FloorBuilding::OnByClick() { BaseBuilding::OnByClick(); }

void FloorBuilding::ShowCompleteBtn() {
    BaseBuilding::ShowCompleteBtn();
    SetColliderEnabled(false);
}

void FloorBuilding::SendTask(Row info) {
    // Both id and type must match, since the same id can occur under another type.
    if (!info || !buildingInfo || info->id != buildingInfo->id || info->type != buildingInfo->type) return;
    // A job posted again by the restore was paid when it was first posted.
    if (constructInfo->progressRate <= 0 && !IsRestoring() && !buildingInfo->expendBuildInfo.empty())
        GameMgr::Instance()->ReduceGoodsCount(buildingInfo->expendBuildInfo[0].expendGoods);
    BaseBuilding::SendTask(info);
}

// Reacts only to the BuildEnergy building with id 0, whose level unlocks this floor. With a
// technologyLevel of 3, level 2 does nothing, while level 3 and each later one show the part.
void FloorBuilding::OnBuildLevelUp(Record info) {
    if (!info || info->id != 0 || info->type != BuildType::BuildEnergy) return;
    if (!buildingInfo || buildingInfo->expendBuildInfo.empty()) return;
    if (info->level >= buildingInfo->expendBuildInfo[0].technologyLevel) ShowCurrentBuildPart();
}

// ---- big farm ----

void BigFarm::MachineInit() {
    engine::Ref<BigFarm> self(this);
    // Holds the models back while the story or splash is on screen. The wait also ends if the farm
    // is destroyed, so it cannot run on for a dead object.
    MonoUtility::WaitUtil(this, [self] { return !self || !StoryOrSplashShown(); }, [self] {
        if (self) self->CreatePart();
    });
}

void BigFarm::CreatePart() {
    CreateBuildObj();
    WaitForModels(this, [this] {
        const bool unbuilt = constructInfo->level == -1;
        SetShown(buildBefore, unbuilt);
        SetShown(buildAfter, !unbuilt);
    });
}

BaseQueueBuild* BigFarm::GetQueueBuild() { return GetComponent<BigFarmQueueBuild>(); }

// Runs in two stages: the record is marked built at once, taking a first build from level -1 to 0,
// and everything visible waits for the new models.
void BigFarm::OnCompleteTap() {
    ConstructInfo& info = *constructInfo;
    RecycleHeader(buildHeaderBtn);
    info.isComplete = true;
    info.level += 1;
    info.progressRate = 0;
    CreateBuildObj();
    WaitForModels(this, [this] {
        SetShown(buildAfter, true);
        SetShown(buildBefore, false);
        ActivePart();
        PlayFireworksEffect();
        ConstructInfo& record = *constructInfo;
        // The level-up message and the completion event go out before machineState, isSendTask and
        // machineProgress are reset below, so their receivers still see the values of the finished
        // job.
        gameObject()->SendMessage("OnLevelUp", record.level);
        EventManager::Instance()->TriggerEvent("EventBuildComplete", buildingInfo);
        record.machineState = MachineState::Free;
        buildHeaderBtn = engine::Ref<BaseHeaderBtn>();
        record.isSendTask = false;
        record.machineProgress = 0;
        StartCoroutine(WaitShowCrop());
        // Only ids 1001 to 1003 have a report text; for another id the pointer stays null and
        // nothing is sent.
        const char* text = nullptr;
        if (record.id == 1001) text = "点击完成农场区域维修";
        else if (record.id == 1002) text = "点击完成食物存储舱区域维修";
        else if (record.id == 1003) text = "点击完成休息区维修";
        if (text) SDKControl::Instance()->DoStatisticsEvent("user_action", text);
    });
}

// Opens what this farm unlocks. Either link may be missing and is then skipped, and a linked
// object that is not a building is activated without a pyramid.
void BigFarm::ActivePart() {
    for (const auto* link : {&unLockPart, &unLockFloor}) {
        engine::GameObject* go = link->get();
        if (!go) continue;
        go->SetActive(true);
        if (auto* b = go->GetComponent<BaseBuilding>()) SetShown(b->pyramid, true);
    }
}

// Takes the farm back to its unbuilt record and closes the linked parts again. It needs both links
// and changes nothing if one is missing.
void BigFarm::BackToStep() {
    if (!unLockPart || !unLockFloor) return;
    if (UIManager::Instance()->IsShowLayer<MainLayer>()) UIManager::Instance()->HideLayer<MainLayer>();
    constructInfo->level = -1;
    constructInfo->isComplete = false;
    constructInfo->progressRate = 0;
    SetShown(unLockPart, false);
    SetShown(unLockFloor, false);
    if (auto* b = unLockPart->GetComponent<BaseBuilding>()) SetShown(b->pyramid, false);
}

engine::Routine BigFarm::WaitShowCrop() { co_yield engine::WaitForSeconds(1); }

void BigFarm::VisitFields(engine::Visitor& v) {
    // The base fields are visited first, then the two links that ActivePart and BackToStep depend
    // on.
    EnergyBuild::VisitFields(v);
    v("unLockPart", unLockPart);
    v("unLockFloor", unLockFloor);
}

}  // namespace game
