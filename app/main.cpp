// The program `station`: plays the game in a window or a terminal, or runs it
// headless from a script.

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LaunchSettings.h"
#include "app/SaveFile.h"
#include "app/SaveLock.h"
#include "app/ScriptRunner.h"
#include "app/Terminal.h"
#include "engine/core/Log.h"
#ifdef STATION_HAVE_WINDOW
#include "app/window/WindowFrontEnd.h"
#else
#include "app/WindowProgram.h"
#endif

// Turns the command line into launch options, then runs one subcommand. Settings are checked and a
// script is read before a prepared save is copied, and the folder is locked before a game is
// built. Settings refused here give exit code 2, and a headless game that does not launch gives 1.
int main(int argc, char** argv) {
    CLI::App cli{"station: the space-station game"};
    cli.require_subcommand(1);
    app::LaunchOptions opt;
    // CLI11 stores parsed values into these variables by reference, so they must outlive the
    // parsing. An option not given leaves its variable as initialised.
    std::string data, save, start, hostRules;
    uint64_t seed = 0;
    bool offline = false;
    std::vector<std::string> sets;
    cli.add_option("--data", data, "install folder (default: the shipped data of this build)");
    cli.add_option("--save", save, "writable folder for the save store and preferences");
    cli.add_option("--seed", seed, "seed of the random source");
    cli.add_option("--start", start, "wall clock at start, \"YYYY-MM-DD HH:MM:SS\" local time");
    cli.add_flag("--offline", offline, "no network: the clock uses the local time");
    cli.add_option("--host-rules", hostRules, "rule table of the stand-in host (JSON)");
    cli.add_option("--set", sets, "a setting, key=value (repeatable)");

    auto* run = cli.add_subcommand("run", "run the game headless from a script");
    std::string script;
    run->add_option("--script", script, "script of commands and expect lines")->required();
    auto* play = cli.add_subcommand("play", "play in this terminal");
    double speed = 1.0;
    play->add_option("--speed", speed, "how many times faster than real time the game runs");
    auto* win = cli.add_subcommand("window", "play in a window (mouse and touch)");
    std::string winSize = "1280x720", shotFile;
    double winSpeed = 1.0, shotAfter = 0;
    win->add_option("--size", winSize, "window size WxH in pixels (default 1280x720)");
    win->add_option("--speed", winSpeed, "how many times faster than real time the game runs");
    win->add_option("--screenshot", shotFile, "save a PNG of the window, then quit");
    win->add_option("--after", shotAfter, "seconds of game time before the screenshot");
    std::string saveFrom;
    cli.add_option("--save-from", saveFrom, "start on a fresh copy of a prepared save (JSON)");

    auto* saveCmd = cli.add_subcommand("save", "prepared saves: a save folder as one JSON file and back");
    saveCmd->require_subcommand(1);
    auto* exportCmd = saveCmd->add_subcommand("export", "write every record and preference of a save folder as JSON");
    std::string exportDir, exportOut;
    exportCmd->add_option("DIR", exportDir, "the save folder")->required();
    exportCmd->add_option("--out", exportOut, "write to FILE instead of standard output");
    auto* importCmd = saveCmd->add_subcommand("import", "write a prepared save into a new save folder");
    std::string importFile, importDir;
    importCmd->add_option("FILE", importFile, "the prepared save (JSON)")->required();
    importCmd->add_option("DIR", importDir, "the new save folder (missing or empty)")->required();

    // A result of 0 or more is the exit code and ends the program; a negative one means carry on.
    if (int rc = app::ParseCommandLine(cli, argc, argv); rc >= 0) return rc;

    opt.installDir = data.empty() ? app::DefaultInstallDir() : std::filesystem::path(data);
    // Handled before the options of a game are resolved, so these commands take no save lock here.
    // Both directions pass the folder first and the JSON file second; for an export an empty file
    // name stands for standard output.
    if (*saveCmd) return app::SaveCommand(*exportCmd ? exportDir : importDir, *exportCmd ? exportOut : importFile,
                                          static_cast<bool>(*exportCmd), opt.installDir);

    opt.saveDir = save.empty() ? app::DefaultSaveDir() : std::filesystem::path(save);
    if (!save.empty()) {
        std::string error;
        // An empty folder coming back means --save was refused, with the reason in error.
        opt.saveDir = app::ResolveFolder(save, error);
        if (opt.saveDir.empty()) {
            std::cerr << "station: --save " << save << ": " << error << "\n";
            return 2;
        }
    }
    // The option is counted because --seed 0 is a valid seed and equals the initial value. Without
    // the option opt.seed stays unset, which the headless run relies on below.
    if (cli.count("--seed")) opt.seed = seed;
    if (!start.empty()) opt.start = start;
    if (!hostRules.empty()) opt.hostRules = hostRules;
    opt.offline = offline;
    for (auto& s : sets) {
        // The split is at the first equals sign: "a=b=c" gives key "a" and value "b=c", and "a="
        // gives an empty value. "=x" has no key and is refused.
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "station: --set takes key=value, got \"" << s << "\"\n";
            return 2;
        }
        opt.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    if (std::string refused = app::CheckLaunchOptions(opt); !refused.empty()) {
        std::cerr << "station: " << refused << "\n";
        return 2;
    }

    std::vector<std::string> scriptLines;
    if (*run) {
        // Read first: a script that is not there must not launch (and store) the game.
        std::string error;
        auto lines = app::ScriptRunner::ReadScript(script, error);
        if (!lines) {
            std::cerr << error << "\n";
            return 2;
        }
        scriptLines = std::move(*lines);
    }
    if (!saveFrom.empty()) {
        std::string error;
        // The third argument tells whether the player named the folder with --save or it is the
        // default one.
        if (!app::FreshSaveFrom(saveFrom, opt.saveDir, !save.empty(), error, opt.installDir)) {
            std::cerr << "station: --save-from " << saveFrom << ": " << error << "\n";
            return 2;
        }
    }

    // One game per save folder, for the life of this process; the window's
    // own program, run in place of this one, takes its own.
#ifdef STATION_HAVE_WINDOW
    const bool windowElsewhere = false;
#else
    const bool windowElsewhere = static_cast<bool>(*win);
#endif
    // Declared ahead of every Game below, so it is destroyed after them and the folder stays
    // locked while a game shuts down.
    app::SaveLock saveLock;
    // Take returns an empty text on success and otherwise the reason. When another program will
    // show the window the lock is left alone, because holding it here could get in the way of that
    // program.
    if (std::string busy = windowElsewhere ? "" : saveLock.Take(opt.saveDir); !busy.empty()) {
        std::cerr << "station: " << busy << "\n";
        return 2;
    }

    if (*run) {
        opt.manualClock = true;
        // Without --seed a headless run uses seed 1, so repeated runs of a script start from the
        // same random source.
        if (!opt.seed) opt.seed = 1;
        // Set before the game is built, so lines logged during launch are shown. They go to
        // standard output, as the runner's own do, and so appear in order among its results.
        engine::Log::SetListener([](const engine::LogLine& l) {
            std::cout << "  [" << engine::LogLevelName(l.level) << "] " << l.text << "\n";
        });
        app::Game game(opt);
        app::QuitOnSignals();
        if (!game.Launch()) return 1;
        app::ScriptRunner runner(game, std::cout);
        int rc = runner.RunLines(scriptLines, script);
        // The script may have ended the game already, so it is asked to quit only while still
        // running.
        if (game.Running()) game.Quit();
        engine::Log::SetListener(nullptr);
        return rc;
    }
    if (*win) {
#ifdef STATION_HAVE_WINDOW
        app::window::WindowOptions wo;
        if (!app::window::ParseSize(winSize, wo.width, wo.height)) {
            std::cerr << "station: --size takes WxH, got \"" << winSize << "\"\n";
            return 2;
        }
        if (winSpeed <= 0 || shotAfter < 0) {
            std::cerr << "station: --speed must be above 0 and --after at least 0\n";
            return 2;
        }
        // The option is counted since --after 0 equals the default and could not be told apart by
        // its value.
        if (win->count("--after") && shotFile.empty()) {
            std::cerr << "station: --after goes with --screenshot FILE\n";
            return 2;
        }
        wo.speed = winSpeed;
        wo.screenshot = shotFile;
        wo.after = shotAfter;
        // The window size reaches the game as ordinary settings: 1280x720 adds screen_width=1280
        // and screen_height=720 behind those from --set.
        opt.settings.emplace_back("screen_width", std::to_string(wo.width));
        opt.settings.emplace_back("screen_height", std::to_string(wo.height));
        // Only Info and more severe lines are written, and to standard error.
        engine::Log::SetListener([](const engine::LogLine& l) {
            if (l.level >= engine::LogLevel::Info) std::cerr << "[" << engine::LogLevelName(l.level) << "] " << l.text << "\n";
        });
        app::Game game(opt);
        int rc = app::window::RunWindow(game, wo);
        engine::Log::SetListener(nullptr);
        return rc;
#else
        // The size, speed and screenshot options are not checked on this path; they go on
        // unchanged in argv. An empty path says that no prepared save was copied, so the player's
        // own --save is passed along.
        return app::RunWindowProgram(argv, saveFrom.empty() ? std::filesystem::path() : opt.saveDir);
#endif
    }
    // Only play is left here: one subcommand is required, and save, run and window have all
    // returned above.
    if (speed <= 0) {
        std::cerr << "station: --speed must be above 0\n";
        return 2;
    }
    app::Game game(opt);
    app::Terminal term(game, speed);
    return term.Run();
}
