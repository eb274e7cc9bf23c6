#pragma once
// One launch of the game: boots the engine on an install folder and a
// writable folder, loads the first scene, and steps frames. A restart is a
// shutdown and a new launch on the same folders, with nothing kept in memory
// but the wall clock.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/host/StandInHost.h"

namespace app {

struct LaunchOptions {
    std::filesystem::path installDir;
    std::filesystem::path saveDir;
    std::optional<uint64_t> seed;
    // Wall clock at start, "YYYY-MM-DD HH:MM:SS" local time; a manual clock
    // (moved by frames and `clock +S`) is used when set or when `manualClock`.
    std::optional<std::string> start;
    bool manualClock = false;
    bool offline = false;
    std::optional<std::filesystem::path> hostRules;
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
};

// A launch that plays the same on every run: offline, on the manual clock,
// seed 1 (the data build's navigation bake, its test and the benchmarks).
inline LaunchOptions ReproducibleLaunch(std::filesystem::path installDir, std::filesystem::path saveDir) {
    LaunchOptions o;
    o.installDir = std::move(installDir);
    o.saveDir = std::move(saveDir);
    o.manualClock = true;
    o.offline = true;
    o.seed = 1;
    return o;
}

// The navigation meshes the data build baked, in the install folder.
inline constexpr const char* kNavBakeFile = "navmesh.bake";

// The span of the wall clock, for messages.
extern const char* const kClockSpan;
// Parses "YYYY-MM-DD HH:MM:SS" as local time; none when malformed.
std::optional<int64_t> ParseLocalTime(const std::string& text);
std::filesystem::path DefaultSaveDir();
std::filesystem::path DefaultInstallDir();

// From now on SIGINT, SIGTERM and SIGHUP (a Ctrl-C, a kill, a closing
// terminal) ask the running game to quit: its next frame quits the way `q`
// and a closed window do, with the store-all. A second signal before that
// ends the process at once.
void QuitOnSignals();

class Game {
public:
    explicit Game(LaunchOptions options);
    ~Game();

    // Boots and loads the first scene. False (with the reason logged) when the
    // install folder cannot be used.
    bool Launch();
    bool Running() const { return mRunning; }
    // One frame of `seconds` unscaled time.
    void Frame(float seconds);
    void SetFocus(bool focus);
    // The one way out of a launch for every front end (`q`, a closed window,
    // a signal): OnApplicationQuit for all, which stores everything, then
    // everything in memory is dropped. The save store stays readable until
    // the next launch.
    void Quit();
    // The signal that quit this launch; 0 while running or after another quit.
    int QuitSignal() const { return mQuitSignal; }
    bool Restart();
    const std::shared_ptr<StandInHost>& Host() const { return mHost; }
    const LaunchOptions& Options() const { return mOptions; }
    // Index of the first log line written by the current launch.
    size_t LaunchLogStart() const { return mLogStart; }

private:
    void TearDown();

    LaunchOptions mOptions;
    std::shared_ptr<StandInHost> mHost;
    bool mRunning = false;
    bool mClockSet = false;
    int mQuitSignal = 0;
    size_t mLogStart = 0;
};

}  // namespace app
