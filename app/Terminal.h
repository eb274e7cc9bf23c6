#pragma once
// `station play`: the game for a person at a terminal. It shows the visible
// screens (dialogs by layer with their texts and numbered buttons) and the
// scene's tappable structures, takes presses and taps, and runs in real time
// times a speed factor.

#include "app/Game.h"

namespace app {

class Terminal {
public:
    Terminal(Game& game, double speed) : mGame(game), mSpeed(speed) {}
    int Run();

private:
    Game& mGame;
    double mSpeed;
};

}  // namespace app
