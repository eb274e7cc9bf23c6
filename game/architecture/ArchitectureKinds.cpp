/*
 * Carries what single architecture kinds do on top of their shared base, chiefly when a build or
 * upgrade is confirmed. Figures flow from the level rows into UserData or a manager singleton, so
 * the rows have to match the new level before ClickCompleteBtnAfter reads them. The mine area and
 * exhibition kinds act on their own subsystem first and then hand over to LevelArchitecture. The
 * technology centre replaces the camera sequence with its own timed one, and the factory at the
 * end turns a type value into a component on a given object.
 */
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/ArchitectureGuide.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/architecture/TechnologyUpperPreviewDlg.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/CounterManManager.h"
#include "game/exhibition/BatteryAttactMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/guide/GuideManager.h"
#include "game/tasks/TaskDlgs.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TechnologyArchitecture);
ENGINE_REGISTER_CLASS(MetalEnergizedArchitecture);
ENGINE_REGISTER_CLASS(SteelEnergizedArchitecture);
ENGINE_REGISTER_CLASS(TitaniumEnergizedArchitecture);
ENGINE_REGISTER_CLASS(CounterArchitecture);
ENGINE_REGISTER_CLASS(WarehouseArchitecture);
ENGINE_REGISTER_CLASS(WorkbenchArchitecture);
ENGINE_REGISTER_CLASS(ProductionUnitsAritecture);
ENGINE_REGISTER_CLASS(MaterialConverterArchitecture);
ENGINE_REGISTER_CLASS(TellurionArchitecture);
ENGINE_REGISTER_CLASS(TurretArchitecture);
ENGINE_REGISTER_CLASS(MetalDivertorArchitecture);
ENGINE_REGISTER_CLASS(ExhibitionHallCounterArchitecture);

// ---- technology centre ----

void TechnologyArchitecture::UpdateUserData() {
    // Without an entry there is no level to look up, so the rows and the cached build time stay as
    // they were.
    if (!architectureInfo) return;
    // A locked centre does not happen; its rows follow the level alone.
    rows.Load(*architectureInfo, 0);
    // With no next row the cached time keeps its last value, so it says nothing about whether a
    // further level exists.
    if (rows.nextData) nextDataBuildExpendTime = rows.nextData->buildExpendTime;
}

void TechnologyArchitecture::OnMouseClick() {
    // isComplete is false from the start of an upgrade until it is confirmed. A tap in that time
    // shows only the notice, and neither the guide step nor the task list is reached.
    if (architectureInfo && !architectureInfo->isComplete) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("科技中心升级中"));
        return;
    }
    GuideStepOver(GuideMainStep::LevelUpTechnology, 4, true);
    UIManager::Instance()->ShowLayer<MainTaskLayer>();
}

// The gate here is the main task list, so the manager's lookups for something to upgrade pass over
// the centre while a task is open.
bool TechnologyArchitecture::ISCanUpperLevel() { return MainTaskLayer::CheckTaskIsAllComplete(); }

int32_t TechnologyArchitecture::GetMaxLevel(int32_t level) {
    // -1 is replaced by the entry's level before the cap is applied. The upgrade dialog passes
    // level + 1 for its next picture, so at level 9 it asks for 10 and gets stage 9 again.
    if (level == -1 && architectureInfo) level = architectureInfo->level;
    return std::min(level, 9);
}

void TechnologyArchitecture::ClickCompleteBtnAfter() {
    // The new level is stored before the events go out, because a listener that reads
    // technologyLevel would otherwise still work with the old one.
    UserData::Instance()->technologyLevel = architectureInfo->level;
    EventManager* em = EventManager::Instance();
    em->TriggerEvent("UpdateScienceLevel");
    em->TriggerEvent("EventCheckUnlock");
    em->TriggerEvent("EventCheckUpLevel");
    em->TriggerEvent("EventMainTaskLevelRefresh");
    UnlockDistrictManager::Instance()->CheckUnlockDistrict();
    // Reaching level 3 reports "User_Lv3", used both as the event and as its label.
    const std::string key = "User_Lv" + std::to_string(architectureInfo->level);
    GameMgr::Instance()->DoGameStatisticsEvent(key, key, "1");
}

// Both coroutines start in the same frame, so their delays run side by side: the camera turns back
// after 2 seconds and the preview opens at 2.5, half a second later. Chaining them would add the
// delays up to 4.5.
void TechnologyArchitecture::ScaleCamera() {
    if (CameraManager::HasInstance()) CameraManager::Instance()->CloseLook(transform()->position(), 35, nullptr);
    UIManager::Instance()->HideLayer<MainLayer>();
    StartCoroutine(ReturnCamera());
    StartCoroutine(WaitShowPreviewDlg());
}

engine::Routine TechnologyArchitecture::ReturnCamera() {
    co_yield engine::WaitForSeconds(2);
    // The manager is looked up again after the wait, since the one that moved the camera in may be
    // gone by then. MainLayer, hidden by ScaleCamera, is not shown again here.
    if (CameraManager::HasInstance()) CameraManager::Instance()->BackFromCloseLook(nullptr, false);
}

engine::Routine TechnologyArchitecture::WaitShowPreviewDlg() {
    co_yield engine::WaitForSeconds(2.5f);
    UIManager::Instance()->ShowLayer<TechnologyUpperPreviewDlg>();
}

// ---- capacity and service kinds ----

void CounterArchitecture::ClickCompleteBtnAfter() {
    // Without a current row the previous limits stay in force instead of falling to zero.
    if (!rows.curData) return;
    UserData::Instance()->deskMaxCustomerNum = rows.curData->ordeLimit;
    UserData::Instance()->orderDispatchTime = rows.curData->orderInterval;
}

void CounterArchitecture::ScaleCamera() {
    CounterManManager::Instance()->PlayHappy();
    BaseArchitecture::ScaleCamera();
}

void WarehouseArchitecture::ClickCompleteBtnAfter() {
    if (!rows.curData) return;
    UserData::Instance()->propAccommodate = rows.curData->accommodate;
    UserData::Instance()->specialAccommodate = rows.curData->specialAccommodate;
    // The special capacity goes two ways, into the UserData field and through UserCtrl; a change
    // to one has to be matched in the other.
    UserCtrl::Instance()->UpdateMagnesiumAccommodate(rows.curData->specialAccommodate);
}

void WorkbenchArchitecture::ClickCompleteBtnAfter() {
    if (!rows.curData) return;
    UserData::Instance()->productionLocation = rows.curData->productionLocation;
    UserData::Instance()->productionEfficiency = rows.curData->efficiency;
}

void ProductionUnitsAritecture::ClickCompleteBtnAfter() {
    // The upgrade dialog lists the goods of this value + 1, so it has to follow the entry's level
    // at each completion.
    UserData::Instance()->productionUnitsLevel = architectureInfo->level;
}

void MaterialConverterArchitecture::UpdateUserData() {
    LevelArchitecture::UpdateUserData();
    auto perMinute = [](const auto& row) {
        // A missing row or a time of 0 gives a rate of 0 and never reaches ProductionPerMinute,
        // which gets the time as a divisor-like period.
        return row && row->productionTime > 0
                   ? ProductionPerMinute(row->productionCount, static_cast<float>(row->productionTime))
                   : 0.0f;
    };
    curProduction = perMinute(rows.curData);
    nextProduction = perMinute(rows.nextData);
}

// ---- the mine area's kinds ----

void TurretArchitecture::ClickCompleteBtnAfter() {
    // Level 1 at this point means that the first build has just been confirmed. Later upgrades
    // leave the attack time alone and only renew the model list.
    if (architectureInfo && architectureInfo->level == 1) CollectionMgr::Instance()->RefrishAttackTime();
    BatteryAttactMgr::Instance()->UpdateModelList();
    LevelArchitecture::ClickCompleteBtnAfter();
}

void MetalDivertorArchitecture::UpdateUserData() {
    LevelArchitecture::UpdateUserData();
    // Has to follow the base call, as it derives its figures from the rows for the current level.
    DataInit();
}

void MetalDivertorArchitecture::DataInit() {
    // A step under a second would tick every frame: it counts as one.
    auto perMinute = [](const auto& row) {
        // Unlike the converter, a time of 0 does not stop production here: it is raised to 1 and
        // gives the rate of a one-second step. Only a missing row yields 0.
        return row ? ProductionPerMinute(row->productionCount, std::max(1.0f, row->productionTime)) : 0.0f;
    };
    curProduction = perMinute(rows.curData);
    nextProduction = perMinute(rows.nextData);
    if (rows.nextData) nextDataBuildExpendTime = rows.nextData->buildExpendTime;
    // At level 0 the collector is not built yet, so the shared rate is left untouched.
    if (architectureInfo && architectureInfo->level >= 1) CollectionMgr::Instance()->collectorProduction = curProduction;
}

void MetalDivertorArchitecture::ClickCompleteBtnAfter() {
    // Opening the area belongs to the first build alone, while the tool setup and the resource
    // unlock below run at every completed level.
    if (architectureInfo && architectureInfo->level == 1) {
        engine::Log::Info("解锁矿石收集器成功");
        CollectionMgr::Instance()->UnLockMinerArea();
    }
    CollectoToolMgr::Instance()->Init();
    LevelArchitecture::ClickCompleteBtnAfter();
    UserData::Instance()->AddUnlockRes(ResEnum::ConverterMaterial);
}

// ---- exhibition counter ----

void ExhibitionHallCounterArchitecture::ClickCompleteBtnAfter() {
    // A missing entry counts as level 0 and id 0, which keeps it out of the branch that opens a
    // booth.
    const int32_t level = architectureInfo ? architectureInfo->level : 0;
    const int32_t id = architectureInfo ? architectureInfo->id : 0;
    if (level == 1) {
        // The booth is opened before UpDataList runs, so that the renewed list can take it in.
        ExhibitionMgr::Instance()->UnLockExhibitPos(id);
        engine::Log::Info("解锁" + std::to_string(id) + "展台成功");
        GameMgr::Instance()->DoGameStatisticsEvent("Create_QT", "Create_QT", "1");
    } else {
        // Booth 3 reaching level 2 reports "QT_Lv" with "3" as the label and "2" as the value.
        GameMgr::Instance()->DoGameStatisticsEvent("QT_Lv", std::to_string(id), std::to_string(level));
    }
    ExhibitionMgr::Instance()->UpDataList();
    LevelArchitecture::ClickCompleteBtnAfter();
}

engine::Routine ExhibitionHallCounterArchitecture::ReturnCamera() {
    co_yield engine::WaitForSeconds(2);
    if (CameraManager::HasInstance())
        CameraManager::Instance()->BackFromCloseLook(
            [] {
                // The guide state is read when the callback runs, not when the wait ends. The
                // callback captures nothing, so it does not depend on this architecture still
                // existing.
                GuideManager* guide = GuideManager::Instance();
                // Either flag is enough to stop: a guide that is finished or already under way
                // must not be started a second time.
                if (guide->IsCompleteMainGuide(GuideMainStep::ExhibitionHall) || guide->isStartedExhibitionHallGuide)
                    return;
                EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::ExhibitionHall, 1);
            },
            true);
    // Runs straight after the return has been requested; it is not tied to the callback above.
    UIManager::Instance()->ShowLayer<MainLayer>();
}

// ---- factory ----

namespace {
// T has to derive from BaseArchitecture; the return type then brings the differing classes of the
// switch to one pointer type.
template <class T>
BaseArchitecture* AddKind(engine::GameObject* go) {
    return go->AddComponent<T>();
}
}  // namespace

BaseArchitecture* AddArchitectureOfType(ArchitectureType type, engine::GameObject* go) {
    // There is no default label, so a compiler can warn when a new kind lacks its case. The throw
    // below catches numbers cast to the enum that match no kind.
    switch (type) {
        case ArchitectureType::Technology: return AddKind<TechnologyArchitecture>(go);
        case ArchitectureType::MetalProduct: return AddKind<MetalProductArchitecture>(go);
        case ArchitectureType::TitaniumAlloyProduct: return AddKind<TitaniumProductArchitecture>(go);
        case ArchitectureType::RolledSteelProduct: return AddKind<SteelProductArchitecture>(go);
        case ArchitectureType::TitaniumAlloyEnergized: return AddKind<TitaniumEnergizedArchitecture>(go);
        case ArchitectureType::MetalEnergized: return AddKind<MetalEnergizedArchitecture>(go);
        case ArchitectureType::RolledSteelEnergized: return AddKind<SteelEnergizedArchitecture>(go);
        case ArchitectureType::Workbench: return AddKind<WorkbenchArchitecture>(go);
        case ArchitectureType::Turret: return AddKind<TurretArchitecture>(go);
        case ArchitectureType::ProductionUnits: return AddKind<ProductionUnitsAritecture>(go);
        case ArchitectureType::Warehouse: return AddKind<WarehouseArchitecture>(go);
        case ArchitectureType::MaterialConverter: return AddKind<MaterialConverterArchitecture>(go);
        case ArchitectureType::MetalDivertor: return AddKind<MetalDivertorArchitecture>(go);
        case ArchitectureType::Counter: return AddKind<CounterArchitecture>(go);
        case ArchitectureType::ExhibitionHallCounter: return AddKind<ExhibitionHallCounterArchitecture>(go);
        case ArchitectureType::None: return nullptr;
    }
    throw std::out_of_range("type");
}

}  // namespace game
