#include "game/exploration/LevelDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelMap);
ENGINE_REGISTER_CLASS(LevelTopLayer);
ENGINE_REGISTER_CLASS(LevelResult);

}  // namespace game
