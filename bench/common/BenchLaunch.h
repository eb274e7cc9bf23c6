#pragma once
// The launch options of the whole-game benchmarks: the shipped data, a
// manual clock at a fixed start, no network, a fixed seed; a fresh copy of a prepared save;
// a dialog shown and waited for.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/SaveFile.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "game/station/buildings/BuildManager.h"
#include "game/ui/UIManager.h"

namespace bench {

inline app::LaunchOptions ShippedLaunch(const std::filesystem::path& save) {
    app::LaunchOptions o = app::ReproducibleLaunch(STATION_INSTALL_DIR, save);
    // The same hour on every run: the mine's points and raids follow the clock.
    o.start = "2026-12-26 09:00:00";
    return o;
}

// The prepared save tests/fixtures/saves/<fixture> imported into a new
// folder of the temporary folder named after `tag`; empty, with `err` set,
// when it cannot be imported.
inline std::filesystem::path ImportFixture(const std::string& tag, const std::string& fixture, std::string& err) {
    namespace fs = std::filesystem;
    const fs::path save = fs::temp_directory_path() / ("station-bench-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(save);
    if (!app::ImportSaveFile(fs::path(STATION_SOURCE_DIR) / "tests/fixtures/saves" / fixture, save, err)) return {};
    return save;
}

// The game launched on a fresh copy of the prepared save (its folder in
// `save`); null, with the benchmark skipped for the reason, when either fails.
inline std::unique_ptr<app::Game> LaunchOnFixture(benchmark::State& state, const std::string& tag,
                                                  const std::string& fixture, std::filesystem::path& save) {
    std::string err;
    save = ImportFixture(tag, fixture, err);
    if (save.empty()) {
        state.SkipWithError(("import: " + err).c_str());
        return nullptr;
    }
    auto game = std::make_unique<app::Game>(ShippedLaunch(save));
    if (!game->Launch()) {
        state.SkipWithError("the game did not launch");
        return nullptr;
    }
    return game;
}

// The same, run on until the station's buildings are set up (20 s of game
// time at most); null, with the benchmark skipped, when they are not.
inline std::unique_ptr<app::Game> LaunchStation(benchmark::State& state, const std::string& tag,
                                                const std::string& fixture, std::filesystem::path& save) {
    auto game = LaunchOnFixture(state, tag, fixture, save);
    if (!game) return nullptr;
    for (int f = 0; f < 20 * 60 && !game::BuildManager::isInit; ++f) game->Frame(1.0f / 60);
    if (!game::BuildManager::isInit) {
        state.SkipWithError("the station did not set up");
        return nullptr;
    }
    return game;
}

// Plays tests/scripts/<script> on a launch of its own at the scripts' start
// time and quits: the runner's exit code, -1 when the game does not launch.
// The transcript goes to `transcript` when given.
inline int PlayScript(app::LaunchOptions options, const std::string& script, std::string* transcript = nullptr) {
    options.start = "2026-12-26 09:00:00";
    app::Game game(options);
    if (!game.Launch()) return -1;
    std::ostringstream out;
    app::ScriptRunner runner(game, out);
    const int rc = runner.RunFile(std::string(STATION_SOURCE_DIR) + "/tests/scripts/" + script);
    if (game.Running()) game.Quit();
    engine::Log::ClearLines();
    if (transcript) *transcript = out.str();
    return rc;
}

// Shows the dialog, waits up to 600 frames for it and a second more; null
// when it did not come.
template <class T>
T* OpenDialog(app::Game& game) {
    game::UIManager::Instance()->ShowLayer<T>();
    T* dlg = nullptr;
    for (int f = 0; f < 600 && !(dlg = game::UIManager::Instance()->GetLayer<T>()); ++f) game.Frame(1.0f / 60);
    for (int f = 0; f < 60; ++f) game.Frame(1.0f / 60);
    return dlg;
}

}  // namespace bench
