// The game in a window: a fresh save from the splash to the station, read
// back from the screen. Pixel rows of a capture run from the top; the
// engine's screen rectangles from the bottom.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "app/Pointer.h"
#include "app/SaveFile.h"
#include "app/ScriptRunner.h"
#include "app/window/WindowFrontEnd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

// Last: Xlib's macros (None, Status, ...) would clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using app::window::Pixels;

constexpr int kW = 960, kH = 540;
const char* const kSplash = "UIManager/NormalLayer/SplashLayer";
// From the station into level 1-1 (loading), and the same from the launch
// of the prepared level save, past its daily gift.
const std::vector<std::string> kIntoTheLevel = {
    "click UIManager/BackLayer/MainLayer/Bottom/ExploreBt", "wait 2",
    "click \"UIManager/NormalLayer/LevelMap/Scroll View/Viewport/Content/Chapter1/Bt1_1\"", "wait 2",
    "click UIManager/NormalLayer/LevelDetail/ExploreBt"};
const std::vector<std::string> kInFlight = {"wait 6", "expect visible UIManager/BackLayer/LevelWarLayer"};
// The level's stick as drawn (shown while a press holds it).
const char* const kStickBase = "UIManager/SceneLayer/RiskLayer/Joystick/backGround";
std::vector<std::string> ToTheLevel() {
    std::vector<std::string> lines = {"wait 9", "click UIManager/NormalLayer/GiftDlg/CloseBt", "wait 1"};
    lines.insert(lines.end(), kIntoTheLevel.begin(), kIntoTheLevel.end());
    return lines;
}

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

// The box (x, y, width, height) of the pixels in `r` that differ from its corner.
glm::vec4 DrawnBox(const Pixels& shot, const engine::Rect& r) {
    const int x0 = std::max(0, static_cast<int>(r.xMin())), x1 = std::min(shot.width - 1, static_cast<int>(r.xMax()));
    const int y0 = Row(r.yMax()), y1 = Row(r.yMin());
    const uint8_t* back = shot.At(x0, y0);
    int lx = x1, hx = x0, ly = y1, hy = y0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!Near(shot.At(x, y), back, 20)) {
                lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
            }
    if (hx < lx || hy < ly) return glm::vec4(0.0f);
    return {lx, ly, hx - lx + 1, hy - ly + 1};
}

// Pixels of `r` that differ between two captures.
int Differing(const Pixels& a, const Pixels& b, const engine::Rect& r) {
    int n = 0;
    for (int y = Row(r.yMax()); y <= Row(r.yMin()); ++y)
        for (int x = std::max(0, static_cast<int>(r.xMin())); x < std::min(a.width, static_cast<int>(r.xMax())); ++x)
            n += !Near(a.At(x, y), b.At(x, y), 16);
    return n;
}

double RelativeLuminance(const uint8_t* p) {
    auto lin = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

// The contrast ratio of a label against what lies under it: its most
// different glyph pixel against the pixels the label leaves bare.
double LabelContrast(const Pixels& labelled, const Pixels& bare, const engine::Rect& r) {
    double glyph = -1, back = 0;
    int n = 0;
    const double under = [&] {
        double sum = 0;
        int k = 0;
        for (int y = Row(r.yMax()); y <= Row(r.yMin()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x, ++k)
                sum += RelativeLuminance(bare.At(x, y));
        return k ? sum / k : 0.0;
    }();
    for (int y = Row(r.yMax()); y <= Row(r.yMin()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            if (Near(labelled.At(x, y), bare.At(x, y), 16)) continue;
            const double l = RelativeLuminance(labelled.At(x, y));
            if (glyph < 0 || std::abs(l - under) > std::abs(glyph - under)) glyph = l;
            back += RelativeLuminance(bare.At(x, y));
            ++n;
        }
    if (n == 0) return 0;
    back /= n;
    return (std::max(glyph, back) + 0.05) / (std::min(glyph, back) + 0.05);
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

// A finger of the touch screen (SDL's normalised window point).
void Finger(Uint32 type, SDL_FingerID id, const glm::vec2& screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = screen.x / kW;
    e.tfinger.y = (kH - screen.y) / kH;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    Push(e);
}

void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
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
    }
    // A launch on a fresh save, or on a copy of a prepared one; false (the
    // test skipped) without a display.
    bool Open(const char* saveFrom = nullptr, const char* guideAnswersDone = "true") {
        if (saveFrom) {
            std::string error;
            std::filesystem::path dir = mSave;
            const auto file = std::filesystem::path(STATION_SOURCE_DIR) / "tests/fixtures/saves" / saveFrom;
            EXPECT_TRUE(app::FreshSaveFrom(file, dir, true, error)) << error;
        }
        app::LaunchOptions o;
        o.installDir = app::DefaultInstallDir();
        o.saveDir = mSave;
        o.seed = 1;
        o.start = "2026-12-26 09:00:00";
        o.offline = true;
        // By default the station as a player past the tutorial sees it: no
        // camera tour, the main screen at once.
        o.settings = {{"screen_width", std::to_string(kW)}, {"screen_height", std::to_string(kH)},
                      {"guide_answers_done", guideAnswersDone}};
        mGame = std::make_unique<app::Game>(o);
        mFront = std::make_unique<app::window::WindowFrontEnd>(*mGame, app::window::WindowOptions{kW, kH});
        std::string error;
        if (mFront->Open(error)) return true;
        EXPECT_FALSE(mFront->launchFailed()) << error;
        mSkip = "no display to open a window on (" + error + "); run under xvfb-run (scripts/setup installs it)";
        return false;
    }
    // A real left click of the mouse on the middle of a shown object.
    void ClickOn(const std::string& path) {
        const glm::vec2 at = ScreenRectOf(path).center();
        MouseMove(at);
        MouseButton(SDL_BUTTON_LEFT, true, at);
        Frames(2);
        MouseButton(SDL_BUTTON_LEFT, false, at);
        Frames(2);
    }
    // The share of an object's screen rectangle that its own graphics (and
    // its children's) draw: the frame with them and without them compared.
    double DrawnShare(const std::string& path) {
        engine::GameObject* go = app::FindByPath(path);
        if (!go || !go->activeInHierarchy()) return 0;
        const engine::Rect r = ScreenRectOf(path);
        const Pixels with = mFront->DrawAndCapture();
        std::vector<engine::Graphic*> off;
        for (auto* g : go->GetComponentsInChildren<engine::Graphic>(false))
            if (g->enabled()) {
                g->SetEnabled(false);
                off.push_back(g);
            }
        const Pixels without = mFront->DrawAndCapture();
        for (auto* g : off) g->SetEnabled(true);
        const double area = std::max(1.0f, r.width * r.height);
        return Differing(with, without, r) / area;
    }
    // The contrast of a label with what it is drawn over.
    double ContrastOf(const std::string& path) {
        auto* text = app::FindByPath(path)->GetComponent<engine::Text>();
        const Pixels with = mFront->DrawAndCapture();
        text->SetEnabled(false);
        const Pixels without = mFront->DrawAndCapture();
        text->SetEnabled(true);
        return LabelContrast(with, without, ScreenRectOf(path));
    }
    Pixels Shot(const char* name) {
        Pixels p = mFront->DrawAndCapture();
        Keep(p, name);
        return p;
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
    // Script lines on the game as it stands (their waits step the game
    // without the window's events).
    ::testing::AssertionResult Play(const std::vector<std::string>& lines) {
        std::ostringstream transcript;
        app::ScriptRunner runner(*mGame, transcript);
        if (runner.RunLines(lines, "window test") == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << transcript.str();
    }
    // From the launch of the prepared level save into level 1-1, in flight.
    ::testing::AssertionResult PlayIntoTheLevel() {
        std::vector<std::string> lines = ToTheLevel();
        lines.insert(lines.end(), kInFlight.begin(), kInFlight.end());
        return Play(lines);
    }

    std::filesystem::path mSave;
    std::string mSkip;
    std::unique_ptr<app::Game> mGame;
    std::unique_ptr<app::window::WindowFrontEnd> mFront;
};

TEST_F(WindowTest, FreshSaveFromTheSplashToTheStation) {
    if (!Open()) GTEST_SKIP() << mSkip;

    // The logo keeps the square shape of its picture in its wide rectangle.
    Until(1.5);
    const engine::Rect logo = ScreenRectOf(std::string(kSplash) + "/OrmelLogo");
    ASSERT_TRUE(app::FindByPath(std::string(kSplash) + "/OrmelLogo")->activeInHierarchy());
    const Pixels logoShot = Shot("logo.png");
    const glm::vec4 drawn = DrawnBox(logoShot, logo);
    ASSERT_GT(drawn.z, 20);
    EXPECT_NEAR(drawn.z / drawn.w, 1.0, 0.08) << "the logo is drawn " << drawn.z << " by " << drawn.w;

    // The splash while it loads: a picture, and a bar whose drawn fill grows
    // with the engine's fill rectangle over a track of its own.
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
    const int trackX = static_cast<int>(fillEarly.xMax()) + 12, barY = Row(bar.center().y);
    ASSERT_LT(trackX, static_cast<int>(bar.xMax()) - 4);
    EXPECT_FALSE(Near(early.At(trackX, barY), early.At(trackX, Row(bar.yMax() + 6)), 24)) << "no track beside the fill";
    EXPECT_FALSE(Near(early.At(trackX, barY), early.At(static_cast<int>(bar.xMin()) + 12, barY), 24))
        << "the track looks like the fill";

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

// A new player's first talk of the tutorial after the login: the talk's
// line is drawn, readable over its panel.
TEST_F(WindowTest, TheTutorialsFirstTalk) {
    if (!Open(nullptr, "false")) GTEST_SKIP() << mSkip;
    Until(7.0);
    ClickOn(std::string(kSplash) + "/LoginBt");
    Until(mFront->gameSeconds() + 8.0);
    std::string line;
    for (const char* side : {"Left", "Right"}) {
        const std::string path = std::string("UIManager/TopLayer/GuideDlg/TalkTip/") + side + "/Text";
        engine::GameObject* go = app::FindByPath(path);
        if (go && go->activeInHierarchy() && !go->GetComponent<engine::Text>()->text().empty()) line = path;
    }
    ASSERT_FALSE(line.empty()) << "no talk shown";
    Shot("tutorial_talk.png");
    EXPECT_GT(DrawnShare(line), 0.03);
    EXPECT_GE(ContrastOf(line), 4.5);
}

// A returning player's station: the daily gift dialog over it, readable;
// once closed with the mouse, every button of the main screen drawn where
// it is, and a spaceman drawn where he stands.
TEST_F(WindowTest, AMidGameStationItsHudASpacemanAndADialog) {
    if (!Open("midgame.json")) GTEST_SKIP() << mSkip;
    Until(9.0);
    const std::string gift = "UIManager/NormalLayer/GiftDlg";
    ASSERT_TRUE(app::FindByPath(gift)->activeInHierarchy());
    Shot("dialog.png");
    EXPECT_GT(DrawnShare(gift + "/Bg"), 0.7);
    EXPECT_GE(ContrastOf(gift + "/Bg/TitleText"), 4.5);
    EXPECT_GE(ContrastOf(gift + "/Price"), 4.5);
    // A button's label is large text: 3 to 1 is readable.
    EXPECT_GE(ContrastOf(gift + "/BuyBtn/Text"), 3.0);
    ClickOn(gift + "/CloseBt");
    Until(mFront->gameSeconds() + 1.5);
    ASSERT_FALSE(app::FindByPath(gift)->activeInHierarchy());

    Shot("midgame.png");
    const std::string main = "UIManager/BackLayer/MainLayer/";
    for (const char* button : {"Bottom/StorageBt", "Bottom/CardBt", "Bottom/BuildBt", "Bottom/ExploreBt", "Bottom/OrderBt",
                               "LeftTop/SevenSignBt", "LeftTop/DayTaskBt", "LeftTop/ShopBt", "RightTop/SetBt",
                               "RightTop/Group/FirstGiftBt", "RightTop/Group/YappGiftBt", "RightTop/Group/DiamondShopBt",
                               "RightTop/Group/DayGiftBt", "RightBottom/PhotoBt", "MainTaskContainer"}) {
        ASSERT_TRUE(app::FindByPath(main + button)->activeInHierarchy()) << button;
        EXPECT_GT(DrawnShare(main + button), 0.7) << button;
        if (app::FindByPath(main + button + "/Text")) {
            EXPECT_GE(ContrastOf(main + button + "/Text"), 3.0) << button;
        }
    }

    // A worker brought to where the camera looks is drawn there.
    engine::GameObject* man = app::FindByPath("Role_1");
    ASSERT_NE(man, nullptr);
    engine::Camera* cam = engine::Camera::main();
    const engine::Ray ray = cam->ScreenPointToRay({kW * 0.45f, kH * 0.5f, 0.0f});
    ASSERT_LT(ray.direction.y, 0.0f);
    const glm::vec3 ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    man->transform()->SetPosition(ground);
    Frames(1);
    man->transform()->SetPosition(ground);
    const glm::vec3 body = cam->WorldToScreenPoint(ground + glm::vec3(0, 1.2f, 0));
    const engine::Rect around = engine::Rect::MinMaxRect(body.x - 25, body.y - 25, body.x + 25, body.y + 25);
    const Pixels drawn = Shot("spaceman.png");
    engine::GameObject* model = app::FindByPath("Role_1/Model");
    ASSERT_NE(model, nullptr);
    // The scene is drawn as the last game frame recorded it.
    model->SetActive(false);
    Frames(1);
    man->transform()->SetPosition(ground);
    const Pixels gone = mFront->DrawAndCapture();
    model->SetActive(true);
    EXPECT_GT(Differing(drawn, gone, around), 150) << "no spaceman at " << body.x << ", " << body.y;
}

// A level in flight: the ship among the level's things, under the level's
// own buttons.
TEST_F(WindowTest, ALevelInFlight) {
    if (!Open("level_run.json")) GTEST_SKIP() << mSkip;
    ASSERT_TRUE(PlayIntoTheLevel());
    const Pixels level = Shot("level.png");
    // The scene: much of the picture is not the camera's clear colour.
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Color& c = cam->backgroundColor();
    const uint8_t clear[3] = {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255)};
    int scene = 0;
    for (int y = kH / 4; y < kH * 3 / 4; ++y)
        for (int x = kW / 4; x < kW * 3 / 4; ++x) scene += !Near(level.At(x, y), clear, 12);
    EXPECT_GT(scene, kW * kH / 4 / 20) << "the level's middle is empty";
    int buttons = 0;
    for (const app::ButtonEntry& b : app::VisibleButtons()) {
        if (b.path.rfind("UIManager/BackLayer/LevelWarLayer", 0) != 0) continue;
        ++buttons;
        EXPECT_GT(DrawnShare(b.path), 0.5) << b.path;
    }
    EXPECT_GT(buttons, 0);
}

// One finger holds the stick while another leaves the level: the stick the
// first one held is not drawn over the next run, and a new press shows it
// where that press is.
TEST_F(WindowTest, AStickHeldWhileAnotherFingerLeavesTheLevelIsGoneInTheNextRun) {
    if (!Open("level_run.json")) GTEST_SKIP() << mSkip;
    ASSERT_TRUE(PlayIntoTheLevel());
    const std::string base = kStickBase;
    const glm::vec2 held(kW * 0.3f, kH * 0.4f), dragged = held + glm::vec2(60, 0);
    Finger(SDL_FINGERDOWN, 1, held);
    Frames(2);
    Finger(SDL_FINGERMOTION, 1, dragged);
    Frames(2);
    ASSERT_TRUE(app::FindByPath(base)->activeInHierarchy()) << "no stick under the finger";
    const glm::vec2 back = ScreenRectOf("UIManager/BackLayer/LevelWarLayer/CloseBt").center();
    Finger(SDL_FINGERDOWN, 2, back);
    Frames(2);
    Finger(SDL_FINGERUP, 2, back);
    Frames(2);
    ASSERT_TRUE(Play({"wait 4", "expect visible UIManager/BackLayer/MainLayer"}));
    Finger(SDL_FINGERUP, 1, dragged);
    Frames(2);

    std::vector<std::string> again = kIntoTheLevel;
    again.insert(again.end(), kInFlight.begin(), kInFlight.end());
    ASSERT_TRUE(Play(again));
    EXPECT_FALSE(app::FindByPath(base)->activeInHierarchy()) << "the last run's stick is still drawn";
    const glm::vec2 press(kW * 0.7f, kH * 0.3f);
    Finger(SDL_FINGERDOWN, 1, press);
    Frames(2);
    ASSERT_TRUE(app::FindByPath(base)->activeInHierarchy());
    EXPECT_LT(glm::distance(ScreenRectOf(base).center(), press), 2.0f);
    Finger(SDL_FINGERUP, 1, press);
    Frames(2);
    EXPECT_FALSE(app::FindByPath(base)->activeInHierarchy());
}

// The mouse holds the stick and the window loses the focus: the button's
// release goes to another window, so the stick lets go then (the ship does
// not fly on by itself), and a press after the focus is back takes it up
// afresh where that press is.
TEST_F(WindowTest, AStickHeldByTheMouseLetsGoWhenTheWindowLosesTheFocus) {
    if (!Open("level_run.json")) GTEST_SKIP() << mSkip;
    ASSERT_TRUE(PlayIntoTheLevel());
    const glm::vec2 held(kW * 0.3f, kH * 0.4f);
    MouseMove(held);
    MouseButton(SDL_BUTTON_LEFT, true, held);
    Frames(2);
    MouseMove(held + glm::vec2(60, 0));
    Frames(2);
    ASSERT_TRUE(app::FindByPath(kStickBase)->activeInHierarchy()) << "no stick under the mouse";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(2);
    EXPECT_FALSE(app::FindByPath(kStickBase)->activeInHierarchy()) << "the stick is held after the focus left";
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    const glm::vec2 press(kW * 0.7f, kH * 0.3f);
    MouseMove(press);
    MouseButton(SDL_BUTTON_LEFT, true, press);
    Frames(2);
    ASSERT_TRUE(app::FindByPath(kStickBase)->activeInHierarchy()) << "the press after the focus came back was lost";
    EXPECT_LT(glm::distance(ScreenRectOf(kStickBase).center(), press), 2.0f);
    MouseButton(SDL_BUTTON_LEFT, false, press);
    Frames(2);
    EXPECT_FALSE(app::FindByPath(kStickBase)->activeInHierarchy());
}

// Real input through the X server (xdotool), so SDL's own count of the held
// buttons is in play; false when the tool is missing or fails.
bool Xdo(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null").c_str()) == 0; }

// Another client's window in the bottom-right corner of the screen.
class OtherXWindow {
public:
    OtherXWindow() : mDisplay(XOpenDisplay(nullptr)) {
        if (!mDisplay) return;
        const int screen = DefaultScreen(mDisplay);
        corner = {DisplayWidth(mDisplay, screen) - 100, DisplayHeight(mDisplay, screen) - 80};
        mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), corner.x - 100, corner.y - 70, 190, 140,
                                      0, 0, 0);
        XMapWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
    }
    ~OtherXWindow() {
        if (!mDisplay) return;
        XDestroyWindow(mDisplay, mWindow);
        XCloseDisplay(mDisplay);
    }
    OtherXWindow(const OtherXWindow&) = delete;
    OtherXWindow& operator=(const OtherXWindow&) = delete;
    std::string id() const { return std::to_string(mWindow); }
    glm::ivec2 corner{0};  // a root point inside the window

private:
    Display* mDisplay;
    Window mWindow = 0;
};

// The mouse holds the station's view, the focus moves to another window and
// the button is let go over that one: SDL never sees that release. Back in
// the window, a left drag and a right drag pan the view and the first click
// presses the main screen's 建造.
TEST_F(WindowTest, AClickAndADragAfterLettingGoInAnotherWindowCount) {
    if (!Open("midgame.json")) GTEST_SKIP() << mSkip;
    ASSERT_TRUE(Xdo("version")) << "xdotool is needed (scripts/setup installs it)";
    ASSERT_TRUE(Play({"wait 9", "click UIManager/NormalLayer/GiftDlg/CloseBt", "wait 1"}));
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdl, &wm) && wm.subsystem == SDL_SYSWM_X11) << SDL_GetError();
    const std::string ours = std::to_string(wm.info.x11.window);
    glm::ivec2 origin;
    SDL_GetWindowPosition(sdl, &origin.x, &origin.y);
    const OtherXWindow other;
    ASSERT_TRUE(other.corner.x > origin.x + kW || other.corner.y > origin.y + kH) << "the other window is under ours";
    auto pointAt = [&](const glm::vec2& screen) {
        const glm::ivec2 at = origin + glm::ivec2(static_cast<int>(screen.x), kH - static_cast<int>(screen.y));
        return Xdo("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y));
    };
    // SDL drops a press that comes within a few milliseconds of the window's
    // focus (the focusing click), so the focus is taken in before pressing.
    auto settle = [&] {
        Frames(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    settle();
    const glm::vec2 scene(250, 250);
    auto holdAwayAndBack = [&](const std::string& button) {
        ASSERT_TRUE(pointAt(scene) && Xdo("mousedown " + button));
        Frames(2);
        ASSERT_TRUE(Xdo("windowfocus --sync " + other.id()));
        Frames(2);
        ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(other.corner.x) + " " + std::to_string(other.corner.y)) &&
                    Xdo("mouseup " + button));
        Frames(2);
        ASSERT_TRUE(Xdo("windowfocus --sync " + ours));
        settle();
    };

    engine::Transform* rig = engine::Camera::main()->transform()->parent();
    ASSERT_NE(rig, nullptr);
    for (const std::string button : {"1", "3"}) {
        SCOPED_TRACE("button " + button);
        holdAwayAndBack(button);
        const glm::vec3 before = rig->position();
        ASSERT_TRUE(pointAt(scene) && Xdo("mousedown " + button));
        Frames(1);
        for (float dx : {20.0f, 50.0f, 80.0f}) {
            ASSERT_TRUE(pointAt(scene + glm::vec2(dx, 0)));
            Frames(1);
        }
        ASSERT_TRUE(Xdo("mouseup " + button));
        Frames(5);
        EXPECT_GT(glm::distance(glm::vec2(rig->position().x, rig->position().z), glm::vec2(before.x, before.z)), 0.5f)
            << "the drag after the focus came back did not pan";
    }

    holdAwayAndBack("1");
    const std::string build = "UIManager/NormalLayer/ArchitectureBuildLayer";
    ASSERT_FALSE(app::FindByPath(build) && app::FindByPath(build)->activeInHierarchy());
    ASSERT_TRUE(pointAt(ScreenRectOf("UIManager/BackLayer/MainLayer/Bottom/BuildBt").center()) && Xdo("click 1"));
    Frames(2);
    Until(mFront->gameSeconds() + 2);
    EXPECT_TRUE(app::FindByPath(build) && app::FindByPath(build)->activeInHierarchy())
        << "the first click after the focus came back was lost";
}

// One long frame (a level's load on a busy machine) during which the window
// is closed.
class LongFrameThenClose : public engine::Behaviour {
public:
    std::function<void()> then;
    void Update() override {
        if (!then) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        std::exchange(then, nullptr)();
    }
};

// The close is seen before the game steps the frames it owes for the long
// one: the window quits at once, with the store-all, during a level's load
// and inside a level.
TEST_F(WindowTest, AClosedWindowQuitsAtOnceDuringALevelsLoadAndInALevel) {
    for (const bool inLevel : {false, true}) {
        SCOPED_TRACE(inLevel ? "inside the level" : "during the level's load");
        std::filesystem::remove_all(mSave);
        if (!Open("level_run.json")) GTEST_SKIP() << mSkip;
        ASSERT_TRUE(inLevel ? PlayIntoTheLevel() : Play(ToTheLevel()));
        auto* closer = engine::GameObject::Create("closer")->AddComponent<LongFrameThenClose>();
        engine::Object::DontDestroyOnLoad(closer->gameObject());
        double closedAt = -1;
        closer->then = [&] { closedAt = mFront->gameSeconds(); };
        EXPECT_EQ(mFront->Run(), 0);
        EXPECT_FALSE(mGame->Running());
        ASSERT_GE(closedAt, 0);
        EXPECT_LE((mFront->gameSeconds() - closedAt) * 60, 1.5) << "frames stepped after the close";
        TearDown();
    }
}

}  // namespace
