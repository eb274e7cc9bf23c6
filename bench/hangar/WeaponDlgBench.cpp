// The wingman research dialog on the shipped station: its first showing
// (the dialog set up, its panel bound and its six cards made from the card
// template), and a later showing that refreshes the cards it has.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/Game.h"
#include "app/SaveFile.h"
#include "bench/common/BenchLaunch.h"
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/config/ConfigManager.h"
#include "game/core/res/ResManager.h"
#include "game/hangar/ResearchDlgs.h"
#include "game/station/buildings/BuildManager.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

// The game launched on the hangar save, with the dialog template loaded.
struct Station {
    fs::path save;
    std::unique_ptr<app::Game> game;
    std::shared_ptr<engine::PrefabAsset> asset;
    std::shared_ptr<game::BuildingConfigData> row;
    // Parent for each new dialog; borrowed from the UI manager, not owned.
    engine::Transform* layer = nullptr;
    // Empty means the station is ready. Both benchmarks check it before they touch anything else
    // here.
    std::string error;

    // Any step that fails leaves its reason in error and the later members unset, so a half-built
    // station can still be destroyed.
    Station() {
        save = fs::temp_directory_path() / ("station-bench-weapondlg-" + std::to_string(::getpid()));
        fs::remove_all(save);
        if (!app::ImportSaveFile(fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves/hangar_start.json", save, error)) return;
        game = std::make_unique<app::Game>(bench::ShippedLaunch(save));
        if (!game->Launch()) {
            error = "the game did not launch";
            return;
        }
        // Runs until the buildings are ready, but for at most 1200 frames (20 s of game time), so
        // a station that never gets there cannot hang the benchmark.
        for (int f = 0; f < 20 * 60 && !game::BuildManager::isInit; ++f) game->Frame(1.0f / 60);
        for (int f = 0; f < 60; ++f) game->Frame(1.0f / 60);
        // The callback may come in a later frame, so the loop below keeps the game running for up
        // to 600 frames until the asset is there.
        game::ResManager::Instance()->GetAssetByName<engine::PrefabAsset>(
            "WeaponDlg", [this](std::shared_ptr<engine::PrefabAsset> a) { asset = std::move(a); });
        for (int f = 0; f < 600 && !asset; ++f) game->Frame(1.0f / 60);
        row = game::ConfigManager::Instance().GetDatabase<game::EnergyBuildingConfigDatabase>()->GetDataByKey("wuqi0");
        layer = game::UIManager::Instance()->rootList[static_cast<size_t>(game::LayerEnum::NormalLayer)].get();
        // One check for all that NewDialog and OnShow rely on, which lets them go without checks
        // of their own.
        if (!asset || !asset->prefab || !row || !layer) error = "the dialog template or the room's row is missing";
    }
    // The game is null when the import failed. It quits before its save folder is removed.
    ~Station() {
        if (game) game->Quit();
        fs::remove_all(save);
    }
    // Needs an empty error. Properties are set up before the caller's first OnShow; the dialog
    // lives in the scene, so a caller that wants it gone must destroy it.
    game::WeaponDlg* NewDialog() const {
        engine::GameObject* go = engine::Instantiate(*asset->prefab, layer);
        auto* dlg = go->GetComponent<game::WeaponDlg>();
        dlg->InitProperty();
        return dlg;
    }
};

void BM_WeaponDlgFirstShow(benchmark::State& state) {
    Station s;
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    size_t cards = 0;
    for (auto _ : state) {
        game::WeaponDlg* dlg = s.NewDialog();
        dlg->OnShow(s.row);
        // Only making and showing the dialog is timed. The cards are counted before the dialog is
        // destroyed, and destroying it at once lets the next round start without it.
        state.PauseTiming();
        cards = dlg->Cards().size();
        engine::Object::DestroyImmediate(dlg->gameObject());
        s.game->Frame(1.0f / 60);
        // Keeps log lines from piling up over the iterations.
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_WeaponDlgFirstShow)->Unit(benchmark::kMillisecond);

void BM_WeaponDlgLaterShow(benchmark::State& state) {
    Station s;
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    game::WeaponDlg* dlg = s.NewDialog();
    // This untimed showing makes the cards, so the loop measures refreshes only.
    dlg->OnShow(s.row);
    for (auto _ : state) {
        dlg->OnShow(s.row);
        // The frame between two showings is left out of the time.
        state.PauseTiming();
        s.game->Frame(1.0f / 60);
        engine::Log::ClearLines();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(dlg->Cards().size());
}
BENCHMARK(BM_WeaponDlgLaterShow)->Unit(benchmark::kMillisecond);

}  // namespace
