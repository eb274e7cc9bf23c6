#include "game/exploration/ShipWeaponGroup.h"

#include "engine/core/ClassRegistry.h"
#include "game/exploration/RiskShip.h"
#include "game/hangar/HangarRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipWeaponGroup);

void ShipWeaponGroup::Init(RiskShip* ship) {
    riskShip = ship;
    weaponList.clear();
    if (static_cast<int32_t>(WeaponsData::Instance()->curSelect) == kNoneSelected) return;
    // A selected wingman needs its kind, which the combat code adds.
}

void ShipWeaponGroup::ClearAllWeapon() {
    for (auto it = weaponList.rbegin(); it != weaponList.rend(); ++it)
        if (engine::GameObject* go = it->get()) engine::Object::Destroy(go);
    weaponList.clear();
}

}  // namespace game
