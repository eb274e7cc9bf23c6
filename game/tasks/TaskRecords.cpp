#include "game/tasks/TaskRecords.h"

#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(TaskData);

std::shared_ptr<GlobalTaskData> TaskData::GetGlobalTask(int32_t taskId) const {
    for (const auto& task : globalTaskDatas)
        if (task && task->id == taskId) return task;
    return nullptr;
}

}  // namespace game
