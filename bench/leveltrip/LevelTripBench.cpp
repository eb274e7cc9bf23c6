// A trip on the shipped game, in frames of 1/60 s: from the station into the
// running level 1-1 (the station cleared, the level scene, its navigation
// scene, the ship and the level made), and back to the station (the level
// removed, the station scene and its managers set up again, its buildings
// and spacemen placed). Each way is timed on its own, the other way paused.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "bench/common/BenchLaunch.h"
#include "engine/core/Log.h"
#include "game/exploration/LevelManager.h"
#include "game/station/buildings/BuildManager.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
constexpr int kMostFrames = 600;

game::LevelIdx FirstLevel() {
    game::LevelIdx idx;
    idx.bigIdx = 1;
    idx.smallIdx = 1;
    return idx;
}

// Frames until `done`; the count, or -1 when it did not come.
template <class Done>
int FramesUntil(app::Game& game, Done done) {
    for (int f = 1; f <= kMostFrames; ++f) {
        game.Frame(kFrame);
        if (done()) return f;
    }
    return -1;
}

bool AtStation() { return !game::LevelManager::Instance()->IsInLevelScene && game::BuildManager::isInit; }

int EnterLevel(app::Game& game) {
    game::LevelManager::Instance()->LoadLevelScene(FirstLevel());
    return FramesUntil(game, [] { return game::LevelManager::Instance()->IsLevelStart(); });
}

int BackToStation(app::Game& game) {
    game::LevelManager* levels = game::LevelManager::Instance();
    levels->UnloadOldLevel();
    levels->LoadGameScene(nullptr);
    const int frames = FramesUntil(game, AtStation);
    if (frames < 0) return -1;
    // The spacemen are placed in the frame after the buildings are up.
    game.Frame(kFrame);
    return frames + 1;
}

// The game at its station, the level's templates loaded by a first trip.
std::unique_ptr<app::Game> Station(benchmark::State& state, fs::path& save) {
    std::unique_ptr<app::Game> game = bench::LaunchOnFixture(state, "leveltrip", "level_run.json", save);
    if (!game) return nullptr;
    if (FramesUntil(*game, AtStation) < 0 || EnterLevel(*game) < 0 || BackToStation(*game) < 0) {
        state.SkipWithError("the trip to level 1-1 did not complete");
        game->Quit();
        return nullptr;
    }
    return game;
}

void BM_StationToRunningLevel(benchmark::State& state) {
    fs::path save;
    std::unique_ptr<app::Game> game = Station(state, save);
    if (!game) return;
    int frames = 0;
    for (auto _ : state) {
        frames = EnterLevel(*game);
        state.PauseTiming();
        if (frames < 0 || BackToStation(*game) < 0) state.SkipWithError("a trip did not complete");
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    game->Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_StationToRunningLevel)->Unit(benchmark::kMillisecond);

void BM_RunningLevelToStation(benchmark::State& state) {
    fs::path save;
    std::unique_ptr<app::Game> game = Station(state, save);
    if (!game) return;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (EnterLevel(*game) < 0) state.SkipWithError("a trip did not complete");
        engine::Log::ClearLines();
        state.ResumeTiming();
        frames = BackToStation(*game);
    }
    state.counters["frames"] = frames;
    game->Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_RunningLevelToStation)->Unit(benchmark::kMillisecond);

}  // namespace
