// The making dialog's list refresh over the shipped goods, on a mid-game
// save with every blueprint unlocked: each kind tab's entries filled again
// (name, badge, stars, cost list) and sorted by level.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "bench/common/BenchLaunch.h"
#include "engine/core/Log.h"
#include "game/economy/MakeLayer.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"

namespace {

namespace fs = std::filesystem;

void BM_MakeLayerRefreshGoodsList(benchmark::State& state) {
    fs::path save;
    const auto launched = bench::LaunchOnFixture(state, "make", "midgame.json", save);
    if (!launched) return;
    app::Game& game = *launched;
    // 15 s of game time, 900 frames, are played untimed before the goods are touched.
    for (int f = 0; f < 15 * 60; ++f) game.Frame(1.0f / 60);
    game::WarehouseData* data = game::WarehouseData::Instance();
    // Goods already unlocked in the save are passed over, so that no id gets a second paper.
    for (const auto& row : game::WarehouseMgr::Instance()->GetCfgAllGoods()) {
        if (data->IsPaperUnlock(row->id)) continue;
        auto paper = std::make_shared<game::PaperInfo>();
        paper->resEnum = row->id;
        paper->star = 2;
        data->unlockPaperList.push_back(paper);
    }
    game::MakeLayer* dlg = bench::OpenDialog<game::MakeLayer>(game);
    if (!dlg) {
        state.SkipWithError("the making dialog did not open");
        return;
    }
    // The tab is chosen through its fields, and one untimed refresh fills it. An empty tab is
    // reported as an error, since it would otherwise pass for a very fast refresh.
    dlg->typeTogIndex = static_cast<int32_t>(state.range(0));
    dlg->smallTogIndex = 0;
    dlg->RefreshGoodsList();
    const size_t entries = dlg->ShownItems().size();
    if (entries == 0) {
        state.SkipWithError("the tab shows no goods");
        return;
    }
    for (auto _ : state) {
        dlg->RefreshGoodsList();
        // Log lines are dropped with the clock stopped, so they neither pile up over the
        // iterations nor count in the time.
        state.PauseTiming();
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
    game.Quit();
    fs::remove_all(save);
}
// Tabs 1 to 4, one run each; every run launches the game anew.
BENCHMARK(BM_MakeLayerRefreshGoodsList)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace
