#include "engine/assets/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::filesystem::path& Install() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

void Resources::SetInstallFolder(const std::filesystem::path& folder) { Install() = folder; }
const std::filesystem::path& Resources::InstallFolder() { return Install(); }
std::filesystem::path Resources::ResourcesFolder() { return Install() / "Resources"; }

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    std::filesystem::path base = ResourcesFolder() / path;
    std::error_code ec;
    auto dir = base.parent_path();
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    std::optional<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        if (e.path().stem() == base.filename()) {
            // Lowest name wins so the choice does not depend on directory order.
            if (!found || e.path() < *found) found = e.path();
        }
    }
    return found;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = FindFile(path);
    if (!file) {
        Log::Warn("Resources: no resource \"" + path + "\" in " + ResourcesFolder().string());
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read " + file->string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
