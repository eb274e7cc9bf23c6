/*
 * Answers, for one main-line task, whether it is done, how far along it is, what its target is and
 * where to send the player for it. Each public query finds the config row by the task's id, picks
 * a checker by the row's type and passes both on; without either it falls back to a neutral
 * result. Checkers are made on first use and shared by all tasks of a kind, so they hold no task
 * state and parse the row's arguments again on each call that needs them. CountChecker carries the
 * common rules, and the kinds override what differs. Nothing here changes a task; the counters are
 * raised by the task record.
 */
#include "game/tasks/MainTaskChecker.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/config/ConfigManager.h"
#include "game/economy/EconomyDlgs.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// A row with empty or unreadable args yields zero for type, count and level, so the checkers need
// no separate case for it.
MainTaskArgs Args(const MainTaskConfigData& row) { return MainTaskChecker::ReadArgs(row).value_or(MainTaskArgs()); }

void MainTaskNotice(const char* text) { UIManager::Instance()->ShowLayer<NoticeDlg>(std::string(text)); }

// Does nothing for a null building or before the camera manager exists, so callers may pass a
// lookup result straight in.
void MainTaskFocus(BaseArchitecture* a, bool outline) {
    if (a && CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(a->transform(), false, outline);
}

// The id picks one particular building of the type. Without an architecture manager the call does
// nothing.
void MainTaskFocusOn(ArchitectureType type, int32_t id, bool outline) {
    if (ArchitectureManager::HasInstance()) MainTaskFocus(ArchitectureManager::Instance()->GetArchitectureData(type, id), outline);
}

// Acts as if the player had pressed the explore button, and does nothing while the main layer is
// not there.
void MainTaskExplore() {
    if (MainLayer* main = UIManager::Instance()->GetLayer<MainLayer>()) main->OnExploreBtClick();
}

void MainTaskOpenMaking() { UIManager::Instance()->ShowLayer<MakeLayer>(); }

// Tells the player that the district is locked, then moves the camera to it.
void MainTaskShowDistrict(int32_t district) {
    MainTaskNotice("区域未解锁");
    UnlockDistrictManager::Instance()->MoveCameraToUnlockDistrict(district);
}

// Counts against `count`; the kinds differ in their build type and go action.
class CountChecker : public IMainTaskChecker {
public:
    // Counts may run past the target, hence the comparison with at least: a count of 5 is met by 5
    // and by 7.
    bool IsComplete(const MainTaskData& task, const MainTaskConfigData& row) override {
        return task.taskCount >= Args(row).count;
    }
    // The fixed value for kinds that work out no rate of their own; MainBuildTaskChecker and
    // MainUpLevelNumberChecker override it.
    float GetRate(const MainTaskData&, const MainTaskConfigData&) override { return 1; }
    int32_t GetTaskCount(const MainTaskData&, const MainTaskConfigData& row) override { return Args(row).count; }
    // MainTaskChecker::GetTaskLevel does not catch this, so its callers must test the task's kind
    // first, as InitUpToLevelData does.
    int32_t GetTaskLevel(const MainTaskData& task, const MainTaskConfigData&) override {
        throw std::logic_error("main task " + std::to_string(task.id) + ": its kind asks for no level");
    }
    // The meaning of the number depends on the kind: an architecture type for building tasks, a
    // resource for collecting tasks.
    int32_t GetTaskBuildType(const MainTaskData&, const MainTaskConfigData& row) override { return Args(row).type; }
};

}  // namespace

// Complete at the first check, so such a task passes from Working to Reward within the refresh
// that puts it in the list. Going to the target just shows a notice.
class UnLockTaskChecker : public CountChecker {
public:
    bool IsComplete(const MainTaskData&, const MainTaskConfigData&) override { return true; }
    int32_t GetTaskBuildType(const MainTaskData&, const MainTaskConfigData&) override { return 3; }
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData&) override { MainTaskNotice("升级科技中心"); }
};

class MainBuildTaskChecker : public CountChecker {
public:
    // Works from the buildings present, not from the task's counter: 2 of them against a count of
    // 4 give 0.5. The zero test avoids a division by zero, and the result is not capped at 1.
    float GetRate(const MainTaskData&, const MainTaskConfigData& row) override {
        const MainTaskArgs args = Args(row);
        if (args.count == 0) return 0;
        return static_cast<float>(ArchitectureData::Instance()->GetTypeCount(args.type).size()) / args.count;
    }
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData& row) override {
        const MainTaskArgs args = Args(row);
        std::shared_ptr<ArchitectureInfo> unbuilt;
        // Level 0 marks a building not yet built; the first one of the asked type in list order is
        // taken. If there is none, the call ends without doing anything.
        for (const auto& info : ArchitectureData::Instance()->architectureInfos)
            if (info && static_cast<int32_t>(info->architectureType) == args.type && info->level == 0) {
                unbuilt = info;
                break;
            }
        if (!unbuilt) return;
        // With isComplete still false the camera just goes to the building, and no build layer is
        // opened.
        if (!unbuilt->isComplete) {
            MainTaskFocusOn(unbuilt->architectureType, unbuilt->id, true);
            return;
        }
        auto config = ArchitectureManager::Instance()->GetArchitectureConfigData(unbuilt->architectureType, unbuilt->id);
        if (!config) return;
        // The build layer opens only when the building's district is unlocked. Otherwise the
        // player is shown which district to unlock.
        if (UnlockDistrictData::Instance()->CheckDistrictIsUnlock(config->unlockDistrict))
            UIManager::Instance()->ShowLayer<ArchitectureBuildLayer>(unbuilt->architectureType);
        else MainTaskShowDistrict(config->unlockDistrict);
    }
};

class MainUpLevelNumberChecker : public CountChecker {
public:
    float GetRate(const MainTaskData& task, const MainTaskConfigData& row) override {
        const int32_t count = Args(row).count;
        return count == 0 ? 0.0f : static_cast<float>(task.taskCount / count);
    }
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData& row) override {
        if (!ArchitectureManager::HasInstance()) return;
        const int32_t type = Args(row).type;
        ArchitectureManager* manager = ArchitectureManager::Instance();
        // ArchitectureType::None as the argument means no particular type, so the manager's
        // overload without arguments picks the building.
        MainTaskFocus(type == static_cast<int32_t>(ArchitectureType::None) ? manager->GetArchitectureData()
                                                                             : manager->GetArchitectureData(type),
                      true);
    }
};

class MainUpToLevelChecker : public CountChecker {
public:
    // The one checker that answers with a level instead of throwing.
    int32_t GetTaskLevel(const MainTaskData&, const MainTaskConfigData& row) override { return Args(row).level; }
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData& row) override {
        const MainTaskArgs args = Args(row);
        if (ArchitectureManager::HasInstance())
            for (BaseArchitecture* a : ArchitectureManager::Instance()->GetAllCanUpLevelArchitectureData(args.type))
                if (a && a->architectureInfo && a->architectureInfo->level < args.level) {
                    MainTaskFocus(a, true);
                    return;
                }
        // Reached when no upgradable building is below the level, or without an architecture
        // manager. This goes to the log, not to the screen.
        engine::Log::Info("请先升级科技研究室");
    }
};

class MainCollectResourcesChecker : public CountChecker {
public:
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData& row) override {
        const int32_t type = Args(row).type;
        // Numbers from 1000 up are handled before the cast, since they are not looked up among the
        // resources below; they lead to the making layer.
        if (type >= 1000) {
            MainTaskOpenMaking();
            return;
        }
        // Each resource leads to one fixed building, given by type and id, so these ids must match
        // the architecture data. Magnesium has no building here and leads to exploring; a resource
        // not listed does nothing.
        switch (static_cast<ResEnum>(type)) {
            case ResEnum::Coin: MainTaskFocusOn(ArchitectureType::Counter, 21, false); break;
            case ResEnum::Steel: MainTaskFocusOn(ArchitectureType::RolledSteelProduct, 8, true); break;
            case ResEnum::Spar: MainTaskFocusOn(ArchitectureType::MetalProduct, 3, true); break;
            case ResEnum::Titanium: MainTaskFocusOn(ArchitectureType::TitaniumAlloyProduct, 4, true); break;
            case ResEnum::Magnesium: MainTaskExplore(); break;
            case ResEnum::ConverterMaterial: MainTaskFocusOn(ArchitectureType::MaterialConverter, 20, true); break;
            default: break;
        }
    }
};

class MainCompleteOrderChecker : public CountChecker {
public:
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData&) override {
        // The same building as for bargain tasks, but without the outline.
        MainTaskFocusOn(ArchitectureType::Counter, 21, false);
    }
};

class MainRiskLevelChecker : public CountChecker {
public:
    // Returns the level argument in place of the type, because OnEventMainRiskLevelTaskCount
    // compares this value with the level just played. GetTaskLevel still throws for this kind, so
    // the level is reachable only this way.
    int32_t GetTaskBuildType(const MainTaskData&, const MainTaskConfigData& row) override { return Args(row).level; }
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData&) override {
        // Exploring opens only once district 6 is unlocked; until then the player is shown that
        // district.
        if (UnlockDistrictData::Instance()->CheckDistrictIsUnlock(6)) MainTaskExplore();
        else MainTaskShowDistrict(6);
    }
};

// Bargain, blueprint and making tasks compare no argument.
class MainOtherCountChecker : public CountChecker {
public:
    // These kinds are counted by OnEventMainOtherTaskCount, which matches on the task type and
    // does not read this value.
    int32_t GetTaskBuildType(const MainTaskData&, const MainTaskConfigData&) override { return -1; }
};

class MainBargainChecker : public MainOtherCountChecker {
public:
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData&) override {
        MainTaskFocusOn(ArchitectureType::Counter, 21, true);
    }
};

class MainUnlockDrawingChecker : public MainOtherCountChecker {
public:
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData&) override { MainTaskOpenMaking(); }
};

class MainMakingItemChecker : public MainOtherCountChecker {
public:
    void GoToTaskTarget(const MainTaskData&, const MainTaskConfigData&) override { MainTaskOpenMaking(); }
};

// Created on the first call and kept until the program ends. The map owns the checkers and nothing
// here removes one, so the plain pointers GetChecker returns stay valid.
std::map<int32_t, std::unique_ptr<IMainTaskChecker>>& MainTaskChecker::mainCheckers() {
    static std::map<int32_t, std::unique_ptr<IMainTaskChecker>> checkers;
    return checkers;
}

std::optional<MainTaskArgs> MainTaskChecker::ReadArgs(const MainTaskConfigData& row) {
    // A row without arguments is allowed and is not logged.
    if (row.args.empty()) return std::nullopt;
    MainTaskArgs args;
    try {
        const auto errors = engine::ReadFields(engine::Json::parse(row.args), args);
        // A bad field does not discard the rest: the first error is logged and the arguments read
        // so far are still returned. Text that cannot be parsed throws instead and gives an empty
        // result. A row naming type 2 and count 3 leaves level at 0.
        if (!errors.empty()) engine::Log::Error("MainTaskConfig row " + std::to_string(row.id) + ": args: " + errors.front());
    } catch (const std::exception& e) {
        engine::Log::Error("MainTaskConfig row " + std::to_string(row.id) + ": args is not JSON (" + e.what() + ")");
        return std::nullopt;
    }
    return args;
}

// Fills the row when the caller passes it empty. A non-null checker implies a non-null row, which
// is why the queries below dereference the row after testing just the checker.
IMainTaskChecker* MainTaskChecker::GetChecker(const MainTaskData& task, std::shared_ptr<MainTaskConfigData>& row) {
    if (!row) row = TaskManager::GetConfigData(task.id);
    if (!row) return nullptr;
    auto& checkers = mainCheckers();
    // Looked up by the row's type, not by the type saved in the task, so the config decides which
    // rules apply. A new task kind needs a case in the switch below.
    auto it = checkers.find(row->type);
    if (it != checkers.end()) return it->second.get();
    std::unique_ptr<IMainTaskChecker> made;
    switch (static_cast<TaskType>(row->type)) {
        case TaskType::UnLockTask: made = std::make_unique<UnLockTaskChecker>(); break;
        case TaskType::BuildTask: made = std::make_unique<MainBuildTaskChecker>(); break;
        case TaskType::UpLevelCountTask: made = std::make_unique<MainUpLevelNumberChecker>(); break;
        case TaskType::UpLevelTask: made = std::make_unique<MainUpToLevelChecker>(); break;
        case TaskType::CollectResources: made = std::make_unique<MainCollectResourcesChecker>(); break;
        case TaskType::CompleteOrder: made = std::make_unique<MainCompleteOrderChecker>(); break;
        case TaskType::RiskLevel: made = std::make_unique<MainRiskLevelChecker>(); break;
        case TaskType::Bargain: made = std::make_unique<MainBargainChecker>(); break;
        case TaskType::UnlockDrawing: made = std::make_unique<MainUnlockDrawingChecker>(); break;
        case TaskType::MakingItem: made = std::make_unique<MainMakingItemChecker>(); break;
        // Returns before anything is stored, so the map holds no null checker and an unknown type
        // comes here again on the next query.
        default: return nullptr;
    }
    return checkers.emplace(row->type, std::move(made)).first->second.get();
}

// Also called for each Working task after every counting event, so the row search and argument
// parsing behind it run often.
bool MainTaskChecker::IsComplete(const MainTaskData& task) {
    std::shared_ptr<MainTaskConfigData> row;
    IMainTaskChecker* checker = GetChecker(task, row);
    return checker && checker->IsComplete(task, *row);
}

float MainTaskChecker::GetTaskRate(const MainTaskData& task) {
    std::shared_ptr<MainTaskConfigData> row;
    IMainTaskChecker* checker = GetChecker(task, row);
    return checker ? checker->GetRate(task, *row) : 0.0f;
}

void MainTaskChecker::GoToTaskTarget(const MainTaskData& task) {
    std::shared_ptr<MainTaskConfigData> row;
    if (IMainTaskChecker* checker = GetChecker(task, row)) checker->GoToTaskTarget(task, *row);
}

// This is the target from the row; the progress is the taskCount in the task itself.
int32_t MainTaskChecker::GetTaskCount(const MainTaskData& task) {
    std::shared_ptr<MainTaskConfigData> row;
    IMainTaskChecker* checker = GetChecker(task, row);
    return checker ? checker->GetTaskCount(task, *row) : 0;
}

// The 0 covers a missing row or checker only. For a kind without a level the checker's exception
// passes through to the caller.
int32_t MainTaskChecker::GetTaskLevel(const MainTaskData& task) {
    std::shared_ptr<MainTaskConfigData> row;
    IMainTaskChecker* checker = GetChecker(task, row);
    return checker ? checker->GetTaskLevel(task, *row) : 0;
}

// The -1 does not tell a missing row apart: bargain, drawing and making tasks return it as well,
// and a risk-level row uses it for any level.
int32_t MainTaskChecker::GetBuildType(const MainTaskData& task) {
    std::shared_ptr<MainTaskConfigData> row;
    IMainTaskChecker* checker = GetChecker(task, row);
    return checker ? checker->GetTaskBuildType(task, *row) : -1;
}

}  // namespace game
