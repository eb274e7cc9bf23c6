/*
 * Carries one building from binding to its next level: it shows the model for the level, takes
 * payment for a build, times it, catches up on time away and raises the level after the tap.
 * SetArchitectureData should come before SetArchitectureInfo, because unlocking and costs read the
 * config row. The saved info holds the state: level, isComplete, progressRate and isTimeEnd.
 * architectureTime is the running clock from which the progress is worked out. A build passes from
 * OnBuildStart through ResumeBuild and TimerTick to EndTiming, then waits until OnCompleteBtn
 * leads to CompleteAction.
 */
#include "game/architecture/ArchitectureGuide.h"
#include "game/architecture/BaseArchitecture.h"

#include <algorithm>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/architecture/ArchitectureChangeTip.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureUpLevelDlg.h"
#include "game/architecture/ArchitectureHeaders.h"
#include "game/architecture/BaseArchitectureGroup.h"
#include "game/architecture/DisposeArchitecturePrefab.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/core/App.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/MonoUtility.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/operations/AddVideoResManager.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void ArchitectureNotice(const std::string& text) { UIManager::Instance()->ShowLayer<NoticeDlg>(text); }



// Null when the main layer is absent, has no tip slot, or the slot lacks the component, so callers
// must check the result.
ArchitectureChangeTip* CornerTip() {
    auto* main = UIManager::Instance()->GetLayer<MainLayer>();
    engine::Transform* at = main ? main->architectureChangeTip.get() : nullptr;
    return at ? at->gameObject()->GetComponent<ArchitectureChangeTip>() : nullptr;
}

}  // namespace

// Returns null for a path that has no file or whose asset does not load. Callers treat that as a
// normal case, not as an error.
std::shared_ptr<engine::Prefab> BaseArchitecture::LoadPrefab(const std::string& path) {
    using Cache = std::unordered_map<std::string, std::shared_ptr<engine::Prefab>>;
    static Cache* cache = nullptr;
    if (!cache) {
        cache = new Cache();
        // The reset hook drops the shared prefabs and clears the pointer. Without the clearing,
        // the next call would search a deleted map.
        engine::Statics::OnReset([] {
            delete cache;
            cache = nullptr;
        });
    }
    auto it = cache->find(path);
    if (it != cache->end()) return it->second;
    std::shared_ptr<engine::Prefab> prefab;
    if (engine::Resources::FindFile(path))
        if (auto asset = engine::Resources::Load<engine::PrefabAsset>(path)) prefab = asset->prefab;
    // A null result is cached as well, so a kind without a model is looked up on disk once, not at
    // each level change.
    return cache->emplace(path, std::move(prefab)).first->second;
}

// ---- binding ----

void BaseArchitecture::SetArchitectureData(Row row, BaseDistrict* owner) {
    architectureData = std::move(row);
    // A row with fewer than two coordinates leaves pos as it was.
    if (architectureData && architectureData->position.size() >= 2)
        pos = {static_cast<float>(architectureData->position[0]), static_cast<float>(architectureData->position[1])};
    architectureName = architectureData ? architectureData->name : std::string();
    district = engine::Ref<BaseDistrict>(owner);
}

// The order matters. CreateArchitecture makes the parent in which Init looks for the header
// anchor, and CheckArchitectureRate may put headers on that anchor. CheckUnlock may turn level -1
// into 0 and rebuild the model. isInit is set last, because TimerTick and OffLineCheck stay idle
// until it is true.
void BaseArchitecture::SetArchitectureInfo(std::shared_ptr<ArchitectureInfo> info) {
    if (!info) return;
    architectureInfo = std::move(info);
    CreateArchitecture(architectureInfo->level);
    CheckUnlock();
    Init();
    UpdateUserData();
    CheckArchitectureRate();
    CheckProductArchitectureRate();
    isInit = true;
}

void BaseArchitecture::Init() {
    Subscribe();
    engine::GameObject* parent = architectureModelParent.get();
    engine::Transform* anchor = parent ? parent->transform()->Find("HeaderPos") : nullptr;
    // May be empty when the template has no "HeaderPos"; NewHeader then hangs headers on the
    // building itself.
    headerPos = engine::Ref<engine::Transform>(anchor);
    if (anchor)
        if (auto* look = anchor->gameObject()->GetComponent<HeaderLookCamera>()) look->isInit = true;
}

void BaseArchitecture::Subscribe() {
    // Binding info a second time runs Init again; the flag keeps the handlers from being
    // registered twice.
    if (subscribed) return;
    subscribed = true;
    EventManager* em = EventManager::Instance();
    em->AddEvent("EventBuildStart", this, &BaseArchitecture::OnBuildStart);
    em->AddEvent("EventCheckUnlock", this, &BaseArchitecture::CheckUnlock);
    em->AddEvent("EventCheckUpLevel", this, &BaseArchitecture::CheckUpLevel);
    em->AddEvent("EventCheckUnlockDistrict", this, &BaseArchitecture::CheckDistrictUnlock);
    em->AddEvent("EventOffLineBack", this, &BaseArchitecture::OffLineCheck);
}

void BaseArchitecture::Unsubscribe() {
    // Teardown can reach this after the event manager is gone, and then there is nothing left to
    // remove from. The list below must mirror the one in Subscribe, or a destroyed building would
    // still be called.
    if (!subscribed || !EventManager::HasInstance()) return;
    subscribed = false;
    EventManager* em = EventManager::Instance();
    em->DelEvent("EventBuildStart", this, &BaseArchitecture::OnBuildStart);
    em->DelEvent("EventCheckUnlock", this, &BaseArchitecture::CheckUnlock);
    em->DelEvent("EventCheckUpLevel", this, &BaseArchitecture::CheckUpLevel);
    em->DelEvent("EventCheckUnlockDistrict", this, &BaseArchitecture::CheckDistrictUnlock);
    em->DelEvent("EventOffLineBack", this, &BaseArchitecture::OffLineCheck);
}

void BaseArchitecture::OnDestroy() { Unsubscribe(); }

// -1 stands for the building's own level. The result is capped at 3, so level 2 gives 2 and level
// 5 gives 3.
int32_t BaseArchitecture::GetMaxLevel(int32_t level) {
    if (level == -1 && architectureInfo) level = architectureInfo->level;
    return std::min(level, 3);
}

// ---- model ----

void BaseArchitecture::CreateArchitecture(int32_t level) {
    // The parent is made once and outlives model changes, which keeps the header anchor valid
    // while CutArchitecture swaps its children. Without a template an empty object takes its
    // place.
    if (!architectureModelParent.get()) {
        auto prefab = LoadPrefab(BuildTemplatePath);
        engine::GameObject* parent = prefab ? engine::Instantiate(*prefab, transform()) : nullptr;
        if (!parent) {
            parent = engine::GameObject::Create("build");
            parent->transform()->SetParent(transform(), false);
        }
        parent->transform()->SetLocalPosition({0, 0, 0});
        architectureModelParent = engine::Ref<engine::GameObject>(parent);
    }
    // Levels -1 (locked) and 0 (unlocked, not built) both show the first stage: -1 + 2 and 0 + 1
    // both give 1. Only the material flags tell them apart, and neither plays its animation.
    if (level == -1) {
        CutArchitecture(level + 2);
        if (DisposeArchitecturePrefab* model = architecturePrefab.get()) {
            model->CutArchitectureMaterial(false, true);
            model->PlayAni(false);
        }
    } else if (level == 0) {
        CutArchitecture(level + 1);
        if (DisposeArchitecturePrefab* model = architecturePrefab.get()) {
            model->CutArchitectureMaterial(false, false);
            model->PlayAni(false);
        }
        // The new model has to be shown or hidden here, since the district event may have fired
        // before it existed.
        CheckDistrictUnlock();
    } else {
        CutArchitecture(level);
    }
}

// Replaces the model under the parent and refreshes both references. architecturePrefab stays
// empty if no child carries the component, which is why its users test it first. Pointers taken
// from it before this call are stale afterwards.
void BaseArchitecture::CutArchitecture(int32_t level) {
    engine::GameObject* old = architectureModel.get();
    if (old) engine::Object::Destroy(old);
    architectureModel = {};
    architecturePrefab = {};
    engine::GameObject* holder = architectureModelParent.get();
    if (architectureInfo && holder) {
        // The capped level picks the file, so a building at level 5 still uses the one ending in
        // "BuildAfter_3".
        const std::string path = std::string(ModelFolder) + ArchitectureTypeName(architectureInfo->architectureType) +
                                 "/BuildAfter_" + std::to_string(GetMaxLevel(level));
        // Models are scene data; a kind without one stands on its slot unseen.
        if (auto prefab = LoadPrefab(path))
            architectureModel = engine::Ref<engine::GameObject>(engine::Instantiate(*prefab, holder->transform()));
    }
    // The old model goes at the end of the frame; of the others the new one,
    // instantiated last, is kept.
    if (holder)
        for (engine::Transform* child : holder->transform()->Children())
            if (auto* model = child->gameObject()->GetComponent<DisposeArchitecturePrefab>();
                model && child->gameObject() != old) {
                architecturePrefab = engine::Ref<DisposeArchitecturePrefab>(model);
                model->Init();
            }
    UpdateObjInMapPos();
}

// Shows the stage being built while the saved level stays as it is: at level 1 the model of stage
// 2 appears, and CompleteAction raises the level later.
void BaseArchitecture::UpperArchitectureModel() {
    if (!architectureInfo) return;
    CutArchitecture(architectureInfo->level + 1);
    // Models load at once here, so the next stage's model is there already.
    if (DisposeArchitecturePrefab* model = architecturePrefab.get()) {
        model->CutArchitectureMaterial(false, false);
        model->CreateMaintain();
        model->PlayAni(false);
    }
}

void BaseArchitecture::UpdateObjInMapPos() {
    if (BaseDistrict* d = district.get()) d->AddBuild(this);
}

void BaseArchitecture::RemoveArchitecture() { engine::Object::Destroy(gameObject()); }

// ---- unlock, hint, cover ----

void BaseArchitecture::CheckUnlock() {
    if (!architectureInfo || !architectureData) return;
    // Reaching the required technology level exactly is enough. Only level -1 passes, so repeated
    // events cannot reset a building that is already unlocked or built.
    if (UserData::Instance()->technologyLevel >= architectureData->technologyUnlock && architectureInfo->level == -1) {
        architectureInfo->level = 0;
        CreateArchitecture(0);
        UpdateUserData();
    }
}

void BaseArchitecture::CheckUpLevel() {
    DisposeArchitecturePrefab* model = architecturePrefab.get();
    if (!model) return;
    // The result is passed on as a flag, so the same call also removes the hint once a condition
    // fails, for example when another build starts or the wallet runs short.
    model->IsShowUpLevelTip(architectureInfo && architectureInfo->level >= 1 && !architectureInfo->iSMax &&
                            ISCanUpperLevel() && UserCtrl::Instance()->IsResAllEnough(GetExpendRes(), false, false) &&
                            !ArchitectureData::Instance()->IsBuilding());
}

void BaseArchitecture::CheckDistrictUnlock() {
    engine::GameObject* model = architectureModel.get();
    if (!model || !architectureData) return;
    // The first entry with the building's district decides: status 2 shows the model, status 1
    // hides it. With no matching entry the model keeps its present visibility.
    for (const auto& info : UnlockDistrictData::Instance()->UnlockDistrictInfos)
        if (info.id == architectureData->unlockDistrict) {
            model->SetActive(info.status > 1);
            return;
        }
}

// ---- build ----

std::vector<GoodsInfo> BaseArchitecture::NextCost() {
    // The first build is priced by the config row; later upgrades are priced by GetExpendRes.
    if (architectureInfo && architectureInfo->level == 0 && architectureData) return architectureData->expendGoods;
    return GetExpendRes();
}

void BaseArchitecture::OnBuildStart(Row row) {
    if (!row || !architectureInfo) return;
    // The event reaches all subscribed buildings, so type and id must both match before one of
    // them reacts.
    if (row->architectureType != static_cast<int32_t>(architectureInfo->architectureType) ||
        row->id != architectureInfo->id)
        return;
    // A build that already runs or waits for its tap is resumed by binding,
    // never by the event: the event changes nothing for it.
    if (!architectureInfo->isComplete) return;
    if (ArchitectureData::Instance()->IsBuilding()) {
        ArchitectureNotice("有建筑建造中");
        return;
    }
    const std::vector<GoodsInfo> cost = NextCost();
    if (!UserCtrl::Instance()->IsResAllEnough(cost, false, false)) {
        ArchitectureNotice("资源不足");
        return;
    }
    // The wallet is touched only after both checks have passed, so a refused build costs nothing.
    UserCtrl::Instance()->UpdateResGroup(cost, true);
    // Clearing isComplete is what lets TimerTick run. The other three must be reset with it,
    // because isTimeEnd is still true from the previous build and would keep EndTiming from
    // running.
    architectureInfo->isComplete = false;
    architectureInfo->progressRate = 0;
    architectureInfo->isTimeEnd = false;
    architectureTime = 0;
    ResumeBuild();
}

// Shared by a fresh build and by one picked up at binding. It replaces the model, so callers must
// read architecturePrefab again afterwards.
void BaseArchitecture::ResumeBuild() {
    CreateOriginHeader();
    UpperArchitectureModel();
    CreateWorkHeader();
}

// Returns null when the header prefab is missing; callers then go on without a header.
engine::GameObject* BaseArchitecture::NewHeader(const std::string& name) {
    engine::Transform* anchor = headerPos.get();
    if (!anchor) anchor = transform();
    auto prefab = LoadPrefab(std::string(HeaderFolder) + name);
    engine::GameObject* go = prefab ? engine::Instantiate(*prefab, anchor) : nullptr;
    if (go) go->transform()->SetLocalPosition({0, 0, 0});
    return go;
}

// Creates the header on first use and only switches it back on later, so Init runs once per header
// object.
template <class H>
void BaseArchitecture::ShowHeader(engine::Ref<H>& kept, const std::string& name) {
    if (H* header = kept.get()) {
        header->gameObject()->SetActive(true);
        return;
    }
    if (engine::GameObject* go = NewHeader(name)) {
        auto* header = go->GetComponent<H>();
        if (!header) header = go->AddComponent<H>();
        kept = engine::Ref<H>(header);
        header->Init(this);
    }
}

void BaseArchitecture::CreateOriginHeader() {
    ShowHeader(originTipHeader, "OriginTipHeader");
    if (OriginTipHeader* tip = originTipHeader.get()) tip->TipMove();
}

void BaseArchitecture::CreateWorkHeader() { ShowHeader(workHeader, "BuildWork"); }

void BaseArchitecture::CreateBuildHeader() { ShowHeader(buildHeader, "BuildHeader"); }

// Unlike the other headers this one is not kept, so each call creates another. Callers rely on
// isTimeEnd to call it once per run of a build.
void BaseArchitecture::CreateCompleteHeader() {
    if (engine::GameObject* go = NewHeader("CompleteBtn")) {
        auto* header = go->GetComponent<CompleteHeader>();
        if (!header) header = go->AddComponent<CompleteHeader>();
        header->Init(this);
    }
}

// ---- timer ----

bool BaseArchitecture::TutorialHoldsTimer() {
    // Both the ticking clock and the catch-up after time away stop while one of these sub-steps is
    // active.
    GuideManager* guide = GuideManager::Instance();
    return guide->CheckTrigger(GuideMainStep::BuildSteel, 5, false) ||
           guide->CheckTrigger(GuideMainStep::BuildSteel, 6, false) ||
           guide->CheckTrigger(GuideMainStep::BuildProductionUnits, 5, false) ||
           guide->CheckTrigger(GuideMainStep::BuildProductionUnits, 6, false);
}

void BaseArchitecture::Update() { TimerTick(); }

void BaseArchitecture::TimerTick() {
    ArchitectureInfo* info = architectureInfo.get();
    if (!isInit || !info || info->isComplete) return;
    // The test for 0 lets a fresh build take its first tick even during the tutorial, so the work
    // header gets its first values before the clock is held.
    if (architectureTime != 0 && TutorialHoldsTimer()) return;
    // The end is handled on the tick after progress reaches 1, and isTimeEnd limits it to one
    // time. After that the building idles here until its tap.
    if (info->progressRate >= 1) {
        if (!info->isTimeEnd) EndTiming();
        return;
    }
    architectureTime += engine::Time::deltaTime();
    const float total = nextDataBuildExpendTime;
    // With a total of 60 and 15 seconds passed the rate is 0.25, and the header gets 45 seconds
    // left. A total of 0 counts as finished at once and avoids dividing by zero.
    info->progressRate = total > 0 ? std::min(architectureTime / total, 1.0f) : 1.0f;
    if (WorkHeader* header = workHeader.get()) header->UpdateFillImg(info->progressRate, total - architectureTime, info->level);
}

// Ends the timing only. The level is not raised and isComplete stays false, so the build still
// counts as pending until CompleteAction.
void BaseArchitecture::EndTiming() {
    architectureInfo->isTimeEnd = true;
    architectureTime = 0;
    CreateCompleteHeader();
    if (DisposeArchitecturePrefab* model = architecturePrefab.get()) model->RemoveMaintain();
    if (ArchitectureChangeTip* tip = CornerTip()) tip->Refresh(this);
    GuideStepStart(GuideMainStep::BuildCounter, 2, false);
    GuideStepStart(GuideMainStep::BuildSteel, 7, true);
    GuideStepStart(GuideMainStep::LevelUpTechnology, 6, true);
    GuideStepStart(GuideMainStep::BuildProductionUnits, 7, false);
    GuideStepStart(GuideMainStep::LevelUpCounter, 3, true);
}

// ---- time away ----

double BaseArchitecture::SecondsAway() {
    return (TimeManager::Instance()->CurNetTime() - AppData::Instance()->outLineTime).TotalSeconds();
}

// Adds the time away to the saved progress. With 100 seconds in total, progress 0.25 and 30
// seconds away, 75 - 30 leaves 45, so the result is (30 + 25) / 100 = 0.55; 80 seconds away gives
// 1. A total of 0 also returns 1 before the division is reached.
float BaseArchitecture::OutLineCompute(float productionTime, float progress) const {
    auto s = static_cast<float>(SecondsAway());
    // A clock that reads earlier than the saved time must not take progress away.
    if (s < 0) s = 0;
    if ((1 - progress) * productionTime - s > 0) return (s + productionTime * progress) / productionTime;
    return 1;
}

// Picks up a saved build at binding. An unfinished one gets its clock, headers and next-stage
// model back; a finished one is left waiting.
void BaseArchitecture::CheckArchitectureRate() {
    ArchitectureInfo* info = architectureInfo.get();
    if (!info || info->isComplete) return;
    info->progressRate = OutLineCompute(nextDataBuildExpendTime, info->progressRate);
    DisposeArchitecturePrefab* model = architecturePrefab.get();
    if (info->progressRate < 1) {
        // TimerTick recomputes the progress from this clock, so without this line the restored
        // progress would be lost on the next tick.
        architectureTime = info->progressRate * nextDataBuildExpendTime;
        ResumeBuild();
        // ResumeBuild has replaced the model, and the pointer read above belongs to the old one.
        model = architecturePrefab.get();
    } else {
        // The model of the current level waits in the blue look for its tap.
        if (model) model->CutArchitectureMaterial(false, false);
        // The button is made here only if the end was already handled before saving. A build that
        // finished while away still has isTimeEnd false, and the first tick creates its button
        // through EndTiming; doing both would give two.
        if (info->isTimeEnd) CreateCompleteHeader();
    }
    if (model) model->PlayAni(false);
}

// Catches up a building that is already bound, so it moves the clock without creating headers or
// models again. If progress reaches 1, the next TimerTick ends the build.
void BaseArchitecture::OffLineCheck() {
    if (!isInit || TutorialHoldsTimer()) return;
    CheckProductArchitectureRate();
    ArchitectureInfo* info = architectureInfo.get();
    if (!info || info->isComplete) return;
    info->progressRate = OutLineCompute(nextDataBuildExpendTime, info->progressRate);
    if (info->progressRate < 1) {
        architectureTime = info->progressRate * nextDataBuildExpendTime;
    } else if (WorkHeader* header = workHeader.get()) {
        header->UpdateFillImg(info->progressRate, nextDataBuildExpendTime - architectureTime, info->level);
    }
}

// Brings the clock back in line with the progress, for instance progress 0.5 of 80 seconds gives
// 40. TimerTick would otherwise overwrite progressRate from the old clock.
void BaseArchitecture::ResetArchitectureTime() {
    if (architectureInfo) architectureTime = architectureInfo->progressRate * nextDataBuildExpendTime;
}

// ---- taps ----

void BaseArchitecture::OnByClick() {
    ArchitectureInfo* info = architectureInfo.get();
    if (!info) return;
    // An idle building opens its build or upgrade screen, and a running build offers the speed-up.
    // Once the time has ended, a tap here does nothing.
    if (info->isComplete) OnMouseClick();
    else if (!info->isTimeEnd) QuicklyComplete();
}

// Reads architectureInfo without a test, so it must be set; OnByClick checks that first.
void BaseArchitecture::OnMouseClick() {
    SoundManager::Instance()->Play("Button");
    if (architectureInfo->level <= 0) {
        ShowBuildHeader();
        return;
    }
    GuideStepOver(GuideMainStep::LevelUpCounter, 1, true);
    GuideStepOver(GuideMainStep::LevelUpCounter, 5, true);
    UIManager::Instance()->ShowLayer<ArchitectureUpLevelDlg>(engine::Ref<BaseArchitecture>(this));
}

void BaseArchitecture::ShowBuildHeader() {
    const int32_t type = static_cast<int32_t>(architectureInfo->architectureType);
    // The build layer opens from the callback of hiding the main layer. The type is copied into
    // the lambda so that the callback does not depend on this building still existing.
    UIManager::Instance()->HideLayer<MainLayer>(
        [type] { UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(type); });
}

void BaseArchitecture::QuicklyComplete() {
    SpeedUpDlgParams params;
    params.totalTime = nextDataBuildExpendTime;
    // At progress 0.25 of 60 seconds, 45 remain.
    params.remainTime = (1 - architectureInfo->progressRate) * nextDataBuildExpendTime;
    // The dialog may outlive the building, so the callback holds a reference it can test instead
    // of a bare pointer.
    engine::Ref<BaseArchitecture> self(this);
    params.speedUpCallBack = [self] {
        if (BaseArchitecture* a = self.get()) a->SpeedUp();
    };
    UIManager::Instance()->ShowLayer<SpeedUpDlg>(params);
}

// Moves only the clock. A later TimerTick turns it into progress, capped at 1, and ends the build
// from there.
void BaseArchitecture::SpeedUp() {
    const float c = AddVideoResManager::Instance()->AdvAddArchitectureSpeed(nextDataBuildExpendTime);
    if (c > architectureTime) architectureTime = nextDataBuildExpendTime;
    else architectureTime += c;
}

// ---- completion ----

void BaseArchitecture::OnCompleteBtn() {
    ScaleCamera();
    DisposeArchitecturePrefab* model = architecturePrefab.get();
    if (!model) {
        // A kind without a model has no show: the level rises at once.
        CompleteAction();
        return;
    }
    engine::Ref<BaseArchitecture> self(this);
    // The level rises when the model's show calls back, not at the tap. The reference makes the
    // callback do nothing if the building is gone by then.
    model->BuildComplete([self] {
        if (BaseArchitecture* a = self.get()) a->CompleteAction();
    });
}

// Setting isComplete stops the timer and allows the next OnBuildStart. The level goes up by one
// before UpdateUserData and the events, so their handlers see the new level. isTimeEnd is left set
// until the next build starts.
void BaseArchitecture::CompleteAction() {
    ArchitectureInfo* info = architectureInfo.get();
    if (!info) return;
    info->progressRate = 0;
    info->isComplete = true;
    info->level += 1;
    if (DisposeArchitecturePrefab* model = architecturePrefab.get()) model->CutArchitectureMaterial(true, false);
    UpdateUserData();
    if (ArchitectureChangeTip* tip = CornerTip()) tip->Hide();
    // Goes to all subscribed buildings, since their hints depend on whether a build is running.
    EventManager::Instance()->TriggerEvent("EventCheckUpLevel");
    ClickCompleteBtnAfter();
    // Read again instead of reusing the pointer above, so that a model swapped in between is the
    // one that plays.
    if (DisposeArchitecturePrefab* model = architecturePrefab.get()) model->PlayAni(true);
    EventManager::Instance()->TriggerEvent("EventMainUpLevelTask", engine::Ref<BaseArchitecture>(this));
    // Saving comes last, so the new level and whatever the handlers changed directly are already
    // in place.
    if (App::HasInstance()) App::Instance()->AutoSaveData();
}

void BaseArchitecture::ScaleCamera() {
    // Without a camera manager the whole close look is skipped, and the main layer stays as it is.
    if (!CameraManager::HasInstance()) return;
    CameraManager::Instance()->CloseLook(transform()->position(), 15, nullptr);
    UIManager::Instance()->HideLayer<MainLayer>();
    StartCoroutine(ReturnCamera());
}

// Undoes ScaleCamera after two seconds. The guide steps start from the camera's callback, while
// the main layer is requested right after the call without waiting for it.
engine::Routine BaseArchitecture::ReturnCamera() {
    co_yield engine::WaitForSeconds(2);
    CameraManager::Instance()->BackFromCloseLook(
        [] {
            GuideStepStart(GuideMainStep::BuildCounter, 3, false);
            GuideStepStart(GuideMainStep::LevelUpCounter, 4, true);
        },
        true);
    UIManager::Instance()->ShowLayer<MainLayer>();
}

}  // namespace game
