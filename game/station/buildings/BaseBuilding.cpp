/*
 * Drives a building from its saved record through one job after another. Binding takes the config
 * row first and the record second; once both models exist, the record decides which one shows and
 * whether a job is posted again. SendTask marks the record and posts a job, OnUpdateConstruct
 * takes in the progress, and at 1 a completion header goes up whose tap raises the level and
 * clears the progress. Build events carry a row or a record, which the handlers here compare with
 * the building's own before they act.
 */
#include "game/station/buildings/BaseBuilding.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Renderer.h"
#include "engine/mesh/Shader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/res/ResManager.h"
#include "game/guide/GuideDlg.h"
#include "game/station/BuildData.h"
#include "game/station/buildings/BuildGlobal.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/station/roles/RoleEventKey.h"
#include "game/station/ui/BuildInfoDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(BaseBuilding) {
    r.Method("OnPlayPartFlash", &BaseBuilding::OnPlayPartFlash);
    r.Method("OnMouseDown", &BaseBuilding::OnMouseDown);
    r.Method("OnMouseUp", &BaseBuilding::OnMouseUp);
}

namespace {

// Shows the layer before asking for it, so a header can go up even if the layer was not open yet.
// Callers skip their header when this returns null.
HeaderDlg* Headers() {
    UIManager::Instance()->ShowLayer<HeaderDlg>();
    HeaderDlg* dlg = UIManager::Instance()->GetLayer<HeaderDlg>();
    if (!dlg) engine::Log::Error("BaseBuilding: there is no header layer");
    return dlg;
}

void ShowIf(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

int32_t BaseBuilding::sThreshold() {
    static const int32_t id = engine::Shader::PropertyToID("_DisVal");
    return id;
}

int32_t BaseBuilding::sAlbedoColor() {
    static const int32_t id = engine::Shader::PropertyToID("_Color");
    return id;
}

void BaseBuilding::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("buildBefore", buildBefore);
    v("buildAfter", buildAfter);
    v("standPos", standPos);
    v("headPos", headPos);
}

// Binding

void BaseBuilding::SetBuildingInfo(Row info) {
    if (buildAfter) {
        ShowIf(buildBefore, false);
        ShowIf(buildAfter, false);
    }
    if (!standPos) standPos = GetStandPos();
    if (standPos) standPos->gameObject()->SetActive(true);
    buildingInfo = std::move(info);
    Init();
}

void BaseBuilding::Init() {
    standPos = transform()->Find("StandPos");
    fireworksEffectPrefab = engine::Resources::Load<engine::PrefabAsset>(FireworksPath);
    // The callbacks test this Ref before storing, so a template that arrives after the building is
    // gone is dropped.
    engine::Ref<BaseBuilding> self(this);
    auto* res = ResManager::Instance();
    res->GetAssetByName<engine::PrefabAsset>("Pyramid", [self](std::shared_ptr<engine::PrefabAsset> a) {
        if (self) self->pyramidPre = std::move(a);
    });
    // Off until RestoreState has read the record and decides whether the building takes taps.
    SetColliderEnabled(false);
    Subscribe();
    res->GetAssetByName<engine::PrefabAsset>("Level_up", [self](std::shared_ptr<engine::PrefabAsset> a) {
        if (self) self->levelUpPre = std::move(a);
    });
    res->GetAssetByName<engine::PrefabAsset>("Level_up2", [self](std::shared_ptr<engine::PrefabAsset> a) {
        if (self) self->levelUpPre2 = std::move(a);
    });
    res->GetAssetByName<engine::PrefabAsset>("Level_up3", [self](std::shared_ptr<engine::PrefabAsset> a) {
        if (self) self->levelUpPre3 = std::move(a);
    });
}

// The flag keeps a second Init from adding the handlers again. An event added here needs its
// matching DelEvent in Unsubscribe. The cast picks the overload of OnCancelBuild that takes a row.
void BaseBuilding::Subscribe() {
    if (subscribed) return;
    subscribed = true;
    auto* em = EventManager::Instance();
    em->AddEvent(BuildingEvent::EventBuildStart, this, &BaseBuilding::SendTask);
    em->AddEvent(BuildingEvent::EventBuildStartWork, this, &BaseBuilding::OnBuildStart);
    em->AddEvent(BuildingEvent::EventNextBuildPart, this, &BaseBuilding::OnShowNextBuildPart);
    em->AddEvent(BuildingEvent::EventBuildLevelUp, this, &BaseBuilding::OnBuildLevelUp);
    em->AddEvent(BuildingEvent::EventTechnologyLevelUp, this, &BaseBuilding::TechnologyLevelUp);
    em->AddEvent(BuildingEvent::EventBuildPanelClose, this, &BaseBuilding::OnBuildPanelClose);
    em->AddEvent(BuildingEvent::EventCancelBuild, this,
                 static_cast<void (BaseBuilding::*)(Row)>(&BaseBuilding::OnCancelBuild));
}

void BaseBuilding::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    auto* em = EventManager::Instance();
    em->DelEvent(BuildingEvent::EventBuildStart, this, &BaseBuilding::SendTask);
    em->DelEvent(BuildingEvent::EventBuildStartWork, this, &BaseBuilding::OnBuildStart);
    em->DelEvent(BuildingEvent::EventNextBuildPart, this, &BaseBuilding::OnShowNextBuildPart);
    em->DelEvent(BuildingEvent::EventBuildLevelUp, this, &BaseBuilding::OnBuildLevelUp);
    em->DelEvent(BuildingEvent::EventTechnologyLevelUp, this, &BaseBuilding::TechnologyLevelUp);
    em->DelEvent(BuildingEvent::EventBuildPanelClose, this, &BaseBuilding::OnBuildPanelClose);
    em->DelEvent(BuildingEvent::EventCancelBuild, this,
                 static_cast<void (BaseBuilding::*)(Row)>(&BaseBuilding::OnCancelBuild));
}

// Unsubscribe is private, so an override has to call this method to take the handlers off.
void BaseBuilding::OnDestroy() { Unsubscribe(); }

void BaseBuilding::SetConstructInfo(Record info) {
    if (!info) return;
    constructInfo = std::move(info);
    // The level of the energy building with id 0 doubles as the global technology level.
    if (constructInfo->type == BuildType::BuildEnergy && constructInfo->id == 0)
        BuildGlobal::technologyLevel = constructInfo->level;
    MachineInit();
    CropInit();
    if (constructInfo->id >= kAreaIdStart) {
        // Areas skip the model loading and the restore below. Their finished model appears from
        // level 2 on: level 1 still shows buildBefore, level 2 shows buildAfter.
        const bool built = constructInfo->level >= 2;
        ShowIf(buildAfter, built);
        ShowIf(buildBefore, !built);
        return;
    }
    CreateBuildObj();
    engine::Ref<BaseBuilding> self(this);
    // The models may arrive after CreateBuildObj returns, so the restore waits until both exist.
    // The wait also ends when the building is gone, and then nothing is restored.
    MonoUtility::WaitUtil(
        this, [self] { return !self || (self->buildBefore && self->buildAfter); },
        [self] {
            if (!self) return;
            self->RestoreState();
            self->SendMessage("OnSetConstructInfo");
        });
}

void BaseBuilding::RestoreState() {
    ConstructInfo& c = *constructInfo;
    // Has to be cleared on each way out: an early return added below would leave later jobs
    // looking like restored ones that are already paid.
    isRestoring = true;
    if (c.isComplete && c.machineState != MachineState::Badly) {
        ShowIf(buildBefore, false);
        ShowIf(buildAfter, true);
        SetColliderEnabled(true);
        if (buildingInfo && buildingInfo->type == static_cast<int32_t>(BuildType::BuildFloor)) SetColliderEnabled(false);
    } else if (c.level != -1) {
        ShowIf(buildBefore, false);
        ShowIf(buildAfter, true);
        if (c.progressRate >= 1) {
            ShowCompleteBtn();
        } else if (c.machineState == MachineState::Badly) {
            // A broken machine's job is its repair, resumed at the share done;
            // without one it waits for its repair button.
            if (c.isSendTask) RepairTask();
            SetColliderEnabled(true);
        } else if (!c.isComplete && !c.isSendTask && c.progressRate <= 0) {
            // A cancelled upgrade: the building stands built at its level.
            c.isComplete = true;
            SetColliderEnabled(true);
            TechnologyLevelUp();
        } else {
            SendTask(buildingInfo);
            SetColliderEnabled(true);
        }
    } else if (c.progressRate >= 1) {
        ShowCompleteBtn();
        engine::Log::Info("没有点击完成按钮");
        ShowIf(buildBefore, true);
        ShowIf(buildAfter, false);
    } else if (c.progressRate > 0) {
        SendTask(buildingInfo);
        ShowIf(buildBefore, true);
        ShowIf(buildAfter, false);
    } else {
        ShowBlueprint();
        ShowPyramid();
        // A job that was sent but not begun has no progress, so only this flag tells that it must
        // go out again.
        if (c.isSendTask) SendTask(buildingInfo);
    }
    isRestoring = false;
}

engine::Transform* BaseBuilding::GetHeadPos() {
    if (!headPos) {
        engine::Transform* t = transform()->Find("StandPos");
        headPos = t ? t : transform();
    }
    return headPos.get();
}

engine::Transform* BaseBuilding::LevelUpHeaderPos() {
    engine::Transform* lifted = transform()->Find("LevelUpPos");
    return lifted ? lifted : transform();
}

engine::Transform* BaseBuilding::GetStandPos() {
    if (!standPos) {
        engine::Transform* t = transform()->Find("StandPos");
        standPos = t ? t : transform();
    }
    return standPos.get();
}

// MachineInit leaves out the Badly and Mild states; this adds them for a crop building at level 0
// or above. When both methods call TechnologyLevelUp, its check for an active header stops a
// second one.
void BaseBuilding::CropInit() {
    if (constructInfo->machineState != MachineState::Building && buildingInfo &&
        buildingInfo->type == static_cast<int32_t>(BuildType::BuildCrop) && constructInfo->level >= 0)
        TechnologyLevelUp();
}

void BaseBuilding::MachineInit() {
    const MachineState s = constructInfo->machineState;
    if (s != MachineState::Badly && s != MachineState::Mild && s != MachineState::Building && constructInfo->level >= 0)
        TechnologyLevelUp();
}

void BaseBuilding::Reset() {
    if (transform()->Find("StandPos")) return;
    engine::GameObject* go = engine::GameObject::Create("StandPos");
    go->transform()->SetParent(transform(), false);
}

// Type and id together name a building, so both have to match. A null row or a building without a
// row matches nothing.
bool BaseBuilding::IsOwnRow(const Row& row) const {
    return row && buildingInfo && row->id == buildingInfo->id && row->type == buildingInfo->type;
}

bool BaseBuilding::IsOwnRecord(const Record& info) const {
    return info && buildingInfo && static_cast<int32_t>(info->type) == buildingInfo->type &&
           info->id == buildingInfo->id;
}

engine::Collider* BaseBuilding::OwnCollider() const { return gameObject()->GetComponent<engine::Collider>(); }

void BaseBuilding::SetColliderEnabled(bool enabled) {
    if (engine::Collider* c = OwnCollider()) c->SetEnabled(enabled);
}

// Jobs

std::shared_ptr<SpacemanTask> BaseBuilding::NewBuildTask() {
    return std::make_shared<SpacemanTask>(this, TaskEnum::Build, PriorityEnum::Important, Action(), 1,
                                          transform()->position());
}

void BaseBuilding::PostTask() { EventManager::Instance()->TriggerEvent(RoleEventKey::SpacemanTask, buildTask); }

void BaseBuilding::SendTask(Row info) {
    if (!IsOwnRow(info)) return;
    buildTask = NewBuildTask();
    // The time comes from the entry of the level being built: level -1 takes the entry for level
    // 0, level 2 the one for level 3. Without a matching entry progressTime keeps its earlier
    // value.
    for (const auto& e : info->expendBuildInfo)
        if (e.level == constructInfo->level + 1) constructInfo->progressTime = e.expendTime;
    HideAllHeader();
    // Clearing isComplete is what lets OnUpdateConstruct offer the completion at 1. Both flags are
    // set before the post, so its handlers find them ready.
    constructInfo->isSendTask = true;
    constructInfo->isComplete = false;
    PostTask();
}

void BaseBuilding::RepairTask() {
    ReadXlsx();
    buildTask = NewBuildTask();
}

void BaseBuilding::SendRepairTask() {
    buildTask = NewBuildTask();
    constructInfo->progressTime = 3;
    constructInfo->isSendTask = true;
    constructInfo->isComplete = false;
    PostTask();
    MonoUtility::Invoke(
        this,
        [] {
            if (auto* guide = UIManager::Instance()->GetLayer<GuideDlg>()) guide->ClearAll();
        },
        3);
}

void BaseBuilding::OnBuildStart(Record info) {
    if (!IsOwnRecord(info)) return;
    ShowIf(pyramid, false);
    if (!buildBefore) return;
    // A blueprint without meshes leaves the work state as it is.
    if (buildBefore->GetComponentsInChildren<engine::MeshRenderer>(true).empty()) return;
    TintGreen();
    // A broken machine stays Badly during its repair, so that a restore takes the repair branch
    // and not the one for upgrades.
    if (constructInfo->machineState != MachineState::Badly) constructInfo->machineState = MachineState::Building;
}

void BaseBuilding::OnUpdateConstruct(float rate) {
    // Done at 1: the worker's last frame overshoots, and the store keeps 0 to 1.
    constructInfo->progressRate = std::min(rate, 1.0f);
    if (constructInfo->progressRate >= 1 && !constructInfo->isComplete) OnBuildComplete(constructInfo);
}

void BaseBuilding::OnBuildComplete(Record info) {
    // A header already up for this job is not shown twice.
    if (!info || !buildingInfo || info->id != buildingInfo->id || buildHeaderBtn) return;
    ShowCompleteBtn();
}

void BaseBuilding::ShowCompleteBtn() {
    HeaderDlg* headers = Headers();
    if (!headers) return;
    engine::Ref<BaseBuilding> self(this);
    // Level -1 is a first build; from level 0 on the job was an upgrade and gets the other header.
    // Holding the header in buildHeaderBtn is what stops OnBuildComplete from showing another.
    buildHeaderBtn = headers->ShowClickStateHeader(
        constructInfo->level == -1 ? HeaderState::CompleteBtn : HeaderState::LevelUpComplete, GetStandPos(),
        Action([self] {
            if (self) self->OnCompleteTap();
        }));
}

void BaseBuilding::OnCompleteTap() {
    // The header goes with its press: left up, a second press would raise the level again.
    RecycleHeader(buildHeaderBtn);
    ConstructInfo& c = *constructInfo;
    c.isComplete = true;
    // A first build goes from -1 to 0, an upgrade for example from 2 to 3. The level has to rise
    // before ShowBuildInfoDlg and the statistics, which take it from the record.
    c.level += 1;
    c.isSendTask = false;
    c.progressRate = 0;
    ShowBuildPart();
    PlayFireworksEffect();
    ShowBuildInfoDlg(nullptr);
    EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildComplete, buildingInfo);
    buildHeaderBtn = nullptr;
    c.machineState = MachineState::Free;
    c.machineProgress = 0;
    RecyclePyramid();
    GameMgr::Instance()->DoBuildStatistics(*buildingInfo, c, StatisticsEnum::LevelUpComplete);
}

// The table is read first because an override of LevelAchieved may depend on it. The base version
// answers false, so the marker appears only for a subclass that overrides it. Progress above 0
// also rules it out, and an active marker is not replaced.
void BaseBuilding::TechnologyLevelUp() {
    ReadXlsx();
    if (constructInfo->level == -1 || !LevelAchieved() || constructInfo->progressRate > 0) return;
    if (levelUpHeader && levelUpHeader->gameObject()->activeSelf()) return;
    HeaderDlg* headers = Headers();
    if (!headers) return;
    engine::Ref<BaseBuilding> self(this);
    levelUpHeader = headers->ShowClickStateHeader(HeaderState::LevelUp, LevelUpHeaderPos(), Action([self] {
        if (self) self->OnLevelUpHeaderTap();
    }));
}

void BaseBuilding::OnLevelUpHeaderTap() {
    engine::Log::Info("showBuildPanel " + buildingInfo->name);
    EventManager::Instance()->TriggerEvent("showBuildPanel", buildingInfo);
}

void BaseBuilding::OnCancelBuild(Row info) {
    if (!IsOwnRow(info)) return;
    // Progress has to fall to 0 first, or TechnologyLevelUp would return without showing the
    // marker.
    constructInfo->progressRate = 0;
    TechnologyLevelUp();
}

// A record that exists already for this type and id is left as it is. A new one goes into the
// shared list and is then bound as the same object, so what the building later changes is changed
// in the list too.
void BaseBuilding::ShowCurrentBuildPart() {
    if (!buildingInfo) return;
    auto* data = BuildData::Instance();
    const auto type = static_cast<BuildType>(buildingInfo->type);
    if (data->GetConstructInfoByTypeAndId(type, buildingInfo->id)) return;
    auto info = std::make_shared<ConstructInfo>();
    info->type = type;
    info->id = buildingInfo->id;
    data->constructInfos.push_back(info);
    SetConstructInfo(info);
}

// Taps

void BaseBuilding::OnMouseDown() { lastMosePos = engine::Input::mousePosition(); }

void BaseBuilding::OnMouseUp() {
    if (GameMgr::Instance()->IsMouseOverUIObject() || UIGlobal::isPhotograph) return;
    if (CameraManager::IsTap(lastMosePos, engine::Input::mousePosition())) OnByClick();
}

void BaseBuilding::OnByClick() {
    engine::Log::Info("showBuildPanel " + buildingInfo->name);
    EventManager::Instance()->TriggerEvent("showBuildPanel", buildingInfo);
    if (auto* guide = UIManager::Instance()->GetLayer<GuideDlg>())
        if (guide->isFinger && guide->targetTrans.get() == transform()) guide->HideFinger();
    auto* mgr = GameMgr::Instance();
    mgr->DoBuildStatistics(*buildingInfo, *constructInfo, StatisticsEnum::BuildClick);
    mgr->DoBuildStatistics(*buildingInfo, *constructInfo, StatisticsEnum::BuildGridShow);
    if (constructInfo->machineState == MachineState::Badly) {
        mgr->DoBattleStatistics(BattleStatisticsEnum::Battle6);
        mgr->DoBattleStatistics(BattleStatisticsEnum::Battle7);
    }
}

// Headers, experience, production

void BaseBuilding::RecycleHeader(engine::Ref<BaseHeaderBtn>& header) {
    if (BaseHeaderBtn* h = header.get()) h->RecycleSelf();
    header = nullptr;
}

// The completion header in buildHeaderBtn is left alone. The countdown only has its animation
// stopped, while the level-up marker goes back to the pool under its object's name and its field
// is cleared.
void BaseBuilding::HideAllHeader() {
    if (countDown) {
        if (auto* progress = countDown->GetComponent<StateProgress>()) progress->KillAni();
    }
    if (collectBtn) {
        collectBtn->RecycleSelf();
        collectBtn = nullptr;
    }
    if (levelUpHeader) {
        engine::GameObject* go = levelUpHeader->gameObject();
        PoolManager::Instance()->PushItem(go->name(), go);
        levelUpHeader = nullptr;
    }
}

void BaseBuilding::FinishAtOnce() {
    if (countDown) {
        // Uses GetLayer, not ShowLayer, so this does not open the header layer just to hand a
        // header back. The state is parsed from the object's name, and a name that is no state
        // counts as CountDown.
        if (HeaderDlg* headers = UIManager::Instance()->GetLayer<HeaderDlg>()) {
            auto state = ParseHeaderState(countDown->name());
            headers->PushRoleStateHeader(state.value_or(HeaderState::CountDown), countDown.get());
        }
    }
    if (collectBtn && constructInfo->machineProgress >= 1) collectBtn->RecycleSelf();
}

void BaseBuilding::AddExp(engine::Transform* pos, int32_t exp) {
    const bool isNeed = AppData::Instance()->IsNeedShowBuildInfo(static_cast<MachineType>(buildingInfo->machineType),
                                                                 constructInfo->level);
    EventManager::Instance()->TriggerEvent("AddWorldExp", pos, exp, isNeed);
}

// When IsShowBuildInfo answers true, no dialog opens and callBack is not called, so no required
// step may hang on it.
void BaseBuilding::ShowBuildInfoDlg(Action callBack) {
    if (AppData::Instance()->IsShowBuildInfo(static_cast<MachineType>(buildingInfo->machineType),
                                             constructInfo->level))
        return;
    UIManager::Instance()->ShowLayer<BuildInfoDlg>(BuildInfoDlgParam{true, buildingInfo, std::move(callBack)});
}

// A production time of 100 at progress 0.4 has 60 left. After 30 away the progress becomes (100 -
// 60 + 30) / 100 = 0.7 and the result is true; after 80 away the machine is Free at progress 1 and
// the result is false. productionTime has to be above 0, as the progress is divided by it.
bool BaseBuilding::OutLineCompute(float productionTime) {
    // A clock set back since the exit counts as no time away, as the
    // architectures take it: a production does not run backwards.
    const double elapsed =
        std::max(0.0, (TimeManager::Instance()->CurNetTime() - AppData::Instance()->outLineTime).TotalSeconds());
    const double remaining = (1.0 - constructInfo->machineProgress) * productionTime;
    if (remaining - elapsed >= 0) {
        constructInfo->machineProgress = static_cast<float>((productionTime - remaining + elapsed) / productionTime);
        return true;
    }
    constructInfo->machineState = MachineState::Free;
    constructInfo->machineProgress = 1;
    return false;
}

void BaseBuilding::ConvertLayer(const std::string& layer) {
    const int32_t l = engine::LayerMask::NameToLayer(layer);
    std::vector<engine::Transform*> todo{transform()};
    // Walks the tree with its own stack. An inactive object is skipped together with everything
    // under it, so those objects keep their old layer.
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        if (!t->gameObject()->activeSelf()) continue;
        t->gameObject()->SetLayer(l);
        for (auto* ch : t->Children()) todo.push_back(ch);
    }
}

}  // namespace game
