// The architectures of both districts on the shipped tables and templates:
// the manager's Init (every row bound to its saved entry, as on a return to
// the station), and a frame of all of them with five works producing and one
// upgrade running.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/storage/Storage.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "bench/common/ResetWorld.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppData.h"
#include "game/core/TimeManager.h"
#include "game/core/UserData.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

void Reset() { bench::ResetWorld(); }

// Makes a new, empty save folder and a world ready for the manager, and returns the folder, which
// the caller passes to Stop. The process id in the name keeps two runs at the same time out of
// each other's folder. Unlike a stage with a fixed hour, the manual clock begins at the current
// time.
fs::path Start(const char* name) {
    Reset();
    const fs::path save = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    Application::SetFolders(STATION_INSTALL_DIR, save);
    Resources::SetInstallFolder(STATION_INSTALL_DIR);
    Clock::SetManual(WallClock::now());
    Settings::Set("offline", "true");
    GameObject::Create("UIManager")->AddComponent<game::UIManager>();
    World::Get().Step(1.0f / 60);
    game::UserData::Instance()->technologyLevel = 9;
    // Taken from the same net time the game reads, after the first frame, so the span between the
    // two is zero as the benchmark begins.
    game::AppData::Instance()->outLineTime = game::TimeManager::Instance()->CurNetTime();
    return save;
}

void Stop(const fs::path& save) {
    Reset();
    fs::remove_all(save);
}

// The untimed Init comes first, so each timed one finds what an earlier Init left behind. Pulling
// down the previous tree lies inside the loop without a timing pause, so the figure covers one
// teardown plus one Init.
void BM_ArchitectureManagerInit(benchmark::State& state) {
    const fs::path save = Start("station-bench-arch-init-");
    game::ArchitectureManager* manager = game::ArchitectureManager::Instance();
    manager->Init();
    for (auto _ : state) {
        if (GameObject* root = manager->architectureParent.get()) Object::DestroyImmediate(root);
        manager->Init();
    }
    state.counters["architectures"] = static_cast<double>(manager->architecturesGroup.size());
    Stop(save);
}
BENCHMARK(BM_ArchitectureManagerInit)->Unit(benchmark::kMillisecond);

void BM_FrameOfAllArchitectures(benchmark::State& state) {
    const fs::path save = Start("station-bench-arch-frame-");
    game::UserData* user = game::UserData::Instance();
    // Room enough that production never stands still at capacity.
    user->steelAccommodate = user->sparAccommodate = user->titaniumAccommodate = 1 << 30;
    int producing = 0;
    bool building = false;
    game::ArchitectureManager* manager = game::ArchitectureManager::Instance();
    manager->Init();
    // The first Init serves to reach each architectureInfo. The levels and completion flags are
    // changed here, then the objects are destroyed and a second Init builds the ones that are
    // measured.
    for (const auto& go : manager->architecturesGroup) {
        auto* a = go->GetComponent<game::BaseArchitecture>();
        const auto type = a->architectureInfo->architectureType;
        const bool works = type == game::ArchitectureType::MetalProduct ||
                           type == game::ArchitectureType::RolledSteelProduct ||
                           type == game::ArchitectureType::TitaniumAlloyProduct;
        // Raises level 0 to 1 and leaves higher levels as they are: 0 becomes 1, 3 stays 3.
        a->architectureInfo->level = std::max(a->architectureInfo->level, 1);
        // The first five works count as producing, the sixth is marked incomplete, and from the
        // seventh on neither branch applies.
        if (works && producing < 5) {
            ++producing;
        } else if (works && !building) {
            building = true;
            a->architectureInfo->isComplete = false;
        }
    }
    if (GameObject* root = manager->architectureParent.get()) Object::DestroyImmediate(root);
    manager->Init();
    // Half a second of game time (30 steps of 1/60 s) passes before timing, which keeps the first
    // frames after Init out of the figure.
    for (int i = 0; i < 30; ++i) World::Get().Step(1.0f / 60);
    // Needs at least six works of the three product types. With the error set, the timed loop
    // below runs no iterations, and Stop still cleans up.
    if (producing != 5 || !building) state.SkipWithError("fewer than six works on the shipped tables");
    for (auto _ : state) World::Get().Step(1.0f / 60);
    state.counters["architectures"] = static_cast<double>(manager->architecturesGroup.size());
    Stop(save);
}
BENCHMARK(BM_FrameOfAllArchitectures)->Unit(benchmark::kMicrosecond);

}  // namespace
