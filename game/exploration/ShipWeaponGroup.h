#pragma once
// The ship's wingman, as the player equipped it in the hangar. With nothing
// equipped (-1) there is none; the wingman kinds come with the combat code,
// so a selection makes nothing yet.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class RiskShip;

class ShipWeaponGroup : public engine::Behaviour {
public:
    engine::Ref<RiskShip> riskShip;
    // The wingmen made, at the scene root.
    std::vector<engine::Ref<engine::GameObject>> weaponList;

    void Init(RiskShip* ship);
    void ClearAllWeapon();
};

}  // namespace game
