#pragma once
// The preview of a technology upgrade. So far its closing: the main screen
// again, then the limited-time gifts' technology trigger.

#include "game/ui/ClosableDlg.h"

namespace game {

class TechnologyUpperPreviewDlg : public ClosableDlg {
public:
    void OnCloseBtClick() override;
};

}  // namespace game
