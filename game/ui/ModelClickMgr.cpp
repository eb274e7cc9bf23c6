/*
 * Registers ModelClickMgr with the engine's class registry and does nothing else.
 */
#include "game/ui/ModelClickMgr.h"

#include "engine/core/ClassRegistry.h"

namespace game {
ENGINE_REGISTER_CLASS(ModelClickMgr);
}  // namespace game
