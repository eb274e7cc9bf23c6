#pragma once
// Credits what lies on the piles when the game quits, before the records are
// stored.

#include "game/core/NormalSingleton.h"

namespace game {

class ExitGameAwardMgr : public NormalSingleton<ExitGameAwardMgr> {
public:
    // The booths' coins, and the collector's material as converter material.
    void AddExitGameAward();
};

}  // namespace game
