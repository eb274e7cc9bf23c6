#pragma once
// The small top-down map inside the level HUD. Its markers come with the
// map's own code; until then it answers the HUD and the level controller and
// draws nothing.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class LittleMap : public engine::Behaviour {
public:
    int32_t levelMapLength = 0;

    virtual void Init() {}
    virtual void StarUpdateMap() {}
    virtual void StopUpdateMap() {}
    virtual void ShowWormhole(engine::Transform* /*wormhole*/) {}
    void SetMapLength(int32_t length) { levelMapLength = length; }
};

}  // namespace game
