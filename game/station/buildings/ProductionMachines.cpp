/*
 * Runs two timed producers on the saved construct record: machineState says what the machine is
 * doing and machineProgress holds the share done, while timer and totalTime are working values
 * derived from it and from the level's row. MachineInit reads the record, resumes a run or offers
 * a finished batch, and sets isInit so that Update may count. The accumulator goes round from
 * AutoWork through Update and ShowCollectBtn to OnClickCollect, which calls AutoWork again once
 * the whole batch is taken. Damage, repairs and build jobs break into that circle through the same
 * record.
 */
#include "game/station/buildings/ProductionMachines.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/tween/Tween.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/PoolManager.h"
#include "game/core/Tool.h"
#include "game/exploration/LevelManager.h"
#include "game/guide/GuideManager.h"
#include "game/hangar/Electric.h"
#include "game/hangar/EnemyManager.h"
#include "game/station/CapacityDlgs.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/BuildingSteps.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(MineFieldMachine);
ENGINE_REGISTER_CLASS(AccumulatorMachine);

namespace {
// ShowLayer comes first so that the layer is there when GetLayer asks for it; callers use the
// result without a null test.
HeaderDlg* MachineHeaders() {
    UIManager::Instance()->ShowLayer<HeaderDlg>();
    return UIManager::Instance()->GetLayer<HeaderDlg>();
}
}  // namespace

// ---- mine field ----

void MineFieldMachine::AddExp(engine::Transform*, int32_t) { AddCurrentExp(); }

void MineFieldMachine::StartWork() {
    const MineFieldConfigData* row = CurRow();
    if (!row) return;
    if (engine::Animator* a = animator.get()) a->Play("work");
    constructInfo->machineState = MachineState::Working;
    timer = 0;
    // Only the share still open is timed: a production time of 100 seconds with progress 0.25
    // leaves 75. An unbuilt machine has no row and has already returned with nothing changed.
    totalTime = (1 - constructInfo->machineProgress) * row->productionTime;
    countDown = engine::Ref<engine::GameObject>(
        MachineHeaders()->ShowRoleStateHeader(HeaderState::CountDown, standPos.get(), totalTime, nullptr));
}

void MineFieldMachine::Update() {
    if (!isInit || !constructInfo) return;
    ConstructInfo& info = *constructInfo;
    if (info.machineState != MachineState::Working || info.machineProgress >= 1) return;
    timer += engine::Time::deltaTime();
    // A total time of 0 counts as finished instead of dividing by zero. Once progress is 1, the
    // check at the top ends later frames, so the header is not made again on each of them.
    info.machineProgress = totalTime > 0 ? std::min(1.0f, timer / totalTime) : 1.0f;
    if (timer < totalTime) return;
    if (engine::Animator* a = animator.get()) a->Play("stand");
    levelUpHeader = engine::Ref<BaseHeaderBtn>(
        MachineHeaders()->ShowClickStateHeader(HeaderState::CollectMachineMetal, standPos.get(), Action(this, [this] {
            constructInfo->machineState = MachineState::Free;
            constructInfo->machineProgress = 0;
            RecycleHeader(levelUpHeader);
        })));
}

void MineFieldMachine::MachineInit() {
    EnergyBuild::MachineInit();
    const MineFieldConfigData* row = CurRow();
    ConstructInfo& info = *constructInfo;
    if (row && info.machineState == MachineState::Working && info.machineProgress < 1) {
        totalTime = (1 - info.machineProgress) * row->productionTime;
        isInit = true;
        return;
    }
    if (row && info.machineState == MachineState::Working) {
        levelUpHeader = engine::Ref<BaseHeaderBtn>(
            MachineHeaders()->ShowClickStateHeader(HeaderState::CollectMachineMetal, standPos.get(), Action(this, [this] {
                // The row is read again at the tap, because the level may have changed since the
                // header was made.
                if (const MineFieldConfigData* current = CurRow()) FlyMetal(standPos.get(), current->productionCount, 7);
                constructInfo->machineState = MachineState::Free;
                constructInfo->machineProgress = 0;
                RecycleHeader(levelUpHeader);
            })));
    }
    isInit = true;
}

// ---- accumulator ----

void AccumulatorMachine::Awake() {
    EnergyBuild::Awake();
    EventManager::Instance()->AddEvent("EventGuideSubStepOver", this, &AccumulatorMachine::OnGuideSubStepOver,
                                       EventOrderEnum::First);
}

void AccumulatorMachine::OnDestroy() {
    EnergyBuild::OnDestroy();
    EventManager::Instance()->DelEvent("EventGuideSubStepOver", this, &AccumulatorMachine::OnGuideSubStepOver);
}

void AccumulatorMachine::OnGuideSubStepOver(GuideMainStep, int32_t) {}

// A failed lookup is not remembered, so the next call tries again; callers test the result for
// null.
Electric* AccumulatorMachine::GetElectric() {
    // Kept once found.
    if (!electric) electric = engine::Ref<Electric>(GetComponent<Electric>());
    return electric.get();
}

void AccumulatorMachine::ShowCollectBtn(int32_t tip) {
    // The header shown before goes first, so at most one is held and callers can refresh the
    // amount by calling again.
    RecycleHeader(collectBtn);
    BaseHeaderBtn* header = MachineHeaders()->ShowClickStateHeader(HeaderState::CollectMachineMetal, standPos.get(),
                                                            Action(this, &AccumulatorMachine::OnClickCollect));
    collectBtn = engine::Ref<BaseHeaderBtn>(header);
    if (!header) return;
    if (engine::Text* text = header->tipText.get()) {
        text->gameObject()->SetActive(true);
        UITool::DisPoseText(text, static_cast<float>(tip));
    }
}

void AccumulatorMachine::AutoWork() {
    ConstructInfo& info = *constructInfo;
    if (info.level == -1) return;
    const AccumulatorConfigData* row = CurRow();
    if (!row) return;
    info.machineState = MachineState::Working;
    totalTime = row->productionTime;
    // With 200 seconds and progress 0.25 the timer starts at 50 and the header counts down from
    // 150. A fresh cycle therefore needs progress 0 before this call.
    timer = info.machineProgress * totalTime;
    // The old countdown is handed back first; the assignment below overwrites the only reference
    // this machine keeps to it.
    if (engine::GameObject* old = countDown.get()) MachineHeaders()->PushRoleStateHeader(HeaderState::CountDown, old);
    countDown = engine::Ref<engine::GameObject>(MachineHeaders()->ShowRoleStateHeader(
        HeaderState::CountDown, standPos.get(), totalTime - timer, Action(this, [this] {
            const AccumulatorConfigData* current = CurRow();
            if (!current) return;
            SpeedUpDlgParams param;
            param.totalTime = current->productionTime;
            param.remainTime = current->productionTime * (1 - constructInfo->machineProgress);
            param.titleName = "获得晶石";
            param.speedUpCallBack = Action(this, &AccumulatorMachine::FinishAtOnce);
            UIManager::Instance()->ShowLayer<SpeedUpDlg>(param);
            Statistics(true);
        })));
}

void AccumulatorMachine::FinishAtOnce() {
    EnergyBuild::FinishAtOnce();
    countDown = engine::Ref<engine::GameObject>();
    constructInfo->machineProgress = 1;
    const AccumulatorConfigData* row = CurRow();
    ShowCollectBtn(row ? row->productionCount : 0);
}

void AccumulatorMachine::OnClickCollect() {
    ConstructInfo& info = *constructInfo;
    const AccumulatorConfigData* row = CurRow();
    AppData* app = AppData::Instance();
    // A rest left by an earlier tap goes before the row's count. With capacity 500, 470 stored and
    // 50 waiting, the room is 30: 30 fly off, 20 stay in collectBeyond and the new header shows
    // 20.
    const int32_t pending = info.collectBeyond != 0 ? info.collectBeyond : (row ? row->productionCount : 0);
    Statistics();
    const int32_t room = app->metalAccommodate - app->metal;
    GameMgr* mgr = GameMgr::Instance();
    // A store at or over its capacity takes nothing: the batch stays.
    if (room <= 0) {
        mgr->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect4);
        MachineHeaders()->ShowClickStateHeader(HeaderState::BeyondBtn, standPos.get(), Action([] {
            UIManager::Instance()->ShowLayer<MetalDlg>(std::string("Beyond"));
            GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect5);
        }));
        ShowCollectBtn(pending);
        return;
    }
    app->collectAccumulatorCount += 1;
    EventManager::Instance()->TriggerEvent("EventGlobalTaskCheck");
    auto reportPart = [](int32_t) { GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect3); };
    if (pending <= room) {
        RecycleHeader(collectBtn);
        FlyMetal(standPos.get(), pending, 7, reportPart);
        // Both must be 0 before AutoWork: it derives the timer from the progress, and a leftover
        // rest would be taken for the size of the next batch.
        info.collectBeyond = 0;
        info.machineProgress = 0;
        AutoWork();
        return;
    }
    RecycleHeader(collectBtn);
    mgr->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect4);
    FlyMetal(standPos.get(), room, 3, reportPart);
    // Progress is left as it is and AutoWork is not called, so this path starts no new cycle: the
    // rest has to be collected first.
    info.collectBeyond = pending - room;
    ShowCollectBtn(info.collectBeyond);
}

void AccumulatorMachine::AutoClickStateHeader() {
    if (BaseHeaderBtn* header = collectBtn.get()) header->Click();
}

// Passes on the gain over the level below: 800 after 500 adds 300, and level 0 has no row below
// and adds its whole amount. The level must already be the new one, and a second call for it would
// add the gain twice.
void AccumulatorMachine::AddCount() {
    const AccumulatorConfigData* row = CurRow();
    if (!row) return;
    const AccumulatorConfigData* below = levelRows.At(constructInfo->level - 1);
    GameMgr::Instance()->UpdateMetalAccommodate(below ? row->accommodate - below->accommodate : row->accommodate);
}

void AccumulatorMachine::UpdateMachineProgress(float levelSecond) {
    if (const AccumulatorConfigData* row = CurRow()) CreditLevelSeconds(*constructInfo, row->productionTime, levelSecond);
}

void AccumulatorMachine::MachineInit() {
    EnergyBuild::MachineInit();
    ReadXlsx();
    // Level time is credited before the progress is tested, so the branches below judge the
    // updated share. Free with progress 1 is how Update leaves a finished cycle, and it is offered
    // here again, with a rest in collectBeyond going before the full count.
    UpdateMachineProgress(LevelManager::Instance()->LevelGameSceneTotalTime());
    ConstructInfo& info = *constructInfo;
    const AccumulatorConfigData* row = CurRow();
    if (row && info.machineState == MachineState::Working && info.machineProgress < 1) {
        if (OutLineCompute(row->productionTime)) AutoWork();
    } else if (row && info.machineState == MachineState::Free && info.machineProgress >= 1) {
        ShowCollectBtn(info.collectBeyond != 0 ? info.collectBeyond : row->productionCount);
    }
    isInit = true;
}

void AccumulatorMachine::SendTask(Row info) {
    ReadXlsx();
    // The base makes the same tests but returns without telling. Testing here first keeps the
    // writes below from touching the record for another building's row or past the last level.
    if (!IsOwnRow(info) || !NextRow()) return;
    LevelMachine::SendTask(info);
    constructInfo->state = MachineState::Building;
    constructInfo->machineProgress = 0;
}

void AccumulatorMachine::OnBuildStart(Record info) {
    EnergyBuild::OnBuildStart(info);
    if (!info || info->type != constructInfo->type || info->id != constructInfo->id) return;
    if (BaseHeaderBtn* header = collectBtn.get()) header->gameObject()->SetActive(true);
}

// Sets the state back to Working and goes on from the record's progress, which SendTask set to 0
// when the job was sent.
void AccumulatorMachine::OnCancelBuild() { AutoWork(); }

void AccumulatorMachine::RepairTask() {
    EnergyBuild::RepairTask();
    ConstructInfo& info = *constructInfo;
    const AccumulatorConfigData* row = CurRow();
    // The whole time: the worker resumes at the share done.
    info.progressTime = row ? row->repairExpendTime : 0;
    EventManager::Instance()->TriggerEvent("SpacemanTask", buildTask);
    // SelfRepair looks each frame outside an assault whether a repair header is missing. This flag
    // keeps it from offering the repair again once the reference is dropped below.
    info.isSendTask = true;
    info.isComplete = false;
    if (BaseHeaderBtn* header = repairBtn.get(); header && header->gameObject()->activeInHierarchy()) header->RecycleSelf();
    if (!IsRestoring()) GameMgr::Instance()->DoBattleStatistics(BattleStatisticsEnum::Battle11);
    repairBtn = engine::Ref<BaseHeaderBtn>();
}

void AccumulatorMachine::SelfRepair(float dt) {
    ConstructInfo& info = *constructInfo;
    if (Electric* e = GetElectric(); e && e->HealTick(repairTime, dt)) {
        // Free is set before the call because AutoWork returns early for an unbuilt machine, which
        // must not stay marked as damaged.
        info.machineState = MachineState::Free;
        AutoWork();
    }
    if (info.machineState == MachineState::Badly && !repairBtn && !info.isSendTask) {
        info.progressRate = 0;
        repairBtn = engine::Ref<BaseHeaderBtn>(MachineHeaders()->ShowClickStateHeader(
            HeaderState::RepairBtn, standPos.get(), Action(this, &AccumulatorMachine::RepairTask)));
    }
}

void AccumulatorMachine::ShowFillTweens(bool play) {
    engine::Transform* fill = Tool::FindChild(transform(), "FillImg");
    if (!fill) return;
    if (play) engine::DOPlay(fill);
    else engine::DOPause(fill);
}

void AccumulatorMachine::Update() {
    if (!constructInfo) return;
    ConstructInfo& info = *constructInfo;
    const float dt = engine::Time::deltaTime();
    // During an assault neither the healing nor the repair offer runs; the display and the timer
    // below still do.
    if (!EnemyManager::Instance()->isInAssaultEvent) {
        SelfRepair(dt);
        if (info.level == -1) return;
    }
    auto setShown = [](engine::Component* c, bool shown) {
        if (c) c->gameObject()->SetActive(shown);
    };
    // The damaged states return, so the production timer stands still and keeps its value. The
    // others reach the test after the switch, where only Working counts time.
    switch (info.machineState) {
        case MachineState::Badly:
        case MachineState::Mild:
            setShown(collectBtn.get(), false);
            if (engine::GameObject* c = countDown.get()) c->SetActive(false);
            ShowFillTweens(false);
            return;
        case MachineState::Building: setShown(collectBtn.get(), false); break;
        case MachineState::Free:
            setShown(collectBtn.get(), true);
            if (engine::GameObject* c = countDown.get()) c->SetActive(true);
            ShowFillTweens(true);
            break;
        default: break;
    }
    if (!isInit || info.machineState != MachineState::Working || info.machineProgress >= 1) return;
    timer += dt;
    info.machineProgress = totalTime > 0 ? std::min(1.0f, timer / totalTime) : 1.0f;
    if (info.machineProgress < 1) return;
    info.machineState = MachineState::Free;
    const AccumulatorConfigData* row = CurRow();
    ShowCollectBtn(row ? row->productionCount : 0);
}

void AccumulatorMachine::OnCompleteTap() {
    // A repair only informs the tower component; a build or upgrade also gives experience, raises
    // the capacity and sends OnLevelUp. Both then share the ending below.
    CompleteJob([this](bool isRepair) {
        ConstructInfo& record = *constructInfo;
        if (isRepair) {
            if (Electric* e = GetElectric()) e->OnMaintainOver();
        } else {
            const AccumulatorConfigData* row = CurRow();
            EnergyBuild::AddExp(standPos.get(), row ? row->experience : 0);
            AddCount();
            gameObject()->SendMessage("OnLevelUp", record.level);
        }
        EventManager::Instance()->TriggerEvent("EventBuildComplete", buildingInfo);
        record.machineState = MachineState::Free;
        buildHeaderBtn = engine::Ref<BaseHeaderBtn>();
        // Without this reset SelfRepair would not offer a repair the next time the machine is
        // badly damaged. FinishAtOnce then puts up a full batch, and collecting it starts
        // production again.
        record.isSendTask = false;
        FinishAtOnce();
        ShowBuildInfoDlg(nullptr);
        if (engine::Transform* smoke = transform()->Find("Smoke")) smoke->gameObject()->SetActive(false);
        if (engine::GameObject* after = buildAfter.get())
            if (engine::Transform* group = after->transform()->Find("FloatGroup")) group->gameObject()->SetActive(true);
        RecyclePyramid();
        Statistics();
    });
}

void AccumulatorMachine::Statistics() {
    ReportBuildCount(BuildManager::Instance()->GetElectricBuildList(), constructInfo->level, "炼金器");
}

void AccumulatorMachine::Statistics(bool isCollect) {
    // The ordinal in the report comes from the object's name in the scene, so a renamed or
    // additional accumulator is reported without one.
    const std::string& name = gameObject()->name();
    std::string ordinal;
    if (name == "xudianchi0") ordinal = "一";
    else if (name == "xudianchi1") ordinal = "二";
    else if (name == "xudianchi2") ordinal = "三";
    if (isCollect)
        GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect8,
                                                        "第" + ordinal + "个炼晶器正在生产图标");
    else
        GameMgr::Instance()->DoAutoProductionStatistics(AutoProductionStatisticsEnum::Collect1,
                                                        "第" + ordinal + "个炼晶器生产晶石");
}

}  // namespace game
