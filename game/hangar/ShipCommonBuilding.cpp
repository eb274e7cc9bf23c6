/*
 * Runs one ship upgrade from payment to the level-up dialog, and reveals or hides the blueprint
 * parts that go with ship-type buildings. SendTask pays and posts the job, OnBuildStart swaps the
 * finished model for the construction one, ShowCompleteBtn offers the completion header, and its
 * tap raises the level and reloads both models before the rewards go out. Model loads answer
 * through callbacks, so two serial counters decide which answer still counts. The blueprint side
 * listens for the same build-complete event that the upgrade routine triggers.
 */
#include "game/hangar/ShipCommonBuilding.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/PoolManager.h"
#include "game/core/res/ResManager.h"
#include "game/hangar/ShipDlgs.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"

namespace game {

// The strings are the names under which the registry exposes these methods, so renaming a method
// must not silently change its string.
ENGINE_REGISTER(ShipCommonBuilding) { r.Method("OnSetConstructInfo", &ShipCommonBuilding::OnSetConstructInfo); }
ENGINE_REGISTER_CLASS(ShipBuilding);
ENGINE_REGISTER_CLASS(BlueShipPartMgr);
ENGINE_REGISTER(BlueShipPart) {
    r.Method("OnMouseDown", &BlueShipPart::OnMouseDown);
    r.Method("OnMouseUp", &BlueShipPart::OnMouseUp);
}

// With ten levels to a stage, level 23 gives stage 2 and "Prefabs/Scene/Ship/BuildAfter_2.prefab"
// for the kind "BuildAfter". A negative level, as before the first build, counts as 0.
std::string ShipCommonBuilding::ModelPath(const char* kind, int32_t level) {
    const int32_t stage = (level < 0 ? 0 : level) / BuildGlobal::shipStage;
    return std::string(ModelFolder) + kind + "_" + std::to_string(stage) + ".prefab";
}

void ShipCommonBuilding::Init() {
    BaseBuilding::Init();
    LoadDataBase();
}

void ShipCommonBuilding::LoadDataBase() {
    dataBase = ConfigManager::Instance().GetDatabase<ShipConfigDatabase>();
    if (dataBase) dataBase->Load();
}

// Loads the table on first need, so it also works before Init. The result is null without a table,
// without a building row, or past the last level; callers must test it.
std::shared_ptr<ShipConfigData> ShipCommonBuilding::GetShipConfigData(int32_t level) {
    if (!dataBase) LoadDataBase();
    if (!dataBase || !buildingInfo) return nullptr;
    const int32_t id = buildingInfo->id;
    return dataBase->GetConfigData([id, level](const ShipConfigData& r) { return r.id == id && r.level == level; });
}

// The ship group binds before the technology building, so the level-up
// marker is asked for again once the record is applied.
void ShipCommonBuilding::OnSetConstructInfo() { TechnologyLevelUp(); }

// Models

void ShipCommonBuilding::CreatBuildBefore(int32_t level, Action callBack) {
    // The old model goes at once, not when the new one arrives, so buildBefore stays null while
    // loading. CompleteWhenModelsExist relies on that to wait for the new model.
    if (buildBefore) engine::Object::DestroyImmediate(buildBefore.get());
    buildBefore = nullptr;
    const int32_t serial = ++beforeSerial;
    engine::Ref<ShipCommonBuilding> self(this);
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        ModelPath("BuildBefore", level), [self, serial, callBack](std::shared_ptr<engine::PrefabAsset> asset) {
            // A later request has raised beforeSerial, so an outdated answer ends here. callBack
            // is then not run, nor is it when the asset is missing.
            if (!self || serial != self->beforeSerial || !asset || !asset->prefab) return;
            engine::GameObject* go = engine::Instantiate(*asset->prefab, self->transform());
            if (!go) return;
            // The model arrives hidden; whoever asked for it decides when it is shown.
            go->SetActive(false);
            self->buildBefore = go;
            if (callBack) callBack();
        });
}

void ShipCommonBuilding::CreateBuildAfter(int32_t level) {
    if (buildAfter) engine::Object::DestroyImmediate(buildAfter.get());
    buildAfter = nullptr;
    // OnBuildStart also raises this counter without loading anything, which cancels a finished
    // model still on its way.
    const int32_t serial = ++afterSerial;
    engine::Ref<ShipCommonBuilding> self(this);
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        ModelPath("BuildAfter", level), [self, serial](std::shared_ptr<engine::PrefabAsset> asset) {
            if (!self || serial != self->afterSerial || !asset || !asset->prefab) return;
            engine::GameObject* go = engine::Instantiate(*asset->prefab, self->transform());
            if (!go) return;
            go->SetActive(false);
            self->buildAfter = go;
            // The stand point moves with the model, because headers and the experience event are
            // placed at GetStandPos.
            if (engine::Transform* at = go->transform()->Find("StandPos"))
                if (engine::Transform* stand = self->GetStandPos()) stand->SetPosition(at->position());
            if (auto* a = go->GetComponentInChildren<engine::Animator>(true)) self->animator = a;
            self->ResetCollider();
        });
}

// Moves the model's boxes onto the building's own object: the old boxes are removed first so that
// they don't pile up over model changes, then centre and size are copied and the source box is
// destroyed. Without a finished model the building is left with no box.
void ShipCommonBuilding::ResetCollider() {
    for (auto* own : gameObject()->GetComponents<engine::BoxCollider>()) engine::Object::DestroyImmediate(own);
    if (!buildAfter) return;
    for (auto* from : buildAfter->GetComponentsInChildren<engine::BoxCollider>(true)) {
        auto* box = gameObject()->AddComponent<engine::BoxCollider>();
        box->SetCenter(from->center());
        box->SetSize(from->size());
        engine::Object::DestroyImmediate(from);
    }
}

// Both models follow the current level, so a caller that changes the level must do it before this
// call.
void ShipCommonBuilding::CreateBuildObj() {
    CreatBuildBefore(constructInfo->level, nullptr);
    CreateBuildAfter(constructInfo->level);
}

// Jobs

void ShipCommonBuilding::SendTask(Row info) {
    if (!IsOwnRow(info)) return;
    auto next = GetShipConfigData(constructInfo->level + 1);
    // No row for the next level means there is nothing to build, and the method leaves before any
    // goods are taken or flags set.
    if (!next) return;
    ConstructInfo& c = *constructInfo;
    // A resumed upgrade (and one the restore posts again) was paid when first posted.
    if (c.progressRate <= 0 && !IsRestoring()) {
        GameMgr::Instance()->ReduceGoodsCount(next->expendGoods);
        RecycleHeader(levelUpHeader);
    }
    c.isSendTask = true;
    c.isComplete = false;
    // The whole time of the level: the worker resumes at the share done.
    c.progressTime = static_cast<float>(next->buildExpendTime);
    buildTask = NewBuildTask();
    PostTask();
}

// The base start is held back until the construction model exists, and does not run if that load
// fails or is replaced. The model is chosen by the level being built: going from level 9 to 10
// already shows stage 1.
void ShipCommonBuilding::OnBuildStart(Record info) {
    if (!IsOwnRecord(info)) return;
    if (buildAfter) engine::Object::DestroyImmediate(buildAfter.get());
    buildAfter = nullptr;
    ++afterSerial;
    engine::Ref<ShipCommonBuilding> self(this);
    CreatBuildBefore(constructInfo->level + 1, [self, info] {
        if (!self) return;
        if (self->buildBefore) self->buildBefore->SetActive(true);
        self->BaseBuilding::OnBuildStart(info);
    });
}

void ShipCommonBuilding::ShowCompleteBtn() {
    // The layer is shown first so that GetLayer has one to return.
    UIManager::Instance()->ShowLayer<HeaderDlg>();
    HeaderDlg* headers = UIManager::Instance()->GetLayer<HeaderDlg>();
    if (!headers) return;
    engine::Ref<ShipCommonBuilding> self(this);
    buildHeaderBtn = headers->ShowClickStateHeader(HeaderState::LevelUpComplete, GetStandPos(), Action([self] {
        if (self) self->OnCompleteTap();
    }));
}

// Raises the level at the tap, then leaves rewards and reports to a routine that waits for the
// models. CreateBuildObj has to come after the level change, since it reads the level, and before
// the routine starts, since it clears the two references the routine waits on.
void ShipCommonBuilding::OnCompleteTap() {
    RecycleHeader(buildHeaderBtn);
    ConstructInfo& c = *constructInfo;
    c.isComplete = true;
    c.level += 1;
    // Both texts name the level reached; the second takes the remainder by
    // the stage length, as the reports have always read.
    GameMgr* mgr = GameMgr::Instance();
    mgr->DoUserBehaviourStatistics("飞船1升至" + std::to_string(c.level + 1) + "级");
    mgr->DoUserBehaviourStatistics("飞船1升至" + std::to_string((c.level + 1) % BuildGlobal::shipStage) + "阶");
    c.progressRate = 0;
    CreateBuildObj();
    StartCoroutine(CompleteWhenModelsExist());
}

// The routine stops with the building, so `this` stays valid in it.
engine::Routine ShipCommonBuilding::CompleteWhenModelsExist() {
    // Nothing below runs until both loads have succeeded; isSendTask stays set for that time.
    co_yield engine::WaitUntil([this] { return buildBefore && buildAfter; });
    ConstructInfo& c = *constructInfo;
    ShowBuildPart();
    PlayFireworksEffect();
    GameMgr* mgr = GameMgr::Instance();
    mgr->DoBuildStatistics(*buildingInfo, c, StatisticsEnum::LevelUpComplete);
    // Level 0 is the first one reached, coming from -1, so the guide step is reported for that
    // upgrade alone.
    if (c.level == 0) mgr->DoGuideStatistics("点击完成Lv1飞船升级");
    // The dialog unpacks this value as int32_t; another integer type would fail its cast and leave
    // the stage and text unset.
    UIManager::Instance()->ShowLayer<ShipLevelUpDlg>(c.level);
    AddExp();
    // BlueShipPartMgr receives this event too, but acts on it only when the row is of the ship
    // type.
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildComplete, buildingInfo);
    buildHeaderBtn = nullptr;
    c.isSendTask = false;
}

engine::Routine ShipCommonBuilding::MagnifyBuildAfter() { return MagnifyBuildAfterWith(LevelUp3Pool, levelUpPre3); }

// Looks up the level as it stands, so it belongs after the increase in OnCompleteTap. GetExp, by
// contrast, reads the level still to be built.
void ShipCommonBuilding::AddExp() {
    auto row = GetShipConfigData(constructInfo->level);
    if (!row) return;
    EventManager::Instance()->TriggerEvent("AddWorldExp", GetStandPos(), row->experience, true);
}

// Tells whether the world's technology level allows the next ship level. From level 48 the next is
// 49 and may pass; from 49 it is 50, above kTopLevel, and fails. From -1 the first row is tested.
bool ShipCommonBuilding::LevelAchieved() {
    const int32_t n = constructInfo->level + 1;
    if (n > kTopLevel || n < 0) return false;
    if (!dataBase) LoadDataBase();
    // By position: the table lists the ship's levels in order.
    if (!dataBase) return false;
    const auto& rows = dataBase->GetAllDataList();
    if (n >= static_cast<int32_t>(rows.size())) return false;
    return BuildGlobal::technologyLevel >= rows[static_cast<size_t>(n)]->technologyLevel;
}

int32_t ShipCommonBuilding::GetExp() {
    auto next = GetShipConfigData(constructInfo->level + 1);
    return next ? next->experience : 0;
}

// OnBuildStart has destroyed the finished model and loaded the construction model of the next
// level. As the level was not raised, reloading both brings back the right stage.
void ShipCommonBuilding::OnCancelBuild() {
    BaseBuilding::OnCancelBuild();
    CreateBuildObj();
    StartCoroutine(ShowAfterWhenLoaded());
}

// Models load hidden, so after a cancel the finished one must be switched on here once it exists.
engine::Routine ShipCommonBuilding::ShowAfterWhenLoaded() {
    co_yield engine::WaitUntil([this] { return static_cast<bool>(buildAfter); });
    buildAfter->SetActive(true);
}

// Ship-building parts

void ShipBuilding::SendTask(Row info) {
    if (!IsOwnRow(info)) return;
    // Goods are taken only for a fresh job: one with progress, or one posted again by a restore,
    // skips the charge. Only the first cost entry is used, and an empty list costs nothing.
    if (constructInfo->progressRate <= 0 && !IsRestoring() && !buildingInfo->expendBuildInfo.empty())
        GameMgr::Instance()->ReduceGoodsCount(buildingInfo->expendBuildInfo.front().expendGoods);
    BaseBuilding::SendTask(info);
}

// Reveals this part once all the buildings listed in its unlock ids are complete. An empty list
// passes at once, while a part already complete or under way is left alone.
void ShipBuilding::OnShowNextBuildPart(Row info) {
    if (!buildingInfo || !info || constructInfo->isComplete || constructInfo->progressRate > 0) return;
    if (info->type != buildingInfo->type) return;
    auto* data = BuildData::Instance();
    for (int32_t id : buildingInfo->unlock)
        if (!data->PartsIsComplete(static_cast<BuildType>(buildingInfo->type), id)) return;
    ShowCurrentBuildPart();
}

// Blueprint pieces

void BlueShipPartMgr::Awake() {
    // A piece's position in this list is the building id that hides it, so child order matters.
    // Children without a direct "BuildBefore" take no position: if the second child lacks one, the
    // third becomes index 1.
    shipPartList.clear();
    for (auto* child : transform()->Children()) {
        engine::Transform* before = child->Find("BuildBefore");
        if (!before || before->parent() != child) continue;
        shipPartList.emplace_back(before->gameObject()->AddComponent<BlueShipPart>());
    }
    EventManager::Instance()->AddEvent(BuildingEvent::EventBuildComplete, this, &BlueShipPartMgr::OnBuildComplete);
}

// Buildings finished earlier will send no event now, so their pieces are hidden from the saved
// records. The list must already be filled, which Awake has done.
void BlueShipPartMgr::Start() {
    for (const auto& info : BuildData::Instance()->GetCompleteConstructInfoList(BuildType::BuildShip))
        HidePart(info->id);
}

void BlueShipPartMgr::OnDestroy() {
    // Must mirror the registration in Awake, or the event manager would keep a handler for a
    // destroyed object.
    EventManager::Instance()->DelEvent(BuildingEvent::EventBuildComplete, this, &BlueShipPartMgr::OnBuildComplete);
}

void BlueShipPartMgr::OnBuildComplete(BaseBuilding::Row row) {
    if (row && row->type == static_cast<int32_t>(BuildType::BuildShip)) HidePart(row->id);
}

void BlueShipPartMgr::HidePart(int32_t index) {
    // The id comes from configuration or records and may have no piece; such ids are ignored.
    if (index < 0 || index >= static_cast<int32_t>(shipPartList.size())) return;
    if (BlueShipPart* part = shipPartList[static_cast<size_t>(index)].get()) part->Hide();
}

void BlueShipPart::Awake() {
    if (!gameObject()->GetComponent<engine::MeshCollider>()) gameObject()->AddComponent<engine::MeshCollider>();
    gameObject()->SetLayer(engine::LayerMask::NameToLayer("Default"));
}

void BlueShipPart::OnMouseDown() { lastMousePos = engine::Input::mousePosition(); }

// A release over the interface, in photo mode, or after a drag from the press point does nothing.
// Otherwise the tap goes to the ship building currently due, whichever piece was hit.
void BlueShipPart::OnMouseUp() {
    if (GameMgr::Instance()->IsMouseOverUIObject() || UIGlobal::isPhotograph) return;
    if (!CameraManager::IsTap(lastMousePos, engine::Input::mousePosition())) return;
    auto info = BuildData::Instance()->GetCurNeedBuildConstructInfo(BuildType::BuildShip);
    if (!info || !BuildManager::HasInstance()) return;
    if (BaseBuilding* b = BuildManager::Instance()->GetBuilding(info->type, info->id)) b->OnByClick();
}

void BlueShipPart::Hide() { gameObject()->SetActive(false); }

}  // namespace game
