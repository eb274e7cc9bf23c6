#pragma once
// The limited-time packs. So far the two calls the main screen makes; the
// packs themselves come with the gifts.

#include "game/core/NormalSingleton.h"

namespace game {

class LimitTimeControl : public NormalSingleton<LimitTimeControl> {
public:
    // Starts a pack triggered by today's login-day count; no pack is set up
    // yet, so none starts.
    bool CreatRoleTrigger() { return false; }
    // Shows the packs not yet shown; there are none yet.
    void ShowLimitDig() {}

private:
    friend class NormalSingleton<LimitTimeControl>;
    LimitTimeControl() = default;
};

}  // namespace game
