#include "game/exhibition/CollectoToolMgr.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(CollectoToolMgr);

void CollectoToolMgr::Init() {
    // The collector architecture and its header come with the architectures.
}

}  // namespace game
