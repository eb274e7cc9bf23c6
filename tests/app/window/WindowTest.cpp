// The game in a window: a fresh save from the splash to the station, read
// back from the screen. Pixel rows of a capture run from the top; the
// engine's screen rectangles from the bottom.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/Game.h"
#include "app/Pointer.h"
#include "app/window/WindowFrontEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using app::window::Pixels;

constexpr int kW = 960, kH = 540;
const char* const kSplash = "UIManager/NormalLayer/SplashLayer";

engine::Rect ScreenRectOf(const std::string& path) {
    engine::GameObject* go = app::FindByPath(path);
    if (!go) return {};
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    return rt ? rt->GetScreenRect() : engine::Rect{};
}

int Row(float screenY) { return std::clamp(kH - 1 - static_cast<int>(screenY), 0, kH - 1); }

int Luma(const uint8_t* p) { return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; }

bool Near(const uint8_t* a, const uint8_t* b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// Pixels from the bar's left edge along its middle row that look like the
// fill at that edge (and not like the backdrop above the bar): the drawn
// width of the filled part.
int FilledWidth(const Pixels& shot, const engine::Rect& bar) {
    const int y = Row(bar.center().y);
    const int x0 = static_cast<int>(bar.xMin()) + 2;
    const uint8_t* fill = shot.At(x0, y);
    if (Near(fill, shot.At(x0, Row(bar.yMax() + 6)), 24)) return 0;
    int x = x0;
    while (x < shot.width && Near(shot.At(x, y), fill, 24)) ++x;
    return x - x0 + 2;
}

// Pixels darker than `luma` inside the middle part of a rectangle.
int DarkPixels(const Pixels& shot, const engine::Rect& r, int luma) {
    int n = 0;
    for (int y = Row(r.yMax() - r.height * 0.25f); y <= Row(r.yMin() + r.height * 0.25f); ++y)
        for (int x = static_cast<int>(r.xMin() + r.width * 0.2f); x < static_cast<int>(r.xMax() - r.width * 0.2f); ++x)
            if (Luma(shot.At(x, y)) < luma) ++n;
    return n;
}

double DifferingShare(const Pixels& a, const Pixels& b) {
    size_t differ = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        if (!Near(&a.rgba[i], &b.rgba[i], 16)) ++differ;
    return static_cast<double>(differ) / (a.rgba.size() / 4);
}

void Keep(const Pixels& shot, const char* name) {
    const char* dir = std::getenv("STATION_WINDOW_SHOTS");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(app::window::WritePng(shot, std::filesystem::path(dir) / name, error)) << error;
}

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void MouseButton(Uint8 button, bool down, const glm::vec2& screen) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(screen.x);
    e.button.y = kH - static_cast<Sint32>(screen.y);
    Push(e);
}

void MouseMove(const glm::vec2& screen) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(screen.x);
    e.motion.y = kH - static_cast<Sint32>(screen.y);
    Push(e);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSave = std::filesystem::temp_directory_path() / ("station-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mSave);
        app::LaunchOptions o;
        o.installDir = app::DefaultInstallDir();
        o.saveDir = mSave;
        o.seed = 1;
        o.start = "2026-12-26 09:00:00";
        o.offline = true;
        // The station as a player past the tutorial sees it: no camera tour, the
        // main screen at once.
        o.settings = {{"screen_width", std::to_string(kW)}, {"screen_height", std::to_string(kH)},
                      {"guide_answers_done", "true"}};
        mGame = std::make_unique<app::Game>(o);
        mFront = std::make_unique<app::window::WindowFrontEnd>(*mGame, app::window::WindowOptions{kW, kH});
    }
    void TearDown() override {
        mFront.reset();
        mGame.reset();
        std::filesystem::remove_all(mSave);
    }
    // Game time up to `seconds` since the launch.
    void Until(double seconds) {
        ASSERT_TRUE(mFront->PumpEvents());
        int frames = static_cast<int>((seconds - mFront->gameSeconds()) * 60 + 0.5);
        mFront->StepFrames(std::max(0, frames));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(mFront->PumpEvents());
            mFront->StepFrames(1);
        }
    }

    std::filesystem::path mSave;
    std::unique_ptr<app::Game> mGame;
    std::unique_ptr<app::window::WindowFrontEnd> mFront;
};

TEST_F(WindowTest, FreshSaveFromTheSplashToTheStation) {
    std::string error;
    if (!mFront->Open(error)) {
        ASSERT_FALSE(mFront->launchFailed()) << error;
        GTEST_SKIP() << "no display to open a window on (" << error << "); run under xvfb-run (scripts/setup installs it)";
    }

    // The splash while it loads: a picture, and a bar whose drawn fill grows
    // with the engine's fill rectangle.
    Until(4.0);
    const engine::Rect fillEarly = ScreenRectOf(std::string(kSplash) + "/LoadSlider/Fill");
    Pixels early = mFront->DrawAndCapture();
    Until(6.0);
    const engine::Rect bar = ScreenRectOf(std::string(kSplash) + "/LoadSlider");
    const engine::Rect fillLate = ScreenRectOf(std::string(kSplash) + "/LoadSlider/Fill");
    Pixels late = mFront->DrawAndCapture();
    Keep(late, "splash.png");
    ASSERT_EQ(late.width, kW);
    ASSERT_EQ(late.height, kH);
    EXPECT_GT(DifferingShare(late, Pixels{kW, kH, std::vector<uint8_t>(late.rgba.size(), late.rgba[0])}), 0.05)
        << "the frame is one colour";
    const int widthEarly = FilledWidth(early, bar), widthLate = FilledWidth(late, bar);
    EXPECT_GT(widthLate, widthEarly + 20);
    EXPECT_NEAR(widthEarly, fillEarly.width, 3);
    EXPECT_NEAR(widthLate, fillLate.width, 3);

    // The login button's label: dark glyphs over the light button, gone when
    // the label is switched off.
    Until(9.0);
    const std::string login = std::string(kSplash) + "/LoginBt";
    ASSERT_TRUE(app::FindByPath(login)->activeInHierarchy());
    const engine::Rect button = ScreenRectOf(login);
    Pixels labelled = mFront->DrawAndCapture();
    Keep(labelled, "login.png");
    auto* label = app::FindByPath(login + "/Text")->GetComponent<engine::Text>();
    label->SetEnabled(false);
    Pixels bare = mFront->DrawAndCapture();
    label->SetEnabled(true);
    EXPECT_GT(DarkPixels(labelled, button, 60), 40);
    EXPECT_LT(DarkPixels(bare, button, 60), 5);

    // A left click of the mouse on it logs in, through the engine's pointer.
    MouseMove(button.center());
    MouseButton(SDL_BUTTON_LEFT, true, button.center());
    Frames(2);
    MouseButton(SDL_BUTTON_LEFT, false, button.center());
    Frames(2);
    EXPECT_TRUE(engine::Log::Contains("login"));
    Until(mFront->gameSeconds() + 3.0);
    ASSERT_FALSE(app::FindByPath(kSplash)->activeInHierarchy());
    Pixels station = mFront->DrawAndCapture();
    Keep(station, "station.png");
    EXPECT_GT(DifferingShare(station, labelled), 0.2);

    // Over the scene, away from the main screen's buttons: the wheel zooms
    // in as fingers moving apart do, and a right drag pans the camera's rig.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Transform* rig = cam->transform()->parent();
    ASSERT_NE(rig, nullptr);
    const glm::vec2 scene(250, 250);
    MouseMove(scene);
    Frames(2);
    const float fov = cam->fieldOfView();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    Frames(10);
    EXPECT_LT(cam->fieldOfView(), fov - 0.5f);

    // Two real fingers moving together zoom back out.
    const float zoomedIn = cam->fieldOfView();
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    auto finger = [&](Uint32 type, SDL_FingerID id, float x) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.windowID = window;
        e.tfinger.x = x / kW;
        e.tfinger.y = 1.0f - scene.y / kH;
        Push(e);
    };
    finger(SDL_FINGERDOWN, 7, scene.x - 150);
    finger(SDL_FINGERDOWN, 9, scene.x + 150);
    Frames(1);
    for (float half : {120.0f, 90.0f, 60.0f}) {
        finger(SDL_FINGERMOTION, 7, scene.x - half);
        finger(SDL_FINGERMOTION, 9, scene.x + half);
        Frames(1);
    }
    finger(SDL_FINGERUP, 7, scene.x - 60);
    finger(SDL_FINGERUP, 9, scene.x + 60);
    Frames(10);
    EXPECT_GT(cam->fieldOfView(), zoomedIn + 0.5f);

    const glm::vec3 before = rig->position();
    const size_t clicks = engine::Log::Lines().size();
    MouseButton(SDL_BUTTON_RIGHT, true, scene);
    Frames(1);
    for (float dx : {20.0f, 50.0f, 80.0f}) {
        MouseMove(scene + glm::vec2(dx, 0));
        Frames(1);
    }
    MouseButton(SDL_BUTTON_RIGHT, false, scene + glm::vec2(80, 0));
    Frames(5);
    EXPECT_GT(glm::distance(glm::vec2(rig->position().x, rig->position().z), glm::vec2(before.x, before.z)), 0.5f);
    EXPECT_EQ(rig->position().y, before.y);
    for (size_t i = clicks; i < engine::Log::Lines().size(); ++i)
        EXPECT_EQ(engine::Log::Lines()[i].text.find("Input:"), std::string::npos) << engine::Log::Lines()[i].text;
}

}  // namespace
