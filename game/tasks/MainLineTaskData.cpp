/*
 * Keeps progress on the main-line tasks. Startup first gives each config row an entry, then builds
 * the working list for the current technology level, and only then subscribes to the events. From
 * there the path is the same for each counting event: raise or recount the matching Working tasks,
 * then run the check, which turns finished ones into Reward and tells listeners. Targets and
 * arguments come from MainTaskChecker, not from the entries. The working list and the full record
 * share the same objects, so a change through one shows in the other, and TaskManager hands those
 * objects to its callers too.
 */
#include "game/tasks/MainLineTaskData.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"
#include "game/core/EventManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/exploration/LevelTypes.h"
#include "game/tasks/MainTaskChecker.h"

namespace game {

AUTOSAVE_RECORD(MainLineTaskData);
ENGINE_REGISTER_CLASS(TaskManager);

namespace {

// The empty static list stands in when the table is absent, so callers can loop without a null
// test and the returned reference still points at something that outlives the call.
const std::vector<std::shared_ptr<MainTaskConfigData>>& MainTaskRows() {
    static const std::vector<std::shared_ptr<MainTaskConfigData>> none;
    auto table = ConfigManager::Instance().GetDatabase<MainTaskConfigDatabase>();
    return table ? table->GetAllDataList() : none;
}

// Used for the log line in RollbackTask. The question mark covers a number outside the enum.
const char* StatusName(TaskStatus status) {
    switch (status) {
        case TaskStatus::Complete: return "Complete";
        case TaskStatus::None: return "None";
        case TaskStatus::Working: return "Working";
        case TaskStatus::Reward: return "Reward";
    }
    return "?";
}

}  // namespace

void MainLineTaskData::Startup() {
    // The saved working list is a copy, not the entries: it is built anew.
    curTaskData.clear();
    // Entries must exist before the refresh, which looks each row up by id and skips a row without
    // one. The working list is still empty here, so the check inside changes no status and just
    // triggers its event.
    CheckMainTaskData();
    OnEventMainTaskRefresh();
    EventManager* em = EventManager::Instance();
    // The level event rebuilds the working list; the five below it only update counters of tasks
    // already in that list.
    em->AddEvent(TaskEvent::EventMainTaskLevelRefresh, this, &MainLineTaskData::OnEventMainTaskRefresh);
    em->AddEvent(TaskEvent::EventMainUpLevelTask, this, &MainLineTaskData::OnMainUpLevelTaskRecode);
    em->AddEvent(TaskEvent::EventMainUpdateResTaskCount, this, &MainLineTaskData::OnEventMainUpdateResTaskCount);
    em->AddEvent(TaskEvent::EventMainCompleteOrderTaskCount, this, &MainLineTaskData::OnEventMainCompleteOrderTaskCount);
    em->AddEvent(TaskEvent::EventMainRiskLevelTaskCount, this, &MainLineTaskData::OnEventMainRiskLevelTaskCount);
    em->AddEvent(TaskEvent::EventMainOtherTaskCount, this, &MainLineTaskData::OnEventMainOtherTaskCount);
}

void MainLineTaskData::CheckMainTaskData() {
    // Also run on a loaded record, so that rows added after the save get entries.
    for (const auto& row : MainTaskRows()) AddMainTaskData(row->id, row->type);
    OnEventMainTaskCheck();
}

// An id that already has an entry is left alone, so running this over a loaded record keeps saved
// status and counts, and of two rows with the same id the first wins.
void MainLineTaskData::AddMainTaskData(int32_t taskId, int32_t taskType) {
    if (GetMainTaskData(taskId)) return;
    auto task = std::make_shared<MainTaskData>();
    task->id = taskId;
    task->type = static_cast<TaskType>(taskType);
    task->status = TaskStatus::None;
    // An UnLockTask starts at 1, but that is not what completes it: its checker reports complete
    // whatever the count.
    task->taskCount = task->type == TaskType::UnLockTask ? 1 : 0;
    mainTaskData.push_back(std::move(task));
}

// A linear scan that steps over null entries. The result is the entry itself, so writing through
// it changes the record.
std::shared_ptr<MainTaskData> MainLineTaskData::GetMainTaskData(int32_t taskId) const {
    for (const auto& task : mainTaskData)
        if (task && task->id == taskId) return task;
    return nullptr;
}

// The count and rewardNotTakenBack of the entry stay as they were. No check runs and no event is
// triggered here.
void MainLineTaskData::SetTaskData(const MainTaskData& taskData) {
    auto entry = GetMainTaskData(taskData.id);
    if (!entry) {
        engine::Log::Error("MainLineTaskData: no entry for task " + std::to_string(taskData.id));
        return;
    }
    entry->status = taskData.status;
    entry->taskRate = taskData.taskRate;
}

void MainLineTaskData::OnEventMainTaskRefresh() {
    curTaskData.clear();
    const int32_t level = UserData::Instance()->technologyLevel;
    for (const auto& row : MainTaskRows()) {
        if (row->technologyLevel != level) continue;
        auto task = GetMainTaskData(row->id);
        // Reward and Complete tasks stay out of the working list but remain in mainTaskData, where
        // TaskManager still finds them. Taking Working as well as None lets a refresh at the same
        // level keep tasks under way, with their counts.
        if (!task || (task->status != TaskStatus::None && task->status != TaskStatus::Working)) continue;
        task->status = TaskStatus::Working;
        curTaskData.push_back(task);
    }
    // The recount comes before the check, so a task whose buildings already stand moves to Reward
    // within this same refresh.
    InitUpToLevelData();
    OnEventMainTaskCheck();
}

// Sets the counts from the buildings that exist instead of adding to them, so repeated calls give
// the same result. With buildings of the asked type at levels 0, 1 and 3, a BuildTask gets 2 and
// an UpLevelTask asking for level 3 gets 1. Other kinds keep the counts their events gave them.
void MainLineTaskData::InitUpToLevelData() {
    // Before the station scene is set up there is nothing to count: the
    // refresh after its set-up recounts.
    if (!ArchitectureManager::HasInstance()) return;
    ArchitectureManager* manager = ArchitectureManager::Instance();
    for (const auto& task : curTaskData) {
        if (task->status != TaskStatus::Working) continue;
        if (task->type != TaskType::BuildTask && task->type != TaskType::UpLevelTask) continue;
        // The level may be asked for an UpLevelTask only, since the checkers of other kinds throw.
        const int32_t least = task->type == TaskType::BuildTask ? 1 : MainTaskChecker::GetTaskLevel(*task);
        int32_t count = 0;
        for (BaseArchitecture* a : manager->GetAllArchitectureData(MainTaskChecker::GetBuildType(*task)))
            if (a && a->architectureInfo && a->architectureInfo->level >= least) ++count;
        task->taskCount = count;
    }
}

// Moves tasks from Working to Reward and in no other direction. A finished task stays in the list
// until the next refresh, but the counters skip it because it is no longer Working.
void MainLineTaskData::OnEventMainTaskCheck() {
    for (const auto& task : curTaskData)
        if (task->status == TaskStatus::Working && MainTaskChecker::IsComplete(*task)) task->status = TaskStatus::Reward;
    // Triggered even when no status changed, so listeners also learn of new counts. This key is
    // not EventMainTaskLevelRefresh, the one bound to OnEventMainTaskRefresh, so the check does
    // not start a rebuild.
    EventManager::Instance()->TriggerEvent(TaskEvent::EventMainTaskRefresh);
}

// A missing building or missing data skips the counting, yet the check still runs.
void MainLineTaskData::OnMainUpLevelTaskRecode(const engine::Ref<BaseArchitecture>& info) {
    BaseArchitecture* a = info.get();
    if (a && a->architectureData && a->architectureInfo) {
        const int32_t type = a->architectureData->architectureType;
        for (const auto& task : curTaskData) {
            if (task->status != TaskStatus::Working) continue;
            switch (task->type) {
                case TaskType::BuildTask:
                    // Counts a building just as it stands at level 1. One going from 1 to 2 leaves
                    // a BuildTask alone but adds one to an UpLevelCountTask of its type.
                    if (type == MainTaskChecker::GetBuildType(*task) && a->architectureInfo->level == 1) ++task->taskCount;
                    break;
                case TaskType::UpLevelCountTask:
                    if (type == MainTaskChecker::GetBuildType(*task)) ++task->taskCount;
                    break;
                case TaskType::UpLevelTask: {
                    const int32_t buildType = MainTaskChecker::GetBuildType(*task);
                    const int32_t least = MainTaskChecker::GetTaskLevel(*task);
                    // Recounted from all building infos, so a building that rises twice past the
                    // level counts once. For a level of 5, buildings at 3, 5 and 6 give 2.
                    int32_t count = 0;
                    for (const auto& entry : ArchitectureData::Instance()->architectureInfos)
                        if (entry && static_cast<int32_t>(entry->architectureType) == buildType && entry->level >= least)
                            ++count;
                    task->taskCount = count;
                    break;
                }
                default: break;
            }
        }
    }
    OnEventMainTaskCheck();
}

// Adds the amount, not one per event: a count of 40 and an event of 25 give 65. The build type of
// such a task is its resource number.
void MainLineTaskData::OnEventMainUpdateResTaskCount(ResEnum type, int32_t count) {
    for (const auto& task : curTaskData)
        if (task->status == TaskStatus::Working && task->type == TaskType::CollectResources &&
            MainTaskChecker::GetBuildType(*task) == static_cast<int32_t>(type))
            task->taskCount += count;
    OnEventMainTaskCheck();
}

// The order kind is ignored; each completed order adds one.
void MainLineTaskData::OnEventMainCompleteOrderTaskCount(OrderObjectEnum) {
    for (const auto& task : curTaskData)
        if (task->status == TaskStatus::Working && task->type == TaskType::CompleteOrder) ++task->taskCount;
    OnEventMainTaskCheck();
}

void MainLineTaskData::OnEventMainRiskLevelTaskCount(const LevelIdx& levelIdx) {
    for (const auto& task : curTaskData) {
        if (task->status != TaskStatus::Working || task->type != TaskType::RiskLevel) continue;
        const int32_t level = MainTaskChecker::GetBuildType(*task);
        // For this kind the build type is the row's level argument. -1 accepts any level;
        // otherwise a 4 accepts smallIdx 4 with bigIdx 1, but not smallIdx 4 with bigIdx 2.
        if (level == -1 || (level == levelIdx.smallIdx && levelIdx.bigIdx == 1)) ++task->taskCount;
    }
    OnEventMainTaskCheck();
}

// The task kind alone decides; no row argument is compared.
void MainLineTaskData::OnEventMainOtherTaskCount(TaskType type) {
    for (const auto& task : curTaskData)
        if (task->status == TaskStatus::Working && task->type == type) ++task->taskCount;
    OnEventMainTaskCheck();
}

void MainLineTaskData::RollbackTask(int32_t taskId) {
    auto task = GetMainTaskData(taskId);
    if (!task) return;
    // Logged before the status test, so a call that changes nothing leaves a trace as well.
    engine::Log::Info("taskId  :" + std::to_string(taskId) + "   " + StatusName(task->status));
    if (task->status != TaskStatus::Complete) return;
    if (auto row = TaskManager::GetConfigData(taskId)) {
        // A reward the wallet no longer holds in full is not taken back; the
        // next claim then pays nothing rather than paying it twice.
        if (!UserCtrl::Instance()->UpdateResGroup(row->rewardInfos, true)) task->rewardNotTakenBack = true;
    }
    // The count is kept and no event is triggered. The task needs no place in the working list, as
    // a Reward task is no longer counted.
    task->status = TaskStatus::Reward;
}

// ---- query front ----

std::vector<std::shared_ptr<MainTaskData>> TaskManager::GetConfigDataArr() {
    std::vector<std::shared_ptr<MainTaskConfigData>> rows;
    const int32_t level = UserData::Instance()->technologyLevel;
    for (const auto& row : MainTaskRows())
        if (row->technologyLevel == level) rows.push_back(row);
    return GetMainTaskDataArr(rows);
}

// Rows without an entry are dropped. The list is a separate vector, so sorting it leaves the
// record in file order; statuses 0, 2, 3, 2 come out as 3, 2, 2, 0. The order rests on the enum's
// numbers.
std::vector<std::shared_ptr<MainTaskData>> TaskManager::GetMainTaskDataArr(
    const std::vector<std::shared_ptr<MainTaskConfigData>>& rows) {
    std::vector<std::shared_ptr<MainTaskData>> list;
    MainLineTaskData* record = MainLineTaskData::Instance();
    for (const auto& row : rows)
        if (auto task = record->GetMainTaskData(row->id)) list.push_back(std::move(task));
    // Claimable first, claimed last; equal statuses keep file order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return static_cast<int32_t>(a->status) > static_cast<int32_t>(b->status); });
    return list;
}

// Takes the first match, as AddMainTaskData does, so row and entry agree if an id occurs twice.
std::shared_ptr<MainTaskConfigData> TaskManager::GetConfigData(int32_t taskId) {
    for (const auto& row : MainTaskRows())
        if (row->id == taskId) return row;
    return nullptr;
}

}  // namespace game
