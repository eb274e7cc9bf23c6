// The making dialog's list refresh over the shipped goods, on a mid-game
// save with every blueprint unlocked: each kind tab's entries filled again
// (name, badge, stars, cost list) and sorted by level.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "app/SaveFile.h"
#include "bench/common/BenchLaunch.h"
#include "engine/core/Log.h"
#include "game/economy/MakeLayer.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

void BM_MakeLayerRefreshGoodsList(benchmark::State& state) {
    const fs::path save = fs::temp_directory_path() / ("station-bench-make-" + std::to_string(::getpid()));
    fs::remove_all(save);
    std::string err;
    if (!app::ImportSaveFile(fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves/midgame.json", save, err)) {
        state.SkipWithError(("import: " + err).c_str());
        return;
    }
    app::Game game(bench::ShippedLaunch(save));
    if (!game.Launch()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    for (int f = 0; f < 15 * 60; ++f) game.Frame(1.0f / 60);
    game::WarehouseData* data = game::WarehouseData::Instance();
    for (const auto& row : game::WarehouseMgr::Instance()->GetCfgAllGoods()) {
        if (data->IsPaperUnlock(row->id)) continue;
        auto paper = std::make_shared<game::PaperInfo>();
        paper->resEnum = row->id;
        paper->star = 2;
        data->unlockPaperList.push_back(paper);
    }
    game::UIManager::Instance()->ShowLayer<game::MakeLayer>();
    game::MakeLayer* dlg = nullptr;
    for (int f = 0; f < 600 && !(dlg = game::UIManager::Instance()->GetLayer<game::MakeLayer>()); ++f) game.Frame(1.0f / 60);
    for (int f = 0; f < 60; ++f) game.Frame(1.0f / 60);
    if (!dlg) {
        state.SkipWithError("the making dialog did not open");
        return;
    }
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
        state.PauseTiming();
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
    game.Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_MakeLayerRefreshGoodsList)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
