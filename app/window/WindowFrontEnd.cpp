/*
 * Opens the SDL window, launches the game in it and runs the loop that turns elapsed real time
 * into fixed game steps and drawn frames. Open must succeed before events are pumped, frames
 * stepped or anything drawn, since all of that goes through mParts. A pass of Run hands events to
 * the input bridge, steps the game zero or more times, then draws the state those steps left.
 * mGameSeconds counts stepped time only, and it decides when a screenshot is due.
 */
#include "app/window/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "app/window/Gl.h"
#include "app/window/InputBridge.h"
#include "app/window/ScenePass.h"
#include "app/window/SdlWindow.h"
#include "app/window/UiRenderer.h"
#include "app/window/draw/AtlasSprites.h"
#include "app/window/draw/UiDrawer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace app::window {

using namespace engine;

namespace {

// A function-local static is built on first use, so a factory can be set even while other files'
// globals are still being initialised.
ScenePass::Factory& SceneFactory() {
    static ScenePass::Factory f;
    return f;
}

}  // namespace

// Open reads the factory once, so one set later has no effect on a window already open.
void ScenePass::SetFactory(Factory factory) { SceneFactory() = std::move(factory); }
const ScenePass::Factory& ScenePass::GetFactory() { return SceneFactory(); }

bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
    int w = 0, h = 0;
    char x = 0, tail = 0;
    // Exactly three conversions must succeed: "1280x720" gives 3, "1280x" gives 2, and "1280x720p"
    // gives 4 because the tail catches the extra character. The outputs are written only after
    // both checks pass, so a failed parse leaves the caller's values alone.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// The window comes first so that it goes last: the GL objects below it are
// deleted while their context is still there.
struct WindowFrontEnd::Parts {
    std::unique_ptr<SdlWindow> window;
    InputBridge input;
    TextEngine text;
    // Takes a reference to the text engine above it, so text has to stay declared first. The
    // sprite source is null here and is set on each draw while the game runs.
    UiDrawer drawer{text, nullptr};
    UiRenderer renderer;
    DrawList list;
    std::unique_ptr<ScenePass> scene;
    std::unique_ptr<SpriteSource> sprites;
};

WindowFrontEnd::WindowFrontEnd(Game& game, WindowOptions options) : mGame(game), mOptions(std::move(options)) {}

WindowFrontEnd::~WindowFrontEnd() = default;

bool WindowFrontEnd::Open(std::string& error) {
    auto parts = std::make_unique<Parts>();
    // The window brings the GL context that the renderer's Init needs, so it opens first. Until
    // both succeed the parts stay local, and a failure leaves mParts null.
    parts->window = SdlWindow::Open("Station", mOptions.width, mOptions.height, error);
    if (!parts->window) return false;
    if (!parts->renderer.Init(error)) return false;
    if (const auto& factory = ScenePass::GetFactory()) parts->scene = factory();
    parts->input.SetSizes(parts->window->WindowSize(), parts->window->DrawableSize());
    Log::Info("station window: " + parts->window->Describe());
    mParts = std::move(parts);
    if (!mGame.Launch()) {
        // Lets RunWindow tell a game that would not start (status 1) from a window that would not
        // open (status 2).
        mLaunchFailed = true;
        error = "the game could not start; see the log";
        return false;
    }
    std::string fontError;
    // A missing font or atlas is logged and does not fail Open; without an atlas mParts->sprites
    // stays null.
    if (!mParts->text.LoadFont(TextEngine::DefaultFont(), fontError)) Log::Error("station window: " + fontError);
    auto sprites = std::make_unique<AtlasSprites>();
    std::string atlasError;
    if (sprites->Load(AtlasSprites::IndexIn(mGame.Options().installDir), atlasError)) mParts->sprites = std::move(sprites);
    else Log::Error("station window: no sprite atlas, images draw as flat colours: " + atlasError);
    return true;
}

bool WindowFrontEnd::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Returns at once, leaving later events in the queue.
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The two sizes can differ on a high-density display, so the input bridge gets
                    // both.
                    mParts->input.SetSizes(mParts->window->WindowSize(), mParts->window->DrawableSize());
                    break;
                // A screenshot run keeps going whatever the desktop's focus does.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    mParts->input.FocusLost();
                    if (mOptions.screenshot.empty()) mGame.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    mParts->input.FocusGained();
                    if (mOptions.screenshot.empty()) mGame.SetFocus(true);
                    break;
                default:
                    break;
            }
            continue;
        }
        mParts->input.Handle(e);
    }
    return true;
}

bool WindowFrontEnd::CloseAsked() {
    // SDL_HasEvent looks only at events already gathered, so they are pumped first. The quit stays
    // queued for the next PumpEvents to return false on.
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

void WindowFrontEnd::StepFrames(int32_t frames) {
    for (int32_t i = 0; i < frames && mGame.Running(); ++i) {
        const glm::ivec2 size = mParts->window->DrawableSize();
        // Checked before every step, so a resize reaches the game before its next frame runs.
        if (Screen::width() != size.x || Screen::height() != size.y) Screen::SetResolution(size.x, size.y);
        mParts->input.BeforeFrame();
        mGame.Frame(ScriptRunner::kFrame);
        mGameSeconds += ScriptRunner::kFrame;
    }
}

void WindowFrontEnd::Draw() {
    const glm::ivec2 size = mParts->window->DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glm::vec4 clear(0.08f, 0.09f, 0.12f, 1.0f);
    // The main camera's background replaces the default colour, with alpha held at 1 whatever the
    // camera says.
    if (Camera* cam = Camera::main()) {
        const Color& c = cam->backgroundColor();
        clear = {c.r, c.g, c.b, 1.0f};
    }
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClearStencil(0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (mParts->scene && mGame.Running()) mParts->scene->Draw({size.x, size.y});
    if (mGame.Running()) {
        mParts->drawer.SetSprites(mParts->sprites.get());
        mParts->drawer.Build(mParts->list, Time::unscaledTime());
    } else {
        // Once the game has stopped, the list is emptied so the last UI is not drawn again; only
        // the cleared background shows.
        mParts->list.Clear();
    }
    mParts->renderer.Draw(mParts->list, size.x, size.y, mParts->text.atlas(), mParts->sprites.get());
}

Pixels WindowFrontEnd::DrawAndCapture() {
    Draw();
    const glm::ivec2 size = mParts->window->DrawableSize();
    // Read before Swap, because the back buffer's contents are undefined after it.
    Pixels p = ReadScreen(size.x, size.y);
    mParts->window->Swap();
    return p;
}

int WindowFrontEnd::Run() {
    using Steady = std::chrono::steady_clock;
    auto last = Steady::now();
    // Game time still to be stepped, in seconds. At speed 2, a pass 1/60 s after the last adds
    // 2/60 s, which is two steps; any remainder carries over.
    double owed = 0;
    const bool shooting = !mOptions.screenshot.empty();
    while (mGame.Running()) {
        if (!PumpEvents()) {
            mGame.Quit();
            break;
        }
        const auto now = Steady::now();
        owed += std::chrono::duration<double>(now - last).count() * mOptions.speed;
        last = now;
        int frames = 0;
        bool due = false;
        // At most 240 steps, four seconds of game time, run before a frame is shown.
        while (owed >= ScriptRunner::kFrame && frames < 240 && mGame.Running()) {
            StepFrames(1);
            owed -= ScriptRunner::kFrame;
            ++frames;
            // The small margin keeps rounding in the summed steps from delaying the shot by a
            // frame. Leaving the loop here captures the state at that step, even if more time is
            // owed.
            if (shooting && mGameSeconds + 1e-6 >= mOptions.after) {
                due = true;
                break;
            }
            // Catching up after a long frame (a level's load, a busy machine)
            // must not keep the window's events waiting: a close is seen
            // before the next frame, the rest after a tenth of a second.
            if (CloseAsked() || Steady::now() - now > std::chrono::milliseconds(100)) {
                // In play the backlog is cut to one step at most, so the game does not race to
                // catch up. A screenshot run keeps it, up to the one-second limit below.
                if (!shooting) owed = std::min(owed, static_cast<double>(ScriptRunner::kFrame));
                break;
            }
        }
        if (owed > 1.0) owed = 0;  // too slow to keep up: let time slip
        if (!mGame.Running()) break;
        // With `after` at zero or less the shot is taken on the first pass, possibly before any
        // step has run.
        if (shooting && (due || mOptions.after <= 0)) {
            Pixels shot = DrawAndCapture();
            std::string error;
            bool ok = WritePng(shot, mOptions.screenshot, error);
            if (ok) Log::Info("station window: screenshot " + mOptions.screenshot.string() + " after " +
                              std::to_string(mGameSeconds) + " s");
            else Log::Error("station window: " + error);
            mGame.Quit();
            return ok ? 0 : 1;
        }
        Draw();
        mParts->window->Swap();
        // Frames at the game's target rate, whatever the swap does.
        const int32_t rate = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
        // Measured from the start of the pass, so stepping and drawing count towards the interval:
        // at rate 60, 10 ms of work leaves about 6.7 ms to sleep.
        const auto next = now + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / rate));
        if (Steady::now() < next) std::this_thread::sleep_until(next);
    }
    return 0;
}

int RunWindow(Game& game, const WindowOptions& options) {
    // Before the window opens, so the signals quit the way the close button does.
    QuitOnSignals();
    WindowFrontEnd front(game, options);
    std::string error;
    if (!front.Open(error)) {
        std::cerr << "station window: " << error << "\n";
        // Status 2 also covers a renderer whose program did not build.
        return front.launchFailed() ? 1 : 2;
    }
    return front.Run();
}

}  // namespace app::window
