#pragma once
// A dialog with a close button "CloseBt". The main screen hides itself for
// some dialogs; closing one of those brings it back.

#include "game/ui/BaseLayer.h"

namespace game {

class ClosableDlg : public BaseLayer {
public:
    void InitProperty() override;
    // The sound, the hide, and the main screen again when it is hidden.
    virtual void OnCloseBtClick();
};

}  // namespace game
