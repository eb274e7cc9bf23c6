/*
 * Finds global tasks by id and writes a galaxy task as JSON.
 */
#include "game/tasks/TaskRecords.h"

#include "engine/core/Fields.h"
#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(TaskData);

std::string WorldTaskData::ToString() const {
    // VisitFields is not const, so this const method writes from a copy.
    WorldTaskData copy = *this;
    return engine::WriteFields(copy).dump();
}

std::shared_ptr<GlobalTaskData> TaskData::GetGlobalTask(int32_t taskId) const {
    for (const auto& task : globalTaskDatas)
        if (task && task->id == taskId) return task;
    return nullptr;
}

}  // namespace game
