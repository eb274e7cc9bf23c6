// One frame of the mid-game station as `wait` and `play --speed` step it
// (1/60 s, headless), after the launch has settled: a game hour is 216,000
// of them. The goal is 20 us a frame, a game hour in 4 s or less.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Game.h"
#include "bench/common/BenchLaunch.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

void BM_MidgameStationFrame(benchmark::State& state) {
    fs::path save;
    const auto launched = bench::LaunchStation(state, "station-frame", "midgame.json", save);
    if (!launched) return;
    app::Game& game = *launched;
    // A minute of game time first: the spacemen are out at their work.
    for (int f = 0; f < 60 * 60; ++f) game.Frame(1.0f / 60);
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame(1.0f / 60);
        if (++frames % 4096 == 0) {
            state.PauseTiming();
            engine::Log::ClearLines();
            state.ResumeTiming();
        }
    }
    state.counters["hour_s"] = benchmark::Counter(static_cast<double>(state.iterations()) / 216000.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    game.Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_MidgameStationFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
