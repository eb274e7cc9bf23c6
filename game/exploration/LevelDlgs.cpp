#include "game/exploration/LevelDlgs.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelTopLayer);
ENGINE_REGISTER_CLASS(LevelWarLayer);
ENGINE_REGISTER_CLASS(RiskLayer);

}  // namespace game
