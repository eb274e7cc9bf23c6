#include "game/exhibition/SideTips.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(AlienShowTip);

}  // namespace game
