// The guided novice level played headless in fixed 1/60 s frames: its
// whole-game script from the station's load through the two points, the
// training monster, the scan, the exit and the way back. Wall time of one
// replay.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/common/BenchLaunch.h"

namespace {

void BM_NoviceLevelReplay(benchmark::State& state) {
    std::filesystem::path save;
    for (auto _ : state) {
        std::string err;
        save = bench::ImportFixture("novice-level", "novice_level.json", err);
        if (save.empty()) {
            state.SkipWithError(("import: " + err).c_str());
            break;
        }
        const auto begin = std::chrono::steady_clock::now();
        const int rc = bench::PlayScript(bench::ShippedLaunch(save), "novice_level.station");
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(wall.count());
        if (rc != 0) {
            state.SkipWithError("the novice level's script did not pass");
            break;
        }
    }
    if (!save.empty()) std::filesystem::remove_all(save);
}
BENCHMARK(BM_NoviceLevelReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
