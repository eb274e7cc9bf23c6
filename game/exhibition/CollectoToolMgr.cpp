#include "game/exhibition/CollectoToolMgr.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(CollectoToolMgr);

void CollectoToolMgr::Init() {
    // The collector architecture and its header come with the architectures.
}

float CollectoToolMgr::GetAllDamiond() {
    // The collector holds the spar; it is not placed yet.
    return 0.0f;
}

}  // namespace game
