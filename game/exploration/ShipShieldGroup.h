#pragma once
// The ship's shield, as the player equipped it in the hangar. With nothing
// equipped (-1) the ship flies bare; the shield kinds come with the combat
// code, so a selection makes nothing yet.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class ShipShieldGroup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> shield;

    void Init();
};

}  // namespace game
