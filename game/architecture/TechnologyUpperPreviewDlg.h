#pragma once
// The preview of a technology upgrade. So far its closing: the task list and
// the preview go, the main screen comes back; at level 5 the material
// collection is let in and the converter button shown; then the limited-time
// pack and the daily tasks of the level.

#include "game/ui/ClosableDlg.h"

namespace game {

class TechnologyUpperPreviewDlg : public ClosableDlg {
public:
    void OnCloseBtClick() override;
};

}  // namespace game
