// The opening tutorial replayed headless: a new save from the launch through
// main steps 0 to 6 (the whole-game script of the tutorial, some eight
// minutes of game time in fixed 1/60 s frames), wall time of one replay.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/common/BenchLaunch.h"

namespace {

void BM_OpeningTutorialReplay(benchmark::State& state) {
    const auto save = std::filesystem::temp_directory_path() / ("station-bench-tutorial-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(save);
        app::LaunchOptions options = bench::ShippedLaunch(save);
        options.settings = {{"guide_answers_done", "false"}};
        const auto begin = std::chrono::steady_clock::now();
        const int rc = bench::PlayScript(options, "tutorial_opening.station");
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(wall.count());
        if (rc != 0) {
            state.SkipWithError("the tutorial script did not pass");
            break;
        }
    }
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_OpeningTutorialReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
