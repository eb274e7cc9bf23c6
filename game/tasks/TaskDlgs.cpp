#include "game/tasks/TaskDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(DayTaskDlg);

}  // namespace game
