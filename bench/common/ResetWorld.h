#pragma once
// Puts the engine and the game's singletons back to nothing between benchmark set-ups.

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/storage/Storage.h"
#include "game/config/ConfigManager.h"

namespace bench {

inline void ResetWorld() {
    engine::World::Get().Reset();
    engine::Statics::ResetAll();
    engine::Storage::Close();
    engine::Screen::Reset();
    game::ConfigManager::DestroyInstance();
}

}  // namespace bench
