#include "game/core/GameMgr.h"

#include "engine/core/ClassRegistry.h"

namespace game {
ENGINE_REGISTER_CLASS(GameMgr);
}  // namespace game
