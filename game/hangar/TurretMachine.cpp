/*
 * Runs the turret building's jobs: TaskInfo posts a build or upgrade, RepairTask posts a repair,
 * and OnCompleteTap closes either and passes the result to the Turret on the same object. The
 * shared ConstructInfo record carries the state between these steps, with isSendTask marking a job
 * under way. Update heals and offers repairs only outside an assault, while Turret::Update acts
 * only during one.
 */
#include "game/hangar/TurretMachine.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/MonoUtility.h"
#include "game/core/PoolManager.h"
#include "game/guide/BaseGuideStep.h"
#include "game/hangar/EnemyManager.h"
#include "game/hangar/Turret.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/buildings/BuildingEvent.h"
#include "game/station/buildings/BuildingSteps.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TurretMachine);

namespace {
HeaderDlg* TurretHeaders() {
    UIManager::Instance()->ShowLayer<HeaderDlg>();
    return UIManager::Instance()->GetLayer<HeaderDlg>();
}
}  // namespace

Turret* TurretMachine::GetTurret() {
    if (!turret) turret = engine::Ref<Turret>(GetComponent<Turret>());
    return turret.get();
}

void TurretMachine::Start() {
    EnergyBuild::Start();
    // At most one guide step is started: the first whose trigger holds.
    for (BaseGuideStep* step : gameObject()->GetComponents<BaseGuideStep>())
        if (step->CheckTrigger()) {
            StartGuideStepWhenFree(this, step);
            break;
        }
}

void TurretMachine::TaskInfo(float tempTime, const std::vector<GoodsInfo>& goodsInfos) {
    ConstructInfo& info = *constructInfo;
    // A job resumed from the save was paid when it was first posted.
    if (info.progressRate <= 0 && !IsRestoring()) {
        GameMgr::Instance()->ReduceGoodsCount(goodsInfos);
        if (BaseHeaderBtn* header = levelUpHeader.get()) {
            engine::GameObject* go = header->gameObject();
            PoolManager::Instance()->PushItem(go->name(), go);
        }
        // The header now belongs to the pool and may be handed out again, so the reference to it
        // is dropped.
        levelUpHeader = nullptr;
    }
    buildTask = NewBuildTask();
    // Whole times here and in the repair: the worker resumes at the share done.
    info.progressTime = tempTime;
    PostTask();
    info.isSendTask = true;
    info.isComplete = false;
}

// The repair time comes from the current level's row, or is 0 when there is none.
void TurretMachine::RepairTask() {
    BaseBuilding::RepairTask();
    RecycleHeader(repairBtn);
    ConstructInfo& info = *constructInfo;
    const TurretConfigData* row = CurRow();
    info.progressTime = row ? row->repairExpendTime : 0;
    PostTask();
    info.isSendTask = true;
    info.isComplete = false;
}

void TurretMachine::OnCompleteTap() {
    // A repair restores health through OnMaintainOver; a build or upgrade sends the new level,
    // which makes the turret load that level's row.
    CompleteJob([this](bool isRepair) {
        ConstructInfo& record = *constructInfo;
        if (isRepair) {
            if (Turret* t = GetTurret()) t->OnMaintainOver();
        } else {
            const TurretConfigData* row = CurRow();
            EnergyBuild::AddExp(standPos.get(), row ? row->experience : 0);
            SendMessage("OnLevelUp", record.level);
        }
        Statistics();
        GameMgr::Instance()->DoBuildStatistics(*buildingInfo, record, StatisticsEnum::LevelUpComplete);
        // The building may be gone when the delayed calls run, so they test this reference first.
        // The turn starts at 1.5 s and lasts 1 s, ending as the dialog opens at 2.5 s.
        engine::Ref<TurretMachine> self(this);
        MonoUtility::Invoke(
            this,
            [self] {
                if (self) engine::DOLocalRotate(self->transform(), glm::vec3(0, 90, 0), 1).SetOwner(self.get());
            },
            1.5f);
        MonoUtility::Invoke(
            this,
            [self] {
                if (self) self->ShowBuildInfoDlg(nullptr);
            },
            2.5f);
        EventManager::Instance()->TriggerEvent(BuildingEvent::EventBuildComplete, buildingInfo);
        record.machineState = MachineState::Free;
        buildHeaderBtn = nullptr;
        // Clearing this lets the turret fight again and lets Update offer a later repair.
        record.isSendTask = false;
        RecyclePyramid();
    });
}

void TurretMachine::Statistics() {
    ReportBuildCount(BuildManager::Instance()->GetTurretList(), constructInfo->level, "炮台");
}

void TurretMachine::Update() {
    if (!constructInfo) return;
    ConstructInfo& info = *constructInfo;
    if (info.level == -1 || EnemyManager::Instance()->isInAssaultEvent) return;
    // HealTick is true only on the tick that reaches full health, so the state is set to Free once
    // and not on every frame.
    if (Turret* t = GetTurret(); t && t->HealTick(repairTime, engine::Time::deltaTime()))
        info.machineState = MachineState::Free;
    // The button test prevents a second button, and isSendTask prevents one while the repair is
    // already being worked on.
    if (info.machineState == MachineState::Badly && !repairBtn && !info.isSendTask) {
        HeaderDlg* headers = TurretHeaders();
        if (!headers) return;
        engine::Ref<TurretMachine> self(this);
        repairBtn = engine::Ref<BaseHeaderBtn>(headers->ShowClickStateHeader(HeaderState::RepairBtn, standPos.get(), Action([self] {
            if (self) self->RepairTask();
        })));
    }
}

}  // namespace game
