// The tutorial's gates once it is complete: 25 architectures each asking
// whether their sub-step may start and end, over the whole record list.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/storage/Storage.h"
#include "game/guide/GuideManager.h"

namespace {

namespace fs = std::filesystem;
using game::GuideMainStep;
using game::GuideStepData;

game::GuideManager* CompleteTutorial() {
    engine::World::Get().Reset();
    engine::Statics::ResetAll();
    engine::Storage::Close();
    const fs::path save = fs::temp_directory_path() / ("bench-guide-" + std::to_string(::getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    engine::Application::SetFolders(STATION_INSTALL_DIR, save);
    game::GuideManager::answerAsDone = false;
    game::GuideManager* g = game::GuideManager::Instance();
    g->stepDatas.clear();
    // Every main step but the unused tenth, eight sub-steps each, the last one ending it.
    for (int32_t m = 0; m <= 12; ++m) {
        if (m == 10) continue;
        for (int32_t s = 0; s < 8; ++s)
            g->stepDatas.push_back({static_cast<GuideMainStep>(m), s, s == 7, GuideStepData::GuideStepStatus::Complete});
    }
    g->isAllComplete = true;
    return g;
}

void BM_TwentyFiveArchitecturesAskTheirGates(benchmark::State& state) {
    game::GuideManager* g = CompleteTutorial();
    for (auto _ : state) {
        int open = 0;
        for (int32_t a = 0; a < 25; ++a) {
            const auto main = static_cast<GuideMainStep>(1 + a % 12);
            const int32_t sub = a % 8;
            open += g->CheckTrigger(main, sub, a % 2 == 0);
            open += g->CheckTriggerOver(main, sub, a % 3 == 0);
        }
        benchmark::DoNotOptimize(open);
    }
    game::GuideManager::answerAsDone = true;
}
BENCHMARK(BM_TwentyFiveArchitecturesAskTheirGates)->Unit(benchmark::kMicrosecond);

}  // namespace
