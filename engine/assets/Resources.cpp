#include "engine/assets/Resources.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/JsonRead.h"

namespace engine {
namespace {
std::filesystem::path& Install() {
    static std::filesystem::path p;
    return p;
}
// "<install>/Resources/" as a plain string: resource paths are joined to it
// without building path objects (most look-ups try names that are not there).
std::string& ResourcesPrefix() {
    static std::string prefix = (Install() / "Resources" / "").native();
    return prefix;
}

// The whole file, read in one piece when its size is known.
std::string ReadAll(std::ifstream& in) {
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size >= 0 && in) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
        // Whatever came after the size was taken, as a stream read would.
        if (in.gcount() == size && in.peek() != std::ifstream::traits_type::eof()) {
            std::ostringstream rest;
            rest << in.rdbuf();
            text += rest.str();
        }
        return text;
    }
    in.clear();
    in.seekg(0, std::ios::beg);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// The prefabs read so far, each with the text it was parsed from: a prefab
// loaded again (effects, headers) shares the parsed objects' template when
// its file holds the same text, and is parsed again when the text changed.
// Prefabs are never changed once parsed.
struct KeptPrefab {
    std::string text;
    std::shared_ptr<Prefab> prefab;
};
std::unordered_map<std::string, KeptPrefab>& KeptPrefabs() {
    static std::unordered_map<std::string, KeptPrefab> kept;
    return kept;
}
}  // namespace

void Resources::SetInstallFolder(const std::filesystem::path& folder) {
    Install() = folder;
    ResourcesPrefix() = (Install() / "Resources" / "").native();
    KeptPrefabs().clear();
}
const std::filesystem::path& Resources::InstallFolder() { return Install(); }
std::filesystem::path Resources::ResourcesFolder() { return Install() / "Resources"; }

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    // A rooted path replaces the folder, as joining paths does.
    std::string candidate = path.front() == '/' ? path : ResourcesPrefix() + path;
    std::error_code ec;
    // The usual extensions first: no directory scan for them. Tried as plain
    // strings: most tries fail, and a path object parses itself on each.
    const size_t stem = candidate.size();
    for (const char* ext : {".bytes", ".txt", ".json", ".prefab.json", ".sprite.json", ".clip.json"}) {
        candidate.resize(stem);
        candidate += ext;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return std::filesystem::path(candidate);
    }
    candidate.resize(stem);
    const std::filesystem::path base(candidate);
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
    return ReadAll(in);
}

std::shared_ptr<Asset> Resources::LoadFile(const std::filesystem::path& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read " + file.string());
        return nullptr;
    }
    std::string text = ReadAll(in);
    std::string kind = KindOfFile(file.filename().string());
    std::string name = AssetNameOf(path);
    if (kind == "text") return MakeAsset(kind, Json(std::move(text)), name, path, file.string());
    // The prefab's source names the file and the path it was asked by.
    const std::string key = kind == "prefab" ? file.string() + ":" + path : std::string();
    if (!key.empty()) {
        auto it = KeptPrefabs().find(key);
        if (it != KeptPrefabs().end() && it->second.text == text) {
            auto a = std::make_shared<PrefabAsset>();
            a->prefab = it->second.prefab;
            a->name = std::move(name);
            a->path = path;
            return a;
        }
    }
    Json content;
    try {
        content = JsonRead::Read(text);
    } catch (const std::exception& e) {
        Log::Error("Resources: " + file.string() + ": " + e.what());
        return nullptr;
    }
    auto asset = MakeAsset(kind, std::move(content), name, path, file.string());
    if (!key.empty()) {
        if (auto* prefab = dynamic_cast<PrefabAsset*>(asset.get()))
            KeptPrefabs()[key] = KeptPrefab{std::move(text), prefab->prefab};
        else
            KeptPrefabs().erase(key);
    }
    return asset;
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
