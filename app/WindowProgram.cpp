/*
 * Swaps the running process for a sibling executable that takes a rewritten copy of the same
 * command line. The folder of the running executable comes from /proc/self/exe, and the arguments
 * are built before execv is called. Control returns to the caller only when the swap failed.
 */
#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace app {

// With madeSave /tmp/s, "station --save-from a.json window" becomes "station --save /tmp/s
// window". The new option goes first because main declares --save on the top-level command, ahead
// of the subcommand.
std::vector<std::string> WindowArguments(char** argv, const std::filesystem::path& madeSave) {
    std::vector<std::string> args{argv[0]};
    if (!madeSave.empty()) args.insert(args.end(), {"--save", madeSave.string()});
    for (char** a = argv + 1; *a; ++a) {
        const std::string arg = *a;
        if (madeSave.empty() || (arg != "--save" && arg != "--save-from" && arg.rfind("--save=", 0) != 0 &&
                                 arg.rfind("--save-from=", 0) != 0)) {
            args.push_back(arg);
            continue;
        }
        // "--save X" takes up two arguments and "--save=X" one. Testing a[1] keeps the walk from
        // stepping over the null that ends argv.
        if (arg.find('=') == std::string::npos && a[1]) ++a;  // its value
    }
    return args;
}

int RunWindowProgram(char** argv, const std::filesystem::path& madeSave) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path window = ec ? std::filesystem::path() : self.parent_path() / "station-window";
    if (window.empty() || !std::filesystem::exists(window, ec)) {
        std::cerr << "station: this build has no window front end (scripts/setup installs what it needs)\n";
        return 2;
    }
    const std::string path = window.string();
    std::vector<std::string> args = WindowArguments(argv, madeSave);
    args[0] = path;
    // These pointers lead into the strings of args, so args must not change from here to execv.
    std::vector<char*> list;
    for (auto& a : args) list.push_back(a.data());
    list.push_back(nullptr);
    ::execv(path.c_str(), list.data());
    std::cerr << "station: cannot start " << path << ": " << std::strerror(errno) << "\n";
    return 2;
}

}  // namespace app
