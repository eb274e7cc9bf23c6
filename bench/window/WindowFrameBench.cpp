// The CPU side of one window frame on the shipped data: every camera's scene
// walked into draw lists (as the window's render backend records them) and
// the UI walked into its draw list, for a station of 40 buildings and 30
// spacemen under the main screen. The goal is under 1 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/Game.h"
#include "app/Pointer.h"
#include "app/window/draw/AtlasSprites.h"
#include "app/window/draw/UiDrawer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/draw/SceneWalk.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "tests/common/StationShowcase.h"

namespace {

void BM_WindowFrameCpu(benchmark::State& state) {
    const auto save = std::filesystem::temp_directory_path() / ("station-bench-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    app::LaunchOptions o;
    o.installDir = STATION_INSTALL_DIR;
    o.saveDir = save;
    o.manualClock = true;
    o.offline = true;
    o.seed = 1;
    app::Game game(o);
    if (!game.Launch()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    for (int i = 0; i < 7 * 60; ++i) game.Frame(1.0f / 60);
    std::string err;
    if (!app::ClickPath(game, "UIManager/NormalLayer/SplashLayer/LoginBt", err)) {
        state.SkipWithError(("login: " + err).c_str());
        return;
    }
    for (int i = 0; i < 4 * 60; ++i) game.Frame(1.0f / 60);
    if (!app::FindByPath("UIManager/BackLayer/MainLayer")) {
        state.SkipWithError("no main screen");
        return;
    }
    const testing_station::Showcase showcase = testing_station::PlaceShowcase();
    game.Frame(1.0f / 60);

    engine::FrameRecorder recorder;
    app::window::TextEngine text;
    std::string fontError;
    text.LoadFont(app::window::TextEngine::DefaultFont(), fontError);
    app::window::AtlasSprites sprites;
    if (!sprites.Load(app::window::AtlasSprites::IndexIn(STATION_INSTALL_DIR), fontError)) {
        state.SkipWithError(fontError.c_str());
        return;
    }
    app::window::UiDrawer drawer(text, &sprites);
    app::window::DrawList ui;
    size_t meshes = 0;
    engine::Graphics::SetBackend(&recorder);
    for (auto _ : state) {
        for (engine::Camera* cam : engine::Camera::allCameras()) cam->Render();
        drawer.Build(ui, engine::Time::unscaledTime());
        meshes = 0;
        for (const auto& cmd : recorder.commands())
            if (const auto* list = std::get_if<engine::CameraDrawList>(&cmd)) meshes += list->opaque.size() + list->transparent.size();
        benchmark::DoNotOptimize(ui);
        state.PauseTiming();
        recorder.Take();
        state.ResumeTiming();
    }
    engine::Graphics::SetBackend(nullptr);
    state.counters["scene_meshes"] = static_cast<double>(meshes);
    state.counters["ui_quads"] = static_cast<double>(ui.vertices().size() / 4);
    game.Quit();
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_WindowFrameCpu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
