#pragma once
// The ship's shield, as the player equipped it in the hangar: its template
// under this group with the kind's component, at the health of its research
// row. With nothing equipped (-1) the ship flies bare; without a research row
// or a template for the kind it does too, with a log line.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/config/ConfigEnums.h"

namespace game {

class BaseShield;
struct ShipShieldConfigData;

class ShipShieldGroup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> shield;

    static constexpr const char* ShieldPath = "Prefabs/Risk/ShipPart/Shield/";

    void Init();
    // Adds the kind's component to the shield object and sets it up from the row.
    BaseShield* AddProperty(ShieldType type, engine::GameObject* shieldObj, const ShipShieldConfigData& row);
};

}  // namespace game
