#include "game/exploration/LevelDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelTopLayer);

}  // namespace game
