#pragma once
// The task dialogs: the daily-task dialog and the main-line dialog.

#include "game/tasks/DayTaskDlg.h"
#include "game/tasks/MainTaskLayer.h"
