// The station through the scene pass: a scripted session from a fresh save
// to the main screen, a busy station of the art's buildings and spacemen
// under the camera, and what the screen shows as their materials, outlines,
// the post stage's blur and the camera's image effects change. The first picture is kept as
// shots/station.png. Pixel rows of a capture run from the top.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Game.h"
#include "app/Pointer.h"
#include "app/ScriptRunner.h"
#include "app/window/WindowFrontEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Effects.h"
#include "game/ui/ImageEffects.h"
#include "tests/common/StationShowcase.h"

namespace {

using app::window::Pixels;

constexpr int kW = 960, kH = 540;

// The part of the screen the UI leaves to the station (between the top
// buttons and the bottom bar).
struct Region {
    int x0 = 250, y0 = 180, x1 = 700, y1 = 430;
};

bool IsSky(const uint8_t* p, const uint8_t* sky) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - sky[i]) > 12) return false;
    return true;
}

// Pixels of the region that are not the sky.
int Covered(const Pixels& shot, const uint8_t* sky, Region r = {}) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += !IsSky(shot.At(x, y), sky);
    return n;
}

// Strongly green pixels (an outline) in the region.
int Green(const Pixels& shot, Region r = {}) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* p = shot.At(x, y);
            n += p[1] > 200 && p[0] < 90 && p[2] < 90;
        }
    return n;
}

// How sharp the picture is: the sum of neighbour differences across the region.
long Sharpness(const Pixels& shot, Region r = {}) {
    long s = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x + 1 < r.x1; ++x)
            for (int c = 0; c < 3; ++c) s += std::abs(shot.At(x, y)[c] - shot.At(x + 1, y)[c]);
    return s;
}

// The mean brightness of the region.
long Luma(const Pixels& shot, Region r = {}) {
    long sum = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* p = shot.At(x, y);
            sum += (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
        }
    return sum / ((r.x1 - r.x0) * (r.y1 - r.y0));
}

void Keep(const Pixels& shot, const char* name) {
    const char* dir = std::getenv("STATION_SCENE_SHOTS");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(app::window::WritePng(shot, std::filesystem::path(dir) / name, error)) << error;
}

TEST(StationShotTest, TheStationIsDrawnWithItsMaterialsOutlinesAndBlur) {
    const auto save = std::filesystem::temp_directory_path() / ("station-scene-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    app::LaunchOptions o;
    o.installDir = app::DefaultInstallDir();
    o.saveDir = save;
    o.seed = 1;
    o.start = "2026-12-26 09:00:00";
    o.offline = true;
    // The station as a player past the tutorial sees it: no camera tour, the
    // main screen at once.
    o.settings = {{"screen_width", std::to_string(kW)}, {"screen_height", std::to_string(kH)},
                  {"guide_answers_done", "true"}};
    app::Game game(o);
    app::window::WindowFrontEnd front(game, app::window::WindowOptions{kW, kH});
    std::string error;
    if (!front.Open(error)) {
        ASSERT_FALSE(front.launchFailed()) << error;
        GTEST_SKIP() << "no display to open a window on (" << error << "); run under xvfb-run (scripts/setup installs it)";
    }

    // The scripted session: the splash, the login, the main screen.
    std::ostringstream transcript;
    app::ScriptRunner runner(game, transcript);
    ASSERT_EQ(runner.RunLines({"wait 7", "click UIManager/NormalLayer/SplashLayer/LoginBt", "wait 3",
                               "expect visible UIManager/BackLayer/MainLayer/Bottom/OrderBt"},
                              "session"),
              0)
        << transcript.str();
    // The station's own buildings stand aside, so that the middle is sky
    // before the showcase is placed.
    if (engine::GameObject* buildings = engine::GameObject::Find("BuildManager")) buildings->SetActive(false);
    front.StepFrames(1);
    const Pixels empty = front.DrawAndCapture();
    const uint8_t sky[3] = {empty.At(kW / 2, kH / 2)[0], empty.At(kW / 2, kH / 2)[1], empty.At(kW / 2, kH / 2)[2]};

    testing_station::Showcase show = testing_station::PlaceShowcase();
    front.StepFrames(1);
    const Pixels station = front.DrawAndCapture();
    Keep(station, "station.png");
    const Region r;
    const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
    const int covered = Covered(station, sky);
    EXPECT_GT(covered, area / 4) << "the buildings and spacemen cover the middle of the screen";
    EXPECT_LT(Covered(empty, sky), area / 50) << "before them the station's middle is sky";
    EXPECT_EQ(engine::Log::Count("ModelMeshes: no mesh"), 0u);

    // Half dissolved, the models show less of themselves; at 1.01 the
    // buildings are gone and only the spacemen remain.
    for (auto& m : show.buildingMaterials) m->SetFloat("_DisVal", 0.5f);
    front.StepFrames(1);
    const int half = Covered(front.DrawAndCapture(), sky);
    for (auto& m : show.buildingMaterials) m->SetFloat("_DisVal", 1.01f);
    front.StepFrames(1);
    const int gone = Covered(front.DrawAndCapture(), sky);
    EXPECT_LT(half, covered * 9 / 10);
    EXPECT_LT(gone, half);
    EXPECT_GT(gone, 0);
    for (auto& m : show.buildingMaterials) m->SetFloat("_DisVal", 0.0f);

    // A see-through material lets the sky show through.
    show.buildingMaterials[19]->SetColor({1, 1, 1, 0.3f});
    // An outline in green around one highlighted building.
    auto* h = show.buildings[20]->AddComponent<engine::HighlightEffect>();
    h->highlighted = true;
    h->outlineColor = engine::Color::green();
    h->outlineWidth = 0.2f;
    front.StepFrames(1);
    const Pixels outlined = front.DrawAndCapture();
    EXPECT_GT(Green(outlined), Green(station) + 50);
    Keep(outlined, "outlined.png");

    // The station camera's outline effect rings what lies on the "Outline"
    // layer, through its own camera and passes.
    h->highlighted = false;
    ASSERT_NE(engine::Camera::main()->gameObject()->GetComponent<game::OutlinePostEffect>(), nullptr);
    front.StepFrames(1);
    const Pixels plain = front.DrawAndCapture();
    show.buildings[21]->SetLayer(engine::LayerMask::NameToLayer("Outline"));
    front.StepFrames(1);
    const Pixels ringed = front.DrawAndCapture();
    Keep(ringed, "outline_layer.png");
    EXPECT_GT(Green(ringed), Green(plain) + 50);
    show.buildings[21]->SetLayer(0);

    // The post stage's blur softens the whole picture.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    auto* stage = cam->gameObject()->GetComponent<engine::PostProcessStage>();
    ASSERT_TRUE(stage);
    stage->SetBlur(true);
    front.StepFrames(1);
    const Pixels blurred = front.DrawAndCapture();
    EXPECT_LT(Sharpness(blurred), Sharpness(station) * 7 / 10);
    Keep(blurred, "blurred.png");
    stage->SetBlur(false);

    // The image effects of a camera run as real passes through pictures: the
    // focus blur softens, the colour adjustment darkens.
    auto* focus = cam->gameObject()->AddComponent<game::GaussianBlur>();
    focus->gaussianBlurShader = "Hidden/GaussianBlur";
    focus->BlurSize = 1.0f;
    focus->SetEnabled(true);  // it switched itself off when added without a shader
    ASSERT_TRUE(focus->enabled());
    front.StepFrames(1);
    const Pixels focused = front.DrawAndCapture();
    EXPECT_LT(Sharpness(focused), Sharpness(station) * 7 / 10);
    EXPECT_GT(Covered(focused, sky), area / 4);
    Keep(focused, "focused.png");
    engine::Object::DestroyImmediate(focus);
    auto* adjust = cam->gameObject()->AddComponent<game::ColorAdjustEffect>();
    adjust->shader = "Hidden/ColorAdjust";
    adjust->brightness = 0.3f;
    front.StepFrames(1);
    const Pixels dim = front.DrawAndCapture();
    EXPECT_LT(Luma(dim), Luma(station) * 6 / 10);
    engine::Object::DestroyImmediate(adjust);

    game.Quit();
    std::filesystem::remove_all(save);
}

}  // namespace
