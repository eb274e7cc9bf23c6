// The program `station`: plays the game in a terminal, or runs it headless
// from a script.

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "app/Terminal.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"station: the space-station game"};
    cli.require_subcommand(1);
    app::LaunchOptions opt;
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

    CLI11_PARSE(cli, argc, argv);

    opt.installDir = data.empty() ? app::DefaultInstallDir() : std::filesystem::path(data);
    opt.saveDir = save.empty() ? app::DefaultSaveDir() : std::filesystem::path(save);
    if (cli.count("--seed")) opt.seed = seed;
    if (!start.empty()) opt.start = start;
    if (!hostRules.empty()) opt.hostRules = hostRules;
    opt.offline = offline;
    for (auto& s : sets) {
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "station: --set takes key=value, got \"" << s << "\"\n";
            return 2;
        }
        opt.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }

    if (*run) {
        opt.manualClock = true;
        if (!opt.seed) opt.seed = 1;
        engine::Log::SetListener([](const engine::LogLine& l) {
            std::cout << "  [" << engine::LogLevelName(l.level) << "] " << l.text << "\n";
        });
        app::Game game(opt);
        if (!game.Launch()) return 1;
        app::ScriptRunner runner(game, std::cout);
        int rc = runner.RunFile(script);
        if (game.Running()) game.Quit();
        engine::Log::SetListener(nullptr);
        return rc;
    }
    if (speed <= 0) {
        std::cerr << "station: --speed must be above 0\n";
        return 2;
    }
    app::Game game(opt);
    app::Terminal term(game, speed);
    return term.Run();
}
