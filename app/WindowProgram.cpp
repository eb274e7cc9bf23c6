#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace app {

int RunWindowProgram(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path window = ec ? std::filesystem::path() : self.parent_path() / "station-window";
    if (window.empty() || !std::filesystem::exists(window, ec)) {
        std::cerr << "station: this build has no window front end (scripts/setup installs what it needs)\n";
        return 2;
    }
    const std::string path = window.string();
    argv[0] = const_cast<char*>(path.c_str());
    ::execv(path.c_str(), argv);
    std::cerr << "station: cannot start " << path << ": " << std::strerror(errno) << "\n";
    return 2;
}

}  // namespace app
