// The repair of a start: the records of unfinished main steps 0 to 8 go back
// to None, and what a half-played main step changed in the station is undone.
// Only a step that had started is undone, only an architecture at the step's
// own level (or building to it) is lowered, and a station the player has
// already taken beyond the step counts the step done.

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/ResEnum.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/WarehouseData.h"
#include "game/guide/GuideManager.h"
#include "game/station/BuildData.h"
#include "game/tasks/MainLineTaskData.h"

namespace game {

namespace {

using Status = GuideStepData::GuideStepStatus;

// The sub-step that ends each opening main step.
int32_t LastSubStepOf(GuideMainStep step) {
    switch (step) {
        case GuideMainStep::PlatformVisit: return 4;
        case GuideMainStep::BuildCounter: return 3;
        case GuideMainStep::FirstCustomer: return 4;
        case GuideMainStep::FirstMake: return 3;
        case GuideMainStep::FirstOrder: return 1;
        case GuideMainStep::BuildSteel: return 8;
        case GuideMainStep::LevelUpTechnology: return 8;
        case GuideMainStep::BuildProductionUnits: return 7;
        default: return -1;
    }
}

// The coins of the first price of the architecture table's row for `level`.
template <class Db>
int32_t RefundOfLevel(int32_t level) {
    auto db = ConfigManager::Instance().GetDatabase<Db>();
    auto row = db ? db->GetDataByKey(std::to_string(level)) : nullptr;
    return row && !row->expendGoods.empty() ? row->expendGoods.front().count : 0;
}

enum class Undo { Nothing, Lowered, Beyond };

// Lowers the architecture from level `to` + 1, or from a build running to
// it, back to `to` and refunds that level's price. One the player raised
// beyond it is left alone.
template <class Db>
Undo LowerArchitecture(ArchitectureType type, int32_t id, int32_t to) {
    auto info = ArchitectureData::Instance()->GetArchitectureInfo(static_cast<int32_t>(type), id);
    if (!info) return Undo::Nothing;
    const bool atStepLevel = info->level == to + 1 && info->isComplete;
    const bool buildingToIt = info->level == to && !info->isComplete;
    if (!atStepLevel && !buildingToIt) return info->level > to ? Undo::Beyond : Undo::Nothing;
    UserCtrl::Instance()->UpdateCoin(RefundOfLevel<Db>(to + 1));
    info->isComplete = true;
    info->isTimeEnd = false;
    info->progressRate = 0;
    info->level = to;
    info->machineProgress = 0;
    info->machineProgressCount = 0;
    return Undo::Lowered;
}

void LockDistrict(int32_t id) {
    for (auto& d : UnlockDistrictData::Instance()->UnlockDistrictInfos)
        if (d.id == id) {
            d.status = 0;
            return;
        }
}

void RefundPaper(int32_t paperId) {
    WarehouseData* warehouse = WarehouseData::Instance();
    if (warehouse->IsPaperUnlock(paperId)) {
        auto db = ConfigManager::Instance().GetDatabase<GoodsConfigDatabase>();
        auto row = db ? db->GetDataByKey(std::to_string(paperId)) : nullptr;
        auto paper = warehouse->GetUnlockPaperInfo(paperId);
        if (row && !row->paperChipArr.empty()) {
            UserCtrl::Instance()->UpdateRes(ResEnum::PaperChip, row->paperChipArr[0]);
            if (paper && paper->star == 1 && row->paperChipArr.size() > 1)
                UserCtrl::Instance()->UpdateRes(ResEnum::PaperChip, row->paperChipArr[1]);
        }
    }
    warehouse->ClearPaperInfo(paperId);
}

}  // namespace

void GuideManager::ClearConstructionProgress(int32_t buildType, int32_t id) {
    auto info = BuildData::Instance()->GetConstructInfoByTypeAndId(static_cast<BuildType>(buildType), id);
    if (!info) return;
    info->progressRate = 0;
    info->level = -1;
    info->isSendTask = false;
    info->isComplete = false;
}

bool GuideManager::HasStarted(GuideMainStep mainStep) const {
    for (const auto& s : stepDatas)
        if (s.mainId == mainStep && s.status != Status::None) return true;
    return false;
}

void GuideManager::ResetAllSubStepData(GuideMainStep mainStep) {
    if (!IsCompleteMainGuide(mainStep)) SetMainStepStatus(mainStep, Status::None, false);
}

void GuideManager::MarkMainStepDone(GuideMainStep mainStep) {
    const int32_t last = LastSubStepOf(mainStep);
    if (last < 0) return;
    SetMainStepStatus(mainStep, Status::Complete, false);
    for (int32_t i = 0; i <= last; ++i) GetGuideStepData(mainStep, i).status = Status::Complete;
    GetGuideStepData(mainStep, last).isLastStep = true;
    engine::Log::Info(std::string("GuideManager: the station is past ") + GuideMainStepName(mainStep) + "; counted done");
}

void GuideManager::PreDealStepData() {
    if (answerAsDone) return;
    using M = GuideMainStep;
    // Decided on the records as saved: which interrupted step to undo.
    auto interrupted = [this](M m) { return IsStartMainGuide(m, false) && HasStarted(m); };
    const bool counter = interrupted(M::BuildCounter), steel = interrupted(M::BuildSteel),
               technology = interrupted(M::LevelUpTechnology), counterUp = interrupted(M::LevelUpCounter),
               make = interrupted(M::FirstMake), production = interrupted(M::BuildProductionUnits),
               paper = interrupted(M::UnlockPaper);

    for (M m : {M::PlatformVisit, M::FirstCustomer, M::BuildSteel, M::BuildCounter, M::FirstMake, M::FirstOrder,
                M::LevelUpTechnology, M::BuildProductionUnits, M::UnlockPaper})
        ResetAllSubStepData(m);

    if (counter && LowerArchitecture<CounterArchitectureConfigDatabase>(ArchitectureType::Counter, 21, 0) == Undo::Beyond)
        MarkMainStepDone(M::BuildCounter);
    if (steel) {
        const Undo u = LowerArchitecture<SteelProductArchitectureConfigDatabase>(ArchitectureType::RolledSteelProduct, 8, 0);
        if (u == Undo::Beyond) {
            MarkMainStepDone(M::BuildSteel);
        } else {
            LockDistrict(1);
            if (u == Undo::Lowered) UserData::Instance()->steelAccommodate = 5;
        }
    }
    if (technology) {
        if (LowerArchitecture<TechnologyArchitectureConfigDatabase>(ArchitectureType::Technology, 0, 1) == Undo::Beyond) {
            MarkMainStepDone(M::LevelUpTechnology);
        } else {
            LockDistrict(2);
            UserData::Instance()->technologyLevel = 1;
            if (rollbackMainTask) rollbackMainTask(0);
            else MainLineTaskData::Instance()->RollbackTask(0);
        }
    }
    if (counterUp) {
        const Undo a = LowerArchitecture<CounterArchitectureConfigDatabase>(ArchitectureType::Counter, 21, 1);
        const Undo b = LowerArchitecture<WorkbenchArchitectureConfigDatabase>(ArchitectureType::Workbench, 12, 1);
        // Replayed from its start, so the records must agree with the station.
        if (a == Undo::Lowered || b == Undo::Lowered) SetMainStepStatus(M::LevelUpCounter, Status::None, false);
    }
    if (make) {
        WarehouseData::Instance()->ClearAllMakingGoodsInfo();
        UserData::Instance()->steel = UserData::Instance()->beginSteel;
    }
    if (production) {
        if (LowerArchitecture<ProductionUnitsAritectureConfigDatabase>(ArchitectureType::ProductionUnits, 17, 0) ==
            Undo::Beyond)
            MarkMainStepDone(M::BuildProductionUnits);
        else
            LockDistrict(3);
    }
    if (paper) RefundPaper(2100);
}

}  // namespace game
