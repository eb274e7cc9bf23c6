#include "game/architecture/ArchitectureBuildLayer.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(ArchitectureBuildLayer);

}  // namespace game
