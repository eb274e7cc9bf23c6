// The opening tutorial replayed headless: a new save from the launch through
// main steps 0 to 6 (the whole-game script of the tutorial, some eight
// minutes of game time in fixed 1/60 s frames), wall time of one replay.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "bench/common/BenchLaunch.h"
#include "engine/core/Log.h"

namespace {

void BM_OpeningTutorialReplay(benchmark::State& state) {
    const auto save = std::filesystem::temp_directory_path() / ("station-bench-tutorial-" + std::to_string(::getpid()));
    const std::string script = std::string(STATION_SOURCE_DIR) + "/tests/scripts/tutorial_opening.station";
    for (auto _ : state) {
        std::filesystem::remove_all(save);
        app::LaunchOptions options = bench::ShippedLaunch(save);
        options.start = "2026-12-26 09:00:00";
        options.settings = {{"guide_answers_done", "false"}};
        const auto begin = std::chrono::steady_clock::now();
        app::Game game(options);
        if (!game.Launch()) {
            state.SkipWithError("the game did not launch");
            break;
        }
        std::ostringstream transcript;
        app::ScriptRunner runner(game, transcript);
        const int rc = runner.RunFile(script);
        if (game.Running()) game.Quit();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(wall.count());
        engine::Log::ClearLines();
        if (rc != 0) {
            state.SkipWithError("the tutorial script did not pass");
            break;
        }
    }
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_OpeningTutorialReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
