#include "game/economy/EconomyDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(WarehouseDig);
ENGINE_REGISTER_CLASS(MakeLayer);
ENGINE_REGISTER_CLASS(MakeBarLayer);

}  // namespace game
