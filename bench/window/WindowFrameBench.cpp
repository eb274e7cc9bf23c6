// The CPU side of one window frame on the shipped data: every camera's scene
// walked into draw lists (as the window's render backend records them) and
// the UI walked into its draw list, for a station of 40 buildings and 30
// spacemen under the main screen. The goal is under 1 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/Game.h"
#include "app/Pointer.h"
#include "bench/common/BenchLaunch.h"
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
    // A new station past the tutorial: a new save would start the tutorial,
    // whose overlay stands where the main screen should be.
    std::filesystem::path save;
    const auto launched = bench::LaunchOnFixture(state, "window", "new_station_done.json", save);
    if (!launched) return;
    app::Game& game = *launched;
    for (int i = 0; i < 20 * 60 && !app::FindByPath("UIManager/BackLayer/MainLayer"); ++i) game.Frame(1.0f / 60);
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
