#pragma once
// The shared set-up of the economy benchmarks: a fresh world on the shipped
// data with a save folder of its own and a UI root, torn down again at the end.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Storage.h"
#include "game/config/ConfigManager.h"
#include "game/ui/UIManager.h"

namespace economy_bench {

class BenchWorld {
public:
    explicit BenchWorld(const std::string& name) {
        Reset();
        mSave = std::filesystem::temp_directory_path() / ("station-bench-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mSave);
        std::filesystem::create_directories(mSave);
        engine::Application::SetFolders(STATION_INSTALL_DIR, mSave);
        engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
        engine::Clock::SetManual(engine::WallClock::now());
        engine::Settings::Set("offline", "true");
        ui = engine::GameObject::Create("UIManager")->AddComponent<game::UIManager>();
        engine::World::Get().Step(1.0f / 60);
    }
    ~BenchWorld() {
        Reset();
        std::filesystem::remove_all(mSave);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    game::UIManager* ui = nullptr;

private:
    static void Reset() {
        engine::World::Get().Reset();
        engine::Statics::ResetAll();
        engine::Storage::Close();
        game::ConfigManager::DestroyInstance();
    }
    std::filesystem::path mSave;
};

}  // namespace economy_bench
