#pragma once
// The loading cover of a trip between the station and a level: the loading
// dialog runs `start` once it has faded in and `end` once it is done. When
// the dialog cannot be had, both run at once, so a trip never hangs.

#include "game/core/Callback.h"

namespace game {

class LevelLoadCover {
public:
    static void Load(float loadTime, Action start, Action end);
};

}  // namespace game
