#pragma once
// The main screen's side tip that reminds the player to collect the booths' coins.

#include "game/ui/BaseChangeTip.h"

namespace game {

class ShowCollectTip : public BaseChangeTip {
public:
    // Moves the tip to the top of the stack and slides it in.
    void Refresh();
    // Hides the tip and turns the camera to the hall.
    void OnClick() override;

    // The camera to the first booth, outlined.
    static void LookAtHall();
};

}  // namespace game
