/*
 * Carries one launch from folders and options to a running world, frame by frame, and back to
 * nothing. Launch works in a fixed order: clock, random seed, settings, folders and storage,
 * tables, host, and the first scene last, since each stage reads what earlier ones set. Frame
 * steps the world and turns a pending signal or a quit request into Quit, which lets the world
 * store its state before TearDown clears the engine's global state. Signals reach the game only
 * through gQuitSignal, written by the handler and polled by Frame. Restart repeats the cycle on
 * the same object, so the clock, once set, carries on.
 */
#include "app/Game.h"

#include <csignal>
#include <cstdlib>
#include <ctime>

#include "app/LaunchSettings.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/audio/AudioClip.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/input/Screen.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/ui/SceneRaycaster.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/config/ConfigManager.h"
#include "game/core/PreferenceDomains.h"
#include "game/guide/GuideManager.h"

#ifndef STATION_INSTALL_DIR
#define STATION_INSTALL_DIR "install"
#endif

namespace app {

using namespace engine;

const char* const kClockSpan = "1970-01-01 00:00:00 to 2261-12-31 23:59:59 UTC";

// Reads the text into a std::tm and lets mktime apply the local time zone; the caller checks the
// clock's span separately.
std::optional<int64_t> ParseLocalTime(const std::string& text) {
    std::tm tm{};
    int y, mo, d, h, mi, s;
    char tail;
    // The seventh conversion catches trailing text: "2024-03-05 10:00:00x" converts 7 items and is
    // refused, as is a text that stops short of 6.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2024-03-05 is stored as 124, 2, 5.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value makes mktime work out itself whether daylight saving applies at that local
    // time.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // mktime reports failure as -1, which is also the second before 1970 and so outside the
    // clock's span anyway.
    if (t == -1) return std::nullopt;
    return static_cast<int64_t>(t);
}

std::filesystem::path DefaultSaveDir() {
    // A variable that is set but empty counts as unset, here and for HOME, so the path never
    // starts from an empty string.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "station";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/station";
    return std::filesystem::current_path() / "station-save";
}

std::filesystem::path DefaultInstallDir() {
    if (const char* e = std::getenv("STATION_INSTALL_DIR"); e && *e) return e;
    return STATION_INSTALL_DIR;
}

namespace {

// A handler may interrupt the program at nearly any point, so it shares only this volatile
// sig_atomic_t. It is 0 while no quit is pending, else the signal's number.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int sig) {
    if (gQuitSignal) {
        // The quit asked for before has not come: the player insists.
        std::signal(sig, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one takes effect on
        // return, now with the default action that ends the process.
        std::raise(sig);
        return;
    }
    gQuitSignal = sig;
}

}  // namespace

void QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for input ends, so the loop sees the request.
    action.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        // One ignored from the start stays so (nohup, a shell's background job).
        struct sigaction before {};
        // The null action only queries the current one, so an ignored signal is found before
        // anything is replaced.
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
}

Game::Game(LaunchOptions options) : mOptions(std::move(options)) {}

// Quit has to come before the store closes, because quitting is what writes the game's state.
Game::~Game() {
    if (mRunning) Quit();
    Storage::Close();
}

// Failures before the first scene return with mRunning still false, so Frame and Quit do nothing
// afterwards. Only a failed scene load needs TearDown, since the world has its message source and
// host by then.
bool Game::Launch() {
    std::error_code ec;
    mLogStart = Log::Lines().size();
    mQuitSignal = 0;
    if (!std::filesystem::is_directory(mOptions.installDir, ec)) {
        Log::Error("station: the install folder " + mOptions.installDir.string() + " does not exist");
        return false;
    }
    std::filesystem::create_directories(mOptions.saveDir, ec);

    // The wall clock: a manual one keeps going across restarts, as time does.
    if (!mClockSet) {
        if (mOptions.start) {
            auto t = ParseLocalTime(*mOptions.start);
            if (!t) {
                Log::Error("station: --start must be \"YYYY-MM-DD HH:MM:SS\", got \"" + *mOptions.start + "\"");
                return false;
            }
            if (!Clock::InRange(*t)) {
                Log::Error("station: --start \"" + *mOptions.start + "\" is outside the clock's span, " +
                           kClockSpan);
                return false;
            }
            Clock::SetManual(WallClock::from_time_t(static_cast<std::time_t>(*t)));
        } else if (mOptions.manualClock) {
            Clock::SetManual(WallClock::now());
        } else {
            Clock::UseSystem();
        }
        mClockSet = true;
    }
    Clock::MarkStartup();
    Time::Reset();
    // Comes after the clock is set: without a seed option the clock's whole seconds are the seed,
    // so first launches with the same --start are seeded alike.
    Random::InitState(mOptions.seed.value_or(static_cast<uint64_t>(WallClock::to_time_t(Clock::Now()))));

    // Cleared first because a restart runs this again in the same process. The command line
    // follows both files, and offline comes last, so "--set offline=false" cannot undo the offline
    // option.
    Settings::Clear();
    Settings::LoadFile(mOptions.installDir / "settings.json");
    Settings::LoadFile(mOptions.saveDir / "settings.json");
    for (auto& [k, v] : mOptions.settings) Settings::Set(k, v);
    if (mOptions.offline) Settings::Set("offline", "true");
    // A setting the game cannot read would quietly take its default.
    if (auto errors = CheckSettingsInForce(); !errors.empty()) {
        for (const auto& e : errors) Log::Error("station: " + e);
        return false;
    }
    // Whether the tutorial plays or answers as done: read once a launch.
    game::GuideManager::answerAsDone = Settings::GetBool("guide_answers_done", false);

    Application::SetFolders(mOptions.installDir, mOptions.saveDir);
    Application::ClearQuitRequest();
    Resources::SetInstallFolder(mOptions.installDir);
    SceneManager::SetScenesFolder(mOptions.installDir / "Scenes");
    NavWorld::UseBake(mOptions.installDir / kNavBakeFile);
    SceneManager::SetPrefabLookup([](const std::string& path) -> std::shared_ptr<Prefab> {
        auto file = Resources::FindFile(path);
        if (!file) return nullptr;
        return Prefab::Load(*file);
    });
    // A start-up without its tables stops on the splash; nothing of it may
    // reach the save folder, so its stores open only once the tables load.
    if (game::ConfigManager::TryInstance()) {
        Storage::Open(mOptions.saveDir);
        // Before any reader: each takes the preference as it is stored.
        game::MendPreferences(Preferences::Current());
    }
    Screen::SetResolution(Settings::GetInt("screen_width", 1920), Settings::GetInt("screen_height", 1080));
    InstallPhysicsSceneRaycaster();
    // Optional tables of the install folder: layer names, the sound catalogue.
    for (auto& e : LayerMask::LoadLayerNames(mOptions.installDir / "layers.json")) Log::Error(e);
    // Without the file the collisions are reset, so a table loaded by an earlier launch in this
    // process does not carry over.
    if (std::filesystem::exists(mOptions.installDir / "physics.json"))
        for (auto& e : Physics::LoadLayerCollisions(mOptions.installDir / "physics.json")) Log::Error(e);
    else
        Physics::ResetLayerCollisions();
    if (std::filesystem::exists(mOptions.installDir / "Resources/Audio/clips.json"))
        for (auto& e : AudioClip::LoadCatalogueFile(mOptions.installDir / "Resources/Audio/clips.json")) Log::Error(e);
    bt::BehaviorGraphs::SetFolder((mOptions.installDir / "Resources").string());
    // Most sprites live only in the art catalogue, read once when a size is first asked.
    Image::SetSpriteSizeLookup([index = SpriteAtlas::IndexIn(mOptions.installDir), atlas = std::make_shared<SpriteAtlas>(),
                                tried = std::make_shared<bool>(false)](const std::string& path) -> std::optional<glm::vec2> {
        // The flag and the atlas are held by shared pointers, so copies of this lambda use the
        // same pair. The flag is raised before loading, so a missing or broken catalogue is not
        // tried again on every lookup.
        if (!*tried) {
            *tried = true;
            std::string error;
            if (std::filesystem::exists(index) && !atlas->Load(index, error)) Log::Error(error);
        }
        if (atlas->Contains(path)) {
            const AtlasSprite& s = atlas->Find(path);
            return glm::vec2(s.width, s.height);
        }
        // A sprite outside the catalogue is measured from its own asset; none is returned when
        // that cannot be loaded either.
        auto sprite = Resources::Load<SpriteAsset>(path);
        if (!sprite) return std::nullopt;
        return glm::vec2(sprite->width, sprite->height);
    });

    mHost = std::make_shared<StandInHost>(mOptions.saveDir);
    mHost->LoadRules(mOptions.hostRules ? *mOptions.hostRules : mOptions.installDir / StandInHost::kDefaultRulesFile);
    HostBridge::SetHost(mHost);
    // The lambda holds its own share of the host. On each call the host gets its frame first, then
    // the bridge delivers to the world.
    World::Get().SetMessageSource([host = mHost](World& w) {
        host->Frame();
        HostBridge::Deliver(w);
    });

    std::string first = Settings::Get("first_scene", "Start");
    Log::Info("station: launch on " + mOptions.installDir.string() + ", save folder " + mOptions.saveDir.string());
    if (!SceneManager::LoadScene(first)) {
        Log::Error("station: the first scene \"" + first + "\" cannot be loaded");
        // Quit would return at once here, as mRunning is not yet true, so the half-built launch is
        // taken down directly.
        TearDown();
        return false;
    }
    mRunning = true;
    return true;
}

void Game::Frame(float seconds) {
    if (!mRunning) return;
    // Checked before the step, so a signalled quit does not run another frame of play.
    if (gQuitSignal) {
        const char* name = gQuitSignal == SIGINT ? "SIGINT" : gQuitSignal == SIGHUP ? "SIGHUP" : "SIGTERM";
        Log::Info(std::string("station: ") + name + ": the game quits");
        mQuitSignal = gQuitSignal;
        Quit();
        // Cleared only after Quit has finished: a second signal during a slow shutdown still finds
        // it set and ends the process.
        gQuitSignal = 0;
        return;
    }
    World::Get().Step(seconds);
    if (Application::QuitRequested()) Quit();
}

void Game::SetFocus(bool focus) {
    if (!mRunning) return;
    World::Get().SetPause(!focus);
    World::Get().SetFocus(focus);
}

// The guard makes a repeated call harmless, so the destructor and Restart can follow a quit that
// already happened.
void Game::Quit() {
    if (!mRunning) return;
    World::Get().Quit();
    TearDown();
    Log::Info("station: the game has quit");
}

// Drops the engine's state without telling the game, so Quit must have done that before. The world
// goes first, while the statics its objects may use still stand. mHost itself is kept, and Host()
// still returns it until the next launch replaces it.
void Game::TearDown() {
    mRunning = false;
    World::Get().Reset();
    Statics::ResetAll();
    Input::Reset();
    Screen::Reset();
    World::Get().SetMessageSource(nullptr);
    HostBridge::SetHost(nullptr);
    // The results are thrown away: taking them empties the queues, so nothing left over reaches
    // the next launch.
    HostBridge::TakeMessages();
    HostBridge::TakeProxyCalls();
}

// The store closes after Quit, which still writes to it, and before Launch, which opens it again
// only if the tables load. Returns what Launch returns; on false the game is left stopped.
bool Game::Restart() {
    if (mRunning) Quit();
    Storage::Close();
    return Launch();
}

}  // namespace app
