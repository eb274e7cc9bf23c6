/*
 * Registers the empty marker component with the engine's class registry.
 */
#include "game/ui/BaseLayerParent.h"

#include "engine/core/ClassRegistry.h"

namespace game {
ENGINE_REGISTER_CLASS(BaseLayerParent);
}  // namespace game
