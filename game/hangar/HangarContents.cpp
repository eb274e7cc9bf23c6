/*
 * Hides the build block and sets its build time to zero before WritePrice runs, alike for three
 * kinds.
 */
#include "game/hangar/HangarContents.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipPartContent);
ENGINE_REGISTER_CLASS(WeaponContent);
ENGINE_REGISTER_CLASS(ShieldContent);

void HangarContent::UpdateContent() {
    gameObject()->SetActive(false);
    buildTotalTime = 0;
    WritePrice();
}

}  // namespace game
