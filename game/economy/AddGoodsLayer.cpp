#include "game/economy/AddGoodsLayer.h"

#include "engine/core/ClassRegistry.h"

namespace game {
ENGINE_REGISTER_CLASS(AddGoodsLayer);
}  // namespace game
