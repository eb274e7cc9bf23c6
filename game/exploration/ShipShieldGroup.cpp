#include "game/exploration/ShipShieldGroup.h"

#include "engine/core/ClassRegistry.h"
#include "game/hangar/HangarRecords.h"

namespace game {

ENGINE_REGISTER_CLASS(ShipShieldGroup);

void ShipShieldGroup::Init() {
    if (static_cast<int32_t>(ShieldData::Instance()->curSelect) == kNoneSelected) return;
    // A selected shield needs its kind, which the combat code adds.
}

}  // namespace game
