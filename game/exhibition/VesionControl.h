#pragma once
// The version switch of the material bag build: with the switch on, the mine
// area counts as open at once and its black hole stays as it is, and the
// batteries under "BatteryObj" fire 5 damage every 0.5 s whatever turrets
// stand. This build ships with it off.

#include "game/core/NormalSingleton.h"

namespace game {

class VesionControl : public NormalSingleton<VesionControl> {
public:
    bool MaterialBagkey = false;
};

}  // namespace game
