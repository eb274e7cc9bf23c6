#pragma once
// The built-in resources folder: "<install>/Resources/<path>.<ext>", looked up
// by path without extension.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    static void SetInstallFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& InstallFolder();
    static std::filesystem::path ResourcesFolder();

    // The file for a resource path without extension, or none.
    static std::optional<std::filesystem::path> FindFile(const std::string& path);
    // A text resource read whole; none (with a log line) when missing.
    static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace engine
