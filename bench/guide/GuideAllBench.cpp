// The whole tutorial replayed headless in fixed 1/60 s frames: a new save
// from the launch through main steps 0 to 9 and the hall guide (the whole
// run's script), then the material-collection guide from the prepared save
// at technology level 4 up to the end that completes the tutorial. Wall
// time of one replay of both, which must end with the tutorial complete.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/common/BenchLaunch.h"

namespace {

namespace fs = std::filesystem;

// One script on a launch of its own; false with the reason set when the
// game does not launch or the script fails.
bool Play(app::LaunchOptions options, const std::string& script, bool& allComplete, std::string& why) {
    std::string transcript;
    const int rc = bench::PlayScript(std::move(options), script, &transcript);
    // The material script reads the stored flag back after its focus loss.
    allComplete = transcript.find("> dump prefs GuideIsAllComplete\n1\n") != std::string::npos;
    if (rc == -1) why = "the game did not launch";
    else if (rc != 0) why = script + " did not pass";
    return rc == 0;
}

void BM_WholeTutorialReplay(benchmark::State& state) {
    const fs::path fresh = fs::temp_directory_path() / ("station-bench-guide-all-" + std::to_string(::getpid()));
    fs::path prepared;
    for (auto _ : state) {
        fs::remove_all(fresh);
        const auto begin = std::chrono::steady_clock::now();
        bool done = false;
        std::string why;
        bool ok = Play(bench::ShippedLaunch(fresh), "tutorial_whole_run.station", done, why);
        if (ok) {
            std::string err;
            prepared = bench::ImportFixture("guide-all-material", "tutorial_material_level4.json", err);
            ok = !prepared.empty() && Play(bench::ShippedLaunch(prepared), "tutorial_material.station", done, why);
            if (prepared.empty()) why = "import: " + err;
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(wall.count());
        if (!ok || !done) {
            state.SkipWithError(ok ? "the tutorial did not end complete" : why.c_str());
            break;
        }
    }
    fs::remove_all(fresh);
    if (!prepared.empty()) fs::remove_all(prepared);
}
BENCHMARK(BM_WholeTutorialReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
