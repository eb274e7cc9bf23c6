#pragma once
// The ship's shield and wingman, as the player equipped them in the hangar.
// With nothing equipped (-1) the ship flies bare; the shield and wingman
// kinds themselves come with the combat code, so a selection makes nothing yet.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class RiskShip;

class ShipShieldGroup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> shield;

    void Init();
};

class ShipWeaponGroup : public engine::Behaviour {
public:
    engine::Ref<RiskShip> riskShip;
    // The wingmen made, at the scene root.
    std::vector<engine::Ref<engine::GameObject>> weaponList;

    void Init(RiskShip* ship);
    void ClearAllWeapon();
};

}  // namespace game
