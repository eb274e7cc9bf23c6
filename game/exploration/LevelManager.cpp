#include "game/exploration/LevelManager.h"

#include "engine/core/Log.h"

namespace game {

void LevelManager::LoadGuideLevelScene() { engine::Log::Error("LevelManager: the level scene \"Level\" is not built yet"); }

}  // namespace game
