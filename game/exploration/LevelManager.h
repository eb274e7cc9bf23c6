#pragma once
// The exploration levels' manager. So far: whether a level scene is shown.

#include "game/core/NormalSingleton.h"

namespace game {

class LevelManager : public NormalSingleton<LevelManager> {
public:
    // True while a level scene is shown; start-up clears it.
    bool IsInLevelScene = false;
};

}  // namespace game
