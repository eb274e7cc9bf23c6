#pragma once
// Puts the engine and the game's singletons back to nothing between benchmark
// set-ups, and starts a fresh world on the shipped data.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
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

// A reset world on the shipped data with a new, empty save folder of its own
// (named after `name` and the process), a manual clock at a fixed start, a
// seeded random source and no network.
inline std::filesystem::path FreshWorld(const std::string& name) {
    ResetWorld();
    const auto save = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    engine::Application::SetFolders(STATION_INSTALL_DIR, save);
    engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    // The same hour and the same random draws on every run.
    engine::Clock::SetManual(engine::WallClock::from_time_t(1798275600));  // 2026-12-26 09:00:00 UTC
    engine::Random::InitState(1);
    engine::Settings::Set("offline", "true");
    // The shipped layer table and layer collision matrix, as a launch reads them.
    engine::LayerMask::LoadLayerNames(std::filesystem::path(STATION_INSTALL_DIR) / "layers.json");
    engine::Physics::LoadLayerCollisions(std::filesystem::path(STATION_INSTALL_DIR) / "physics.json");
    return save;
}

}  // namespace bench
