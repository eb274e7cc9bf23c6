#pragma once
// The daily-task and main-task dialogs; so far each shows its template and closes.

#include "game/tasks/DayTaskDlg.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class MainTaskLayer : public ClosableDlg {
public:
    // Every main-line task of the current level is done; reads no field of
    // the dialog, so it answers before the dialog was first shown.
    static bool CheckTaskIsAllComplete();
};

}  // namespace game
