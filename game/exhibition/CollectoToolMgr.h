#pragma once
// The collection tool beside the collector architecture, holding spar for
// the player.

#include "game/core/MonoSingleton.h"

namespace game {

class CollectoToolMgr : public MonoSingleton<CollectoToolMgr> {
public:
    // Places the tool's spar header over the collector once it is built.
    void Init();
    // The spar the collection tool holds, emptying it; nothing before the
    // collector is in the scene.
    float GetAllDamiond();
};

}  // namespace game
