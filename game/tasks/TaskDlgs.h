#pragma once
// The task dialogs: the daily-task dialog so far shows its template and
// closes; the main-line dialog is MainTaskLayer.

#include "game/tasks/MainTaskLayer.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class DayTaskDlg : public ClosableDlg {};

}  // namespace game
