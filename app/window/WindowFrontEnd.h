#pragma once
// `station window`: the game in an SDL window drawn with OpenGL, played with
// the mouse and touch. Frames step the game in fixed 1/60 s steps as real
// time (times the speed) passes and are shown at the game's target frame
// rate; each shown frame is the scene pass, then the UI over it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/draw/Pixels.h"

namespace app {
class Game;
}

namespace app::window {

struct WindowOptions {
    int32_t width = 1280, height = 720;
    double speed = 1;
    // With a file: saves what the window shows after `after` seconds of game
    // time as a PNG, then quits.
    std::filesystem::path screenshot;
    double after = 0;
};

// "WxH" with both at least 1; false when malformed.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height);

class WindowFrontEnd {
public:
    WindowFrontEnd(Game& game, WindowOptions options);
    ~WindowFrontEnd();

    // Opens the window, then launches the game; false with the reason.
    bool Open(std::string& error);
    // Runs until the window closes or the game quits; the exit status.
    int Run();

    // Tests drive it by hand: the window's events, game frames of 1/60 s,
    // then a drawn frame. PumpEvents is false when the window was closed.
    bool PumpEvents();
    // Whether a close of the window waits among its events (they stay queued).
    bool CloseAsked();
    void StepFrames(int32_t frames);
    // Draws the state as it is and returns what the window shows.
    Pixels DrawAndCapture();
    double gameSeconds() const { return mGameSeconds; }
    // Open failed because the game did not start (not for want of a window).
    bool launchFailed() const { return mLaunchFailed; }

private:
    struct Parts;
    void Draw();

    Game& mGame;
    WindowOptions mOptions;
    std::unique_ptr<Parts> mParts;
    double mGameSeconds = 0;
    bool mLaunchFailed = false;
};

// Opens the window and plays; the exit status (2: no window could be opened).
int RunWindow(Game& game, const WindowOptions& options);

}  // namespace app::window
