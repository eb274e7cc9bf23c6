#pragma once
// The main-line task record: one entry per MainTask row, the working list of
// the current technology level, and the counters fed by the features' events.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ConfigEnums.h"
#include "game/config/TaskRows.h"
#include "game/config/RowIds.h"
#include "game/core/BaseData.h"
#include "game/core/MonoSingleton.h"
#include "game/core/ResEnum.h"
#include "game/core/SharedFields.h"

namespace game {

class BaseArchitecture;
struct LevelIdx;

// The numbers are a save format; the main line and the global tasks read
// Complete and Reward the opposite way round.
enum class TaskStatus : int32_t { Complete = 0, None = 1, Working = 2, Reward = 3 };

// The event keys of the task record, dialogs and bars.
struct TaskEvent {
    static constexpr const char* EventMainTaskLevelRefresh = "EventMainTaskLevelRefresh";
    static constexpr const char* EventMainUpLevelTask = "EventMainUpLevelTask";
    static constexpr const char* EventMainUpdateResTaskCount = "EventMainUpdateResTaskCount";
    static constexpr const char* EventMainCompleteOrderTaskCount = "EventMainCompleteOrderTaskCount";
    static constexpr const char* EventMainRiskLevelTaskCount = "EventMainRiskLevelTaskCount";
    static constexpr const char* EventMainOtherTaskCount = "EventMainOtherTaskCount";
    static constexpr const char* EventMainTaskRefresh = "EventMainTaskRefresh";
    static constexpr const char* EventUpdateLevelUpBtn = "EventUpdateLevelUpBtn";
};

struct MainTaskData {
    int32_t id = 0;
    TaskType type = TaskType::UnLockTask;
    TaskStatus status = TaskStatus::None;
    // Not capped at the target.
    int32_t taskCount = 0;
    float taskRate = 0;
    // Set when a rollback could not take the paid reward back: the next claim
    // pays nothing, so the reward is never paid twice.
    bool rewardNotTakenBack = false;

    // Orders by id.
    int32_t CompareTo(const MainTaskData& other) const { return id < other.id ? -1 : (id > other.id ? 1 : 0); }

    void VisitFields(engine::Visitor& v) {
        v("id", id, engine::IdOf(RowIds<MainTaskConfigDatabase>::Set("main task row")).Identifies());
        v("type", type, engine::Members(TaskType::UnLockTask, TaskType::MakingItem, "a task kind"));
        v("status", status, engine::Members(TaskStatus::Complete, TaskStatus::Reward, "a task status").ResetTo(TaskStatus::None));
        v("taskCount", taskCount, engine::Count());
        v("taskRate", taskRate, engine::Range(0, 1));
        v("rewardNotTakenBack", rewardNotTakenBack);
    }
};

class MainLineTaskData : public BaseData<MainLineTaskData> {
public:
    // Every task, in config file order.
    std::vector<std::shared_ptr<MainTaskData>> mainTaskData;
    // The working list: the same objects as in mainTaskData.
    std::vector<std::shared_ptr<MainTaskData>> curTaskData;

    // Adds an entry for every row (rows added after a save included), then checks.
    void CheckMainTaskData();
    void AddMainTaskData(int32_t taskId, int32_t taskType);
    // The first entry with that id, or null.
    std::shared_ptr<MainTaskData> GetMainTaskData(int32_t taskId) const;
    // Copies status and rate into the entry with the same id.
    void SetTaskData(const MainTaskData& taskData);

    // Rebuilds the working list for the current technology level.
    void OnEventMainTaskRefresh();
    void InitUpToLevelData();
    void OnEventMainTaskCheck();

    void OnMainUpLevelTaskRecode(const engine::Ref<BaseArchitecture>& info);
    void OnEventMainUpdateResTaskCount(ResEnum type, int32_t count);
    void OnEventMainCompleteOrderTaskCount(OrderObjectEnum type);
    void OnEventMainRiskLevelTaskCount(const LevelIdx& levelIdx);
    void OnEventMainOtherTaskCount(TaskType type);

    // Takes a claimed task's reward back and makes it claimable again.
    void RollbackTask(int32_t taskId);

    void VisitFields(engine::Visitor& v) {
        v("mainTaskData", mainTaskData);
        v("curTaskData", curTaskData);
    }

protected:
    void Startup() override;
};

// The main line's query front for the dialogs.
class TaskManager : public MonoSingleton<TaskManager> {
public:
    // The entries of the current technology level, claimable first, claimed last.
    static std::vector<std::shared_ptr<MainTaskData>> GetConfigDataArr();
    // The first row in file order with that id, or null.
    static std::shared_ptr<MainTaskConfigData> GetConfigData(int32_t taskId);

private:
    static std::vector<std::shared_ptr<MainTaskData>> GetMainTaskDataArr(
        const std::vector<std::shared_ptr<MainTaskConfigData>>& rows);
};

}  // namespace game
