/*
 * Checks that each main-line task present has status Complete or Reward; null entries are skipped,
 * and an empty list passes.
 */
#include "game/tasks/TaskDlgs.h"

#include "engine/core/ClassRegistry.h"
#include "game/tasks/TaskRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(MainTaskLayer);

bool MainTaskLayer::CheckTaskIsAllComplete() {
    for (const auto& task : MainLineTaskData::Instance()->curTaskData)
        if (task && task->status != TaskStatus::Complete && task->status != TaskStatus::Reward) return false;
    return true;
}

}  // namespace game
