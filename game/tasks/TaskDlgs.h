#pragma once
// The daily-task and main-task dialogs; so far each shows its template and closes.

#include "game/ui/ClosableDlg.h"

namespace game {

class DayTaskDlg : public ClosableDlg {};
class MainTaskLayer : public ClosableDlg {};

}  // namespace game
