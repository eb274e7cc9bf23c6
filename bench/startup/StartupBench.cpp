// The headless road from launch to the station's set-up on the shipped data:
// splash, loading bar, login, the held load of "Game", the ten managers.
// Frames are fixed steps, so the splash's six seconds are game time only.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "app/Game.h"
#include "bench/common/BenchLaunch.h"
#include "app/Pointer.h"
#include "engine/core/Log.h"

namespace {

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_LaunchToStation(benchmark::State& state) {
    auto save = std::filesystem::temp_directory_path() / ("station-bench-" + std::to_string(::getpid()));
    long before = PeakKb();
    int frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(save);
        app::Game game(bench::ShippedLaunch(save));
        if (!game.Launch()) {
            state.SkipWithError("the game did not launch");
            break;
        }
        frames = 0;
        for (; frames < 7 * 60; ++frames) game.Frame(1.0f / 60);
        std::string err;
        if (!app::ClickPath(game, "UIManager/NormalLayer/SplashLayer/LoginBt", err)) {
            state.SkipWithError(("login: " + err).c_str());
            break;
        }
        while (!engine::Log::Contains("SplashLayer: CollectoToolMgr.Init") && frames < 20 * 60) {
            game.Frame(1.0f / 60);
            ++frames;
        }
        state.PauseTiming();
        game.Quit();
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(save);
    state.counters["frames"] = frames;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakKb());
    state.counters["peak_rss_growth_kb"] = static_cast<double>(PeakKb() - before);
}
BENCHMARK(BM_LaunchToStation)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
