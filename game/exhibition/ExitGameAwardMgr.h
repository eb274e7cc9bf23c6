#pragma once
// Credits what piled up while the game ran, when it quits.

#include "game/core/NormalSingleton.h"

namespace game {

class ExitGameAwardMgr : public NormalSingleton<ExitGameAwardMgr> {
public:
    // The booths' coins to the wallet, and the collection tool's spar.
    void AddExitGameAward();
};

}  // namespace game
