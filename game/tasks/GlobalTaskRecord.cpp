/*
 * Keeps the list of opened global tasks and moves it forward through events. CheckGlobalTaskData
 * adds tasks whose required layers are claimed, and Scan marks open tasks Complete once
 * TaskChecker says so. Reward is set by the claim, whose event leads back to CheckGlobalTaskData
 * and so to the next tasks. AddGlobalTaskData sorts the list by ascending id, and the queries
 * return tasks in that order.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/tasks/GlobalTaskChecker.h"
#include "game/tasks/TaskRecords.h"

namespace game {

engine::Domain GlobalTaskLayerDomain(const GlobalTaskData& task) {
    // Its layer gates the tasks that wait for it: it is the one its row gives.
    ConfigManager* tables = ConfigManager::TryInstance();
    auto table = tables ? tables->GetDatabase<GlobalTaskConfigDatabase>() : nullptr;
    auto row = table ? table->GetConfigData([&task](const GlobalTaskConfigData& r) { return r.id == task.id; }) : nullptr;
    // Both bounds are the row's layer, so layer 3 admits just 3. Count() is the fallback without a
    // config manager, table or row.
    return row ? engine::Members(row->layer, row->layer, "the layer of its task's row") : engine::Count();
}

void TaskData::Startup() {
    BaseData<TaskData>::Startup();
    // A list that already holds tasks is kept; rows are then checked at the next complete or
    // reward event.
    if (globalTaskDatas.empty()) CheckGlobalTaskData();
    auto* em = EventManager::Instance();
    em->AddEvent("EventGlobalTaskComplete", this, &TaskData::OnCompleteGlobalTaskData, EventOrderEnum::First);
    em->AddEvent("EventBuildComplete", this, &TaskData::OnEventBuildComplete, EventOrderEnum::First);
    em->AddEvent("EventGlobalTaskCheck", this, &TaskData::OnEventGlobalTaskCheck, EventOrderEnum::First);
    em->AddEvent("EventGlobalTaskReward", this, &TaskData::OnEventGlobalReward, EventOrderEnum::First);
    em->AddEvent("EventBuildLevelUp", this, &TaskData::OnEventBuildLevelUp, EventOrderEnum::First);
}

void TaskData::CheckGlobalTaskData() {
    auto table = ConfigManager::Instance().GetDatabase<GlobalTaskConfigDatabase>();
    if (!table) return;
    // A copy: the adds below may raise events that run this rule again.
    const auto rows = table->GetAllDataList();
    for (const auto& row : rows) {
        if (row->isUse != 0) continue;
        bool open = true;
        // Each listed layer needs at least one claimed task: with unlocks 1 and 2, a claim in
        // layer 1 alone is not enough. A row without unlocks opens at once.
        for (int32_t layer : row->unlocks) open = open && IsRewardGlobalTaskData(layer);
        if (open) AddGlobalTaskData(row->id, row->layer);
    }
}

std::shared_ptr<GlobalTaskData> TaskData::AddGlobalTaskData(int32_t taskId, int32_t layer) {
    // Makes repeated checks harmless: a task already listed keeps its status.
    if (auto have = GetGlobalTask(taskId)) return have;
    // -1 asks for the row's own layer, and isUse is tested here in that case; CheckGlobalTaskData
    // tests it before calling.
    if (layer == -1) {
        auto row = TaskChecker::GetConfig(taskId);
        if (!row || row->isUse != 0) return nullptr;
        layer = row->layer;
    }
    auto task = std::make_shared<GlobalTaskData>();
    task->id = taskId;
    task->layer = layer;
    task->status = TaskChecker::IsComplete(*task) ? TaskStatus::Complete : TaskStatus::None;
    // Listed before the event, whose handler runs CheckGlobalTaskData again. If the lookup by id
    // missed this task, it would be added twice.
    globalTaskDatas.push_back(task);
    std::stable_sort(globalTaskDatas.begin(), globalTaskDatas.end(),
                     [](const auto& a, const auto& b) { return a->id < b->id; });
    if (task->status == TaskStatus::Complete) EventManager::Instance()->TriggerEvent("EventGlobalTaskComplete", task);
    return task;
}

void TaskData::Scan() {
    // Entries that this scan's reactions add were tested when created.
    const auto tasks = globalTaskDatas;
    // Looping over the copy also keeps the iterators valid while handlers add to and sort the real
    // list.
    for (const auto& task : tasks) {
        if (task->status != TaskStatus::None && task->status != TaskStatus::Working) continue;
        if (!TaskChecker::IsComplete(*task)) continue;
        // Set before the event, so a scan started by a handler passes over this task.
        task->status = TaskStatus::Complete;
        EventManager::Instance()->TriggerEvent("EventGlobalTaskComplete", task);
    }
}

void TaskData::OnEventBuildComplete() { Scan(); }
void TaskData::OnEventBuildLevelUp() { Scan(); }
void TaskData::OnEventGlobalTaskCheck() { Scan(); }

void TaskData::OnCompleteGlobalTaskData(std::shared_ptr<GlobalTaskData> task) {
    engine::Log::Info("OnCompleteGlobalTaskData");
    if (task) CheckGlobalTaskData();
}

void TaskData::OnEventGlobalReward(std::shared_ptr<GlobalTaskData> task) {
    if (task) CheckGlobalTaskData();
}

bool TaskData::IsRewardGlobalTaskData(int32_t layer) const {
    for (const auto& task : globalTaskDatas)
        if (task->layer == layer && task->status == TaskStatus::Reward) return true;
    return false;
}

std::vector<std::shared_ptr<GlobalTaskData>> TaskData::GetUnRewardGlobalTaskData() const {
    std::vector<std::shared_ptr<GlobalTaskData>> open;
    for (const auto& task : globalTaskDatas)
        if (task->status != TaskStatus::Reward) open.push_back(task);
    return open;
}

std::shared_ptr<GlobalTaskData> TaskData::GetLastOrCompleteGlobalTaskData() const {
    // The lowest id wins within each pass: with task 3 Working and task 5 Complete this returns 5,
    // and with both Working it returns 3.
    for (const auto& task : globalTaskDatas)
        if (task->status == TaskStatus::Complete) return task;
    for (const auto& task : globalTaskDatas)
        if (task->status == TaskStatus::None || task->status == TaskStatus::Working) return task;
    return nullptr;
}

bool TaskData::IsCompleteGlobalTaskData(int32_t id) const {
    auto task = GetGlobalTask(id);
    return task && (task->status == TaskStatus::Complete || task->status == TaskStatus::Reward);
}

int32_t TaskData::GetCompleteGlobalTaskCount() const {
    int32_t n = 0;
    // Claimed tasks are not counted here, although IsCompleteGlobalTaskData accepts them.
    for (const auto& task : globalTaskDatas) n += task->status == TaskStatus::Complete;
    return n;
}

}  // namespace game
