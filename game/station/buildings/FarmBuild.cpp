/*
 * Drives the cycle shared by farm buildings: produce, ripen, harvest and start again, with builds
 * and upgrades interrupting it. AutoWork starts a production and its countdown, and Update
 * advances it until it is ripe and a collect button appears. A tap posts a harvest job, and
 * OnClickCollect moves the food into the store and restarts the cycle. A build job sets the state
 * to Building and remembers the earlier one, so a cancelled job can pick up where production
 * stopped. Progress is saved as a share from 0 to 1 in constructInfo, while timer holds the same
 * point in seconds.
 */
#include "game/station/buildings/FarmBuild.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/res/ResManager.h"
#include "game/operations/SDKControl.h"
#include "game/station/CapacityDlgs.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/station/buildings/BuildingSteps.h"
#include "game/station/buildings/QueueBuilds.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

namespace {
HeaderDlg* FarmHeaders() {
    // The layer is opened before it is fetched. The result can still be null, so callers check it.
    UIManager::Instance()->ShowLayer<HeaderDlg>();
    return UIManager::Instance()->GetLayer<HeaderDlg>();
}
void RecycleFarmHeader(engine::Ref<BaseHeaderBtn>& header) {
    if (BaseHeaderBtn* h = header.get()) h->RecycleSelf();
    header = engine::Ref<BaseHeaderBtn>();
}
}  // namespace

template <class Database>
void FarmBuild<Database>::VisitFields(engine::Visitor& v) {
    BaseCollectThing::VisitFields(v);
    v("bigFarm", bigFarm);
}

template <class Database>
std::any FarmBuild<Database>::GetData() {
    ReadXlsx();
    // An unbuilt field at level -1 reports the row of level 0. The result holds a pointer to the
    // row, so a reader must cast it to a const LevelRow pointer; with no row the value is empty.
    const LevelRow* row = levelRows.At(std::max(0, constructInfo->level));
    return row ? std::any(row) : std::any();
}

template <class Database>
int32_t FarmBuild<Database>::GetExp() {
    const LevelRow* next = NextRow();
    return next ? next->experience : 0;
}

template <class Database>
bool FarmBuild<Database>::LevelAchieved() {
    // Uses the technologyUnlock column of the level table, where EnergyBuild uses the build
    // entries. Past the last row it answers false.
    const LevelRow* next = NextRow();
    return next && BuildGlobal::technologyLevel >= next->technologyUnlock;
}

template <class Database>
BaseQueueBuild* FarmBuild<Database>::GetQueueBuild() {
    // The queue belongs to the big farm, not to the single field, so a field without a bigFarm has
    // none.
    engine::Transform* farm = bigFarm.get();
    return farm ? farm->gameObject()->GetComponent<BigFarmQueueBuild>() : nullptr;
}

template <class Database>
int32_t FarmBuild<Database>::PendingCount() {
    // Whatever did not fit into the store at the last harvest takes precedence over a full crop:
    // with 30 left over from 50, the answer is 30. Zero means there is no remainder.
    if (constructInfo->collectBeyond != 0) return constructInfo->collectBeyond;
    const LevelRow* row = CurRow();
    return row ? row->productionCount : 0;
}

template <class Database>
void FarmBuild<Database>::ShowCollectBtn(int32_t tip) {
    // The previous button is recycled first, so repeated calls replace it instead of stacking
    // headers over the field.
    RecycleFarmHeader(collectBtn);
    HeaderDlg* headers = FarmHeaders();
    if (!headers) return;
    BaseHeaderBtn* header = headers->ShowClickStateHeader(HeaderState::CollectCrop, GetStandPos(),
                                                          Action(this, [this] { OnPlayerClick(); }));
    collectBtn = engine::Ref<BaseHeaderBtn>(header);
    if (!header) return;
    if (engine::Text* text = header->tipText.get()) {
        text->gameObject()->SetActive(true);
        UITool::DisPoseText(text, static_cast<float>(tip));
    }
}

template <class Database>
void FarmBuild<Database>::ShowCover(bool shown) {
    if (engine::Transform* cover = transform()->Find(CoverName())) cover->gameObject()->SetActive(shown);
}

template <class Database>
void FarmBuild<Database>::DropCountDown() {
    if (engine::GameObject* old = countDown.get()) {
        // Fetches the layer without opening it, since a countdown should not bring up the dialog
        // just to be returned. The reference is cleared in any case, because AutoWork refuses to
        // start while it is set.
        if (HeaderDlg* headers = UIManager::Instance()->GetLayer<HeaderDlg>())
            headers->PushRoleStateHeader(HeaderState::CountDown, old);
    }
    countDown = engine::Ref<engine::GameObject>();
}

template <class Database>
void FarmBuild<Database>::CutLevelModel(engine::Ref<engine::Transform>& model, const std::string& path,
                                        std::function<void(engine::Transform*)> placed) {
    if (engine::Transform* old = model.get()) engine::Object::Destroy(old->gameObject());
    model = engine::Ref<engine::Transform>();
    // Incremented even for an empty path, so that a load still under way cannot place its model
    // after the field was cleared.
    const int32_t serial = ++modelSerial;
    if (path.empty()) return;
    engine::Ref<FarmBuild> self(this);
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        path, [self, serial, placed](std::shared_ptr<engine::PrefabAsset> a) {
            // Drops an answer that was overtaken by a newer request or that reaches a destroyed
            // field. The placed callback is therefore not called for it, nor when the asset is
            // missing.
            if (!self || serial != self->modelSerial || !a || !a->prefab) return;
            engine::GameObject* go = engine::Instantiate(*a->prefab, self->transform());
            if (!go) return;
            go->transform()->SetLocalPosition({0, 0, 0});
            placed(go->transform());
        });
}

// Production

template <class Database>
void FarmBuild<Database>::AutoWork() {
    // A countdown on show means a production is already running. Callers that want a fresh start
    // must drop it first.
    if (countDown) return;
    const LevelRow* row = CurRow();
    if (!row) return;
    CutModel();
    ConstructInfo& info = *constructInfo;
    produceTotalTime = row->productionTime;
    // Resumes from the saved share: a 100 s production at 0.4 sets the timer to 40, and the header
    // counts the remaining 60.
    timer = produceTotalTime * info.machineProgress;
    // The state changes before the header layer is asked for, so production runs even when no
    // countdown can be shown.
    info.machineState = MachineState::Working;
    HeaderDlg* headers = FarmHeaders();
    if (!headers) return;
    countDown = engine::Ref<engine::GameObject>(headers->ShowRoleStateHeader(
        HeaderState::CountDown, GetStandPos(), produceTotalTime - timer, Action(this, [this] {
            // Row and progress are read at the tap, not when the countdown was created: at 0.7 of
            // 100 s the dialog offers to skip 30 s.
            const LevelRow* current = CurRow();
            if (!current) return;
            SpeedUpDlgParams param;
            param.totalTime = current->productionTime;
            param.remainTime = current->productionTime * (1 - constructInfo->machineProgress);
            param.speedUpCallBack = Action(this, [this] { FinishAtOnce(); });
            param.titleName = "获得食物";
            UIManager::Instance()->ShowLayer<SpeedUpDlg>(param);
            Statistics(true);
        })));
}

template <class Database>
void FarmBuild<Database>::Update() {
    if (!isInit) return;
    ConstructInfo& info = *constructInfo;
    // A field being built or waiting for harvest does not grow; its stored progress stays as it
    // is.
    if (info.machineState != MachineState::Working || info.machineProgress >= 1) return;
    timer += engine::Time::deltaTime();
    // Ripe at 1: the last frame's overshoot is not stored.
    info.machineProgress = produceTotalTime > 0 ? std::min(1.0f, timer / produceTotalTime) : 1;
    ShowGrowth(info.machineProgress);
    if (info.machineProgress < 1) return;
    // Leaving Working makes the check at the top stop the next frame, so the ripening steps run
    // once per production.
    info.machineState = MachineState::Free;
    DropCountDown();
    const LevelRow* row = CurRow();
    ShowCollectBtn(row ? row->productionCount : 0);
}

template <class Database>
void FarmBuild<Database>::FinishAtOnce() {
    BaseCollectThing::FinishAtOnce();
    // The reference must be empty before the next AutoWork, which would otherwise take the
    // production for a running one.
    countDown = engine::Ref<engine::GameObject>();
    ShowRipe();
    ConstructInfo& info = *constructInfo;
    info.machineState = MachineState::Free;
    // Stored as fully grown, so the speed-up ends in the same state as natural ripening.
    info.machineProgress = 1;
    const LevelRow* row = CurRow();
    ShowCollectBtn(row ? row->productionCount : 0);
}

// Collection

template <class Database>
void FarmBuild<Database>::OnPlayerClick() {
    Statistics(false);
    AppData* app = AppData::Instance();
    GameMgr* mgr = GameMgr::Instance();
    // A full store takes nothing, so no harvest job is posted. The player is offered the food
    // dialog, and the collect button returns with the amount still waiting.
    if (app->food >= app->foodAccommodate) {
        mgr->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect4);
        if (HeaderDlg* headers = FarmHeaders())
            headers->ShowClickStateHeader(HeaderState::BeyondBtn, GetStandPos(), Action([] {
                UIManager::Instance()->ShowLayer<FoodDlg>(std::string("Beyond"));
                GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect5);
            }));
        ShowCollectBtn(PendingCount());
        return;
    }
    // The harvest time comes from the current row and is set before the job is posted. With no row
    // the previous value remains.
    if (const LevelRow* row = CurRow()) totalTime = row->collectTime;
    PostCollectTask(PriorityEnum::Important);
    SDKControl::Instance()->DoStatisticsEvent("user_action", CollectTaskText());
}

template <class Database>
void FarmBuild<Database>::OnClickCollect() {
    ConstructInfo& info = *constructInfo;
    AppData* app = AppData::Instance();
    const int32_t pending = PendingCount();
    // A store over its capacity has no room rather than less than none.
    const int32_t room = std::max(0, app->foodAccommodate - app->food);
    GameMgr* mgr = GameMgr::Instance();
    // Room equal to the harvest counts as enough, so the partial branch below always leaves at
    // least 1. That matters because a remainder of 0 means none.
    if (pending <= room) {
        mgr->UpdateFood(pending, true, GetStandPos(), false);
        info.collectBeyond = 0;
        // Progress is zeroed and the countdown dropped before AutoWork, which would otherwise
        // resume at the ripe end or refuse to start.
        info.machineProgress = 0;
        DropCountDown();
        timer = 0;
        CountCollect();
        EventManager::Instance()->TriggerEvent("EventGlobalTaskCheck");
        RecycleFarmHeader(collectBtn);
        AutoWork();
        return;
    }
    if (room > 0) mgr->UpdateFood(room, true, GetStandPos(), false);
    // With 50 waiting and room for 20, 20 are stored and 30 remain on the button. Production does
    // not restart until the rest has been taken.
    info.collectBeyond = pending - room;
    mgr->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect4);
    ShowCollectBtn(info.collectBeyond);
}

// Build, upgrade, cancel, completion

template <class Database>
void FarmBuild<Database>::SendTask(Row info) {
    if (!IsOwnRow(info)) return;
    const LevelRow* next = NextRow();
    // Past the last row there is no next level to build.
    if (!next) return;
    // The countdown goes with the other headers: the production stops.
    HideAllHeader();
    // HideAllHeader takes the countdown off the screen; clearing the reference lets AutoWork show
    // a new one if the job is cancelled.
    countDown = engine::Ref<engine::GameObject>();
    ConstructInfo& c = *constructInfo;
    // A job posted again by the set-up was paid when first posted.
    if (c.progressRate <= 0 && !IsRestoring() && !IsFreeBuild()) GameMgr::Instance()->ReduceGoodsCount(next->expendGoods);
    // A job posted again finds the state already at Building. Saving that would lose the
    // production state that OnCancelBuild returns to.
    if (c.machineState != MachineState::Building) stateBeforeBuild = c.machineState;
    buildTask = NewBuildTask();
    c.progressTime = next->buildExpendTime;
    c.isSendTask = true;
    c.isComplete = false;
    c.machineState = MachineState::Building;
    PostTask();
}

template <class Database>
void FarmBuild<Database>::OnCancelBuild() {
    ConstructInfo& c = *constructInfo;
    c.progressRate = 0;
    c.isSendTask = false;
    buildTask.reset();
    if (c.level < 0) {
        // An unbuilt field has no production to return to, so the remaining steps are for built
        // ones.
        c.machineState = MachineState::Free;
        return;
    }
    c.isComplete = true;
    if (stateBeforeBuild == MachineState::Working && c.machineProgress < 1) {
        // Resumes at the stored share: a field interrupted at 0.4 goes on from 0.4, as SendTask
        // leaves machineProgress alone.
        AutoWork();
        return;
    }
    c.machineState = MachineState::Free;
    ShowGrowth(1);
    ShowCollectBtn(PendingCount());
}

template <class Database>
void FarmBuild<Database>::RecoverCancelled() {
    ConstructInfo& c = *constructInfo;
    if (c.level < 0 || c.machineState != MachineState::Building || c.isSendTask || c.progressRate > 0) return;
    // A share strictly between 0 and 1 is a growing crop and continues: 0.4 becomes Working.
    // Shares of 0 and 1 are taken as ripe and become Free with progress 1.
    const bool growing = c.machineProgress > 0 && c.machineProgress < 1;
    c.machineState = growing ? MachineState::Working : MachineState::Free;
    if (!growing) c.machineProgress = 1;
}

template <class Database>
bool FarmBuild<Database>::BeginCropInit() {
    // Comes first so that the base set-up and the rest of CropInit work on the corrected state.
    RecoverCancelled();
    BaseCollectThing::CropInit();
    ReadXlsx();
    const bool built = constructInfo->level >= 0;
    ShowCover(!built);
    // For a built field this is left to the caller, which still has to restore the timer and the
    // stage before Update may run.
    if (!built) isInit = true;
    return built;
}

template <class Database>
void FarmBuild<Database>::OnCompleteTap() {
    RecycleFarmHeader(buildHeaderBtn);
    ConstructInfo& c = *constructInfo;
    c.isComplete = true;
    c.level += 1;
    c.progressRate = 0;
    CreateBuildObj();
    WaitForModels(this, [this] {
        ConstructInfo& record = *constructInfo;
        // The level is already raised here, so 0 means the first build: the field is revealed and
        // its cover removed. An upgrade just plays the effect.
        if (record.level > 0) {
            LevelUpEffect();
        } else {
            ShowBuildPart();
            ShowCover(false);
        }
        const LevelRow* row = CurRow();
        AddExp(GetStandPos(), row ? row->experience : 0);
        // Runs before FinishAtOnce, which puts up the collect button; in the reverse order the new
        // button would be hidden with the rest.
        HideAllHeader();
        PlayFireworksEffect();
        AfterFireworks();
        // Reloads the model for the new level even if the stage is unchanged, a case in which a
        // field's ShowRipe would keep the old model.
        CutModel();
        // The finished build comes with a ripe crop at once: the state becomes Free and the button
        // shows the new level's whole production.
        FinishAtOnce();
        ShowBuildInfoDlg(nullptr);
        EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildComplete, buildingInfo);
        buildHeaderBtn = engine::Ref<BaseHeaderBtn>();
        record.isSendTask = false;
        // Ripe with a full harvest waiting.
        record.machineProgress = 0;
        RecyclePyramid();
        CompleteReport();
    });
}

template <class Database>
void FarmBuild<Database>::LevelUpEffect() {
    engine::Ref<FarmBuild> self(this);
    ResManager::Instance()->GetAssetByPath<engine::PrefabAsset>(
        LevelUpEffectPath, [self](std::shared_ptr<engine::PrefabAsset> a) {
            if (!self || !a || !a->prefab) return;
            // Keeps the loaded prefab on the building, in addition to the instance created from
            // it.
            self->cropLevelUp = a;
            engine::GameObject* go = engine::Instantiate(*a->prefab, self->transform());
            if (!go) return;
            go->transform()->SetLocalPosition({0, 0, 0});
            self->StartCoroutine(self->RemoveLevelUpEffect(engine::Ref<engine::GameObject>(go)));
        });
}

template <class Database>
engine::Routine FarmBuild<Database>::RemoveLevelUpEffect(engine::Ref<engine::GameObject> go) {
    co_yield engine::WaitForSeconds(2);
    if (engine::GameObject* effect = go.get()) engine::Object::Destroy(effect);
}

// The member definitions live in this source file, so a further database type needs its own line
// here or its users will fail to link.
template class FarmBuild<CropConfigDatabase>;
template class FarmBuild<GrazieryConfigDatabase>;

}  // namespace game
