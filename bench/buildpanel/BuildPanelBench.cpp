// The build list's refresh over every building of the shipped station, on a
// mid-game save: every cell rebound, redrawn and sorted again.

#include <benchmark/benchmark.h>
#include <filesystem>

#include "app/Game.h"
#include "bench/common/BenchLaunch.h"
#include "engine/core/Log.h"
#include "game/station/buildings/BuildManager.h"
#include "game/station/ui/BuildDlg.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

void BM_BuildDlgUpdateGrids(benchmark::State& state) {
    fs::path save;
    const auto launched = bench::LaunchStation(state, "panel", "midgame.json", save);
    if (!launched) return;
    app::Game& game = *launched;
    // One second of game time on top of what the launch needed, before the dialog is asked for.
    for (int f = 0; f < 60; ++f) game.Frame(1.0f / 60);
    game::BuildDlg* dlg = bench::OpenDialog<game::BuildDlg>(game);
    if (!dlg) {
        state.SkipWithError("the build list did not open");
        return;
    }
    // An untimed refresh first, so the cells are counted after the lists are filled and the loop
    // measures repeated refreshes.
    dlg->UpdateGrids();
    size_t cells = 0;
    for (auto* view : {&dlg->metalView, &dlg->liveView, &dlg->shipView, &dlg->technologyView})
        if (game::BuildDlgView* v = view->get()) cells += v->gridList.size();
    if (cells == 0) {
        state.SkipWithError("the build list has no cells");
        return;
    }
    for (auto _ : state) {
        dlg->UpdateGrids();
        // The log is emptied on each pass so its lines do not pile up over the iterations, with
        // the timer paused so the clearing is not measured.
        state.PauseTiming();
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells);
    // The game quits before its save folder is deleted beneath it.
    game.Quit();
    fs::remove_all(save);
}
BENCHMARK(BM_BuildDlgUpdateGrids)->Unit(benchmark::kMillisecond);

}  // namespace
