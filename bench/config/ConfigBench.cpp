// The first request for a config table loads all 85 shipped tables (decipher,
// parse, bind) from the install folder.

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/config/ConfigManager.h"

namespace {

long MaxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Taken before any table is loaded, so the delta is what the registry's peak needed.
const long gRssBeforeKb = MaxRssKb();

void BM_FirstRequestLoadsAllTables(benchmark::State& state) {
    engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::ConfigManager::DestroyInstance();
        engine::Log::ClearLines();
        state.ResumeTiming();
        auto goods = game::ConfigManager::Instance().GetDatabase<game::GoodsConfigDatabase>();
        benchmark::DoNotOptimize(goods);
        state.PauseTiming();
        rows = 0;
        for (const auto& [id, table] : game::ConfigManager::Instance().databaseManager->databases) rows += table->GetCount();
        state.ResumeTiming();
    }
    state.counters["peak_rss_delta_kb"] = static_cast<double>(MaxRssKb() - gRssBeforeKb);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FirstRequestLoadsAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
