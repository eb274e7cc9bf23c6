/*
 * Runs the CLI11 parse of argv and, when it fails, chooses between a sentence of its own and the
 * library's message. ParseCommandLine catches the parse error and gives the raw arguments to
 * Explain, which walks them again from the root app down through the subcommands it recognises.
 * The first argument that fits one of its cases ends the walk with a message and exit status 2. An
 * empty explanation hands the error back to CLI11, which prints it and sets the status.
 */
#include "app/CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

namespace app {

namespace {

CLI::App* Subcommand(CLI::App& app, const std::string& name) {
    // The accept-all filter matters: without a filter CLI11 returns only the subcommands the parse
    // reached, not those defined.
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        if (sub->check_name(name)) return sub;
    return nullptr;
}

std::string SubcommandNames(CLI::App& app) {
    std::string names;
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

std::string OptionName(const std::string& arg) { return arg.substr(0, arg.find('=')); }

// The explanation of a failed parse in words of `station`; empty when the
// parser's own message says it best.
std::string Explain(CLI::App& cli, const std::vector<std::string>& args) {
    const std::string program = "station";
    CLI::App* app = &cli;
    std::string chain = program;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") break;
        if (a.size() > 1 && a[0] == '-') {
            const std::string name = OptionName(a);
            const CLI::Option* own = app->get_option_no_throw(name);
            if (!own && app != &cli) {
                // Given too late: an option of an outer command.
                for (CLI::App* outer = app->get_parent(); outer; outer = outer->get_parent())
                    if (outer->get_option_no_throw(name)) {
                        std::string before = a;
                        const CLI::Option* opt = outer->get_option_no_throw(name);
                        // A value given as a separate word is quoted with its option: if --set
                        // belongs to the root, "sub --set k=v" is answered with "station --set k=v
                        // sub ...".
                        if (opt->get_type_size_max() > 0 && a.find('=') == std::string::npos && i + 1 < args.size())
                            before += " " + args[i + 1];
                        return program + ": " + name + " is an option of " +
                               (outer == &cli ? program : outer->get_name()) + ", not of " + app->get_name() +
                               ": options go before the subcommand, as in \"" + program + " " + before + " " +
                               app->get_name() + " ...\"";
                    }
            }
            // Without this skip the value would be taken for a word on the next turn and reported
            // as an unknown subcommand.
            if (own && own->get_type_size_max() > 0 && a.find('=') == std::string::npos) ++i;  // its value
            continue;
        }
        if (CLI::App* sub = Subcommand(*app, a)) {
            app = sub;
            chain += " " + a;
            continue;
        }
        // A word where a subcommand is due.
        if (!app->get_subcommands([](CLI::App*) { return true; }).empty())
            return program + ": unknown subcommand \"" + a + "\" of " + chain + "; the subcommands are " +
                   SubcommandNames(*app) + " (" + chain + " --help lists them)";
        // This app has no subcommands, so the word is an ordinary argument and CLI11's message
        // serves better.
        return {};
    }
    return {};
}

}  // namespace

int ParseCommandLine(CLI::App& cli, int argc, char** argv) {
    try {
        cli.parse(argc, argv);
        return -1;
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help, with the Success code; that goes straight to cli.exit,
        // which prints the help and returns 0.
        if (e.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
            std::vector<std::string> args(argv + 1, argv + argc);
            if (std::string why = Explain(cli, args); !why.empty()) {
                std::cerr << why << "\n";
                return 2;
            }
        }
        return cli.exit(e);
    }
}

}  // namespace app
