#pragma once
// The game manager: the persistent component that drives the player-side
// economy frame by frame. What the clock needs of it so far.

#include "game/core/DateTime.h"
#include "game/core/MonoSingleton.h"

namespace game {

class GameMgr : public MonoSingleton<GameMgr> {
public:
    // Game-clock time of the last collect-reminder check; the clock sets it
    // when it starts.
    DateTime recodeShowGoodsTime;
};

}  // namespace game
