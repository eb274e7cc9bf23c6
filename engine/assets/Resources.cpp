#include "engine/assets/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/JsonRead.h"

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
    // The usual extensions first: no directory scan for them.
    for (const char* ext : {".bytes", ".txt", ".json", ".prefab.json", ".sprite.json", ".clip.json"}) {
        std::filesystem::path p = base;
        p += ext;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    auto dir = base.parent_path();
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    std::optional<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        // "x.prefab.json" answers the resource path ".../x".
        std::string file = e.path().filename().string();
        if (file.substr(0, file.find('.')) == base.filename().string()) {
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

std::shared_ptr<Asset> Resources::LoadFile(const std::filesystem::path& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read " + file.string());
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string kind = KindOfFile(file.filename().string());
    std::string name = AssetNameOf(path);
    if (kind == "text") return MakeAsset(kind, Json(ss.str()), name, path, file.string());
    Json content;
    try {
        content = JsonRead::Read(ss.str());
    } catch (const std::exception& e) {
        Log::Error("Resources: " + file.string() + ": " + e.what());
        return nullptr;
    }
    return MakeAsset(kind, content, name, path, file.string());
}

std::shared_ptr<Asset> Resources::Load(const std::string& path) {
    auto file = FindFile(path);
    if (!file) {
        Log::Warn("Resources: no resource \"" + path + "\" in " + ResourcesFolder().string());
        return nullptr;
    }
    return LoadFile(*file, path);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
    auto r = std::make_shared<ResourceRequest>();
    r->resourcePath = path;
    AssetRequests::Add(r);
    return r;
}

void ResourceRequest::Complete() { asset = Resources::Load(resourcePath); }

}  // namespace engine
