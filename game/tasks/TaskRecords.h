#pragma once
// The saved global task record; the main line is in MainLineTaskData.h.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ConfigEnums.h"
#include "game/core/BaseData.h"
#include "game/core/SharedFields.h"
#include "game/tasks/MainLineTaskData.h"

namespace game {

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
