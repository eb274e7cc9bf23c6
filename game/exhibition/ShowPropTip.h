#pragma once
// The main screen's side tip that reminds the player to put goods on a free booth.

#include "game/ui/BaseChangeTip.h"

namespace game {

class ShowPropTip : public BaseChangeTip {
public:
    // Moves the tip to the top of the stack and slides it in.
    void Refresh();
    // Hides the tip and turns the camera to the hall.
    void OnClick() override;
};

}  // namespace game
