#pragma once
// The saved main-line and global task records.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ConfigEnums.h"
#include "game/core/BaseData.h"
#include "game/core/SharedFields.h"

namespace game {

// The numbers are a save format; the main line and the global tasks read
// Complete and Reward the opposite way round.
enum class TaskStatus : int32_t { Complete = 0, None = 1, Working = 2, Reward = 3 };

struct MainTaskData {
    int32_t id = 0;
    TaskType type = TaskType::UnLockTask;
    TaskStatus status = TaskStatus::None;
    // Not capped at the target.
    int32_t taskCount = 0;
    float taskRate = 0;

    void VisitFields(engine::Visitor& v) {
        v("id", id);
        v("type", type);
        v("status", status);
        v("taskCount", taskCount);
        v("taskRate", taskRate);
    }
};

class MainLineTaskData : public BaseData<MainLineTaskData> {
public:
    // Every task, in config file order.
    std::vector<std::shared_ptr<MainTaskData>> mainTaskData;
    // The working list: the same objects as in mainTaskData.
    std::vector<std::shared_ptr<MainTaskData>> curTaskData;

    // The first entry with that id, or null.
    std::shared_ptr<MainTaskData> GetMainTaskData(int32_t taskId) const;

    void VisitFields(engine::Visitor& v) {
        v("mainTaskData", mainTaskData);
        v("curTaskData", curTaskData);
    }
};

struct GlobalTaskData {
    float taskRate = 0;
    int32_t id = 0;
    int32_t layer = 0;
    TaskStatus status = TaskStatus::None;

    void VisitFields(engine::Visitor& v) {
        v("taskRate", taskRate);
        v("id", id);
        v("layer", layer);
        v("status", status);
    }
};

class TaskData : public BaseData<TaskData> {
public:
    // Every task ever added, sorted by id.
    std::vector<std::shared_ptr<GlobalTaskData>> globalTaskDatas;

    // The task with that id, or null.
    std::shared_ptr<GlobalTaskData> GetGlobalTask(int32_t taskId) const;

    void VisitFields(engine::Visitor& v) { v("globalTaskDatas", globalTaskDatas); }
};

}  // namespace game
