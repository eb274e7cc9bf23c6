/*
 * Loads bundles from local files, hands out their assets and completes asynchronous requests on
 * later frames. Parse turns a file's JSON into entries, LoadFromFile registers the bundle under
 * its name, and LoadAsset builds an asset the first time it is asked for. The async calls only
 * queue a request; AssetRequests::Process, run after each update, then does the same blocking work
 * on the frame loop. The registry and the queue are shared static state without locks.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Keyed by the name inside the bundle, not by file path. The weak pointers do not keep a bundle
// alive: once its last owner lets go, its entry expires and the name can be loaded again.
std::map<std::string, std::weak_ptr<AssetBundle>>& Loaded() {
    static std::map<std::string, std::weak_ptr<AssetBundle>> m;
    return m;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string WithoutExtension(const std::string& p) {
    auto slash = p.find_last_of('/');
    // Searching from the last slash skips dots in directory names: "v1.2/icon.sprite.json" gives
    // "v1.2/icon".
    auto dot = p.find('.', slash == std::string::npos ? 0 : slash);
    return dot == std::string::npos ? p : p.substr(0, dot);
}

struct PendingRequest {
    std::shared_ptr<AsyncRequest> request;
    int32_t frame;
};

std::vector<PendingRequest>& Queue() {
    static std::vector<PendingRequest> q;
    return q;
}

bool gHooked = false;
void Hook() {
    if (gHooked) return;
    gHooked = true;
    World::Get().AddSystem(SystemPhase::AfterUpdate, [] { AssetRequests::Process(); });
}

// Returns no value when the file cannot be opened, but an empty string for an empty file, so
// callers can tell the two apart.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

void AssetRequests::Add(std::shared_ptr<AsyncRequest> r) {
    Hook();
    Queue().push_back({std::move(r), Time::frameCount()});
}

void AssetRequests::Process() {
    auto& q = Queue();
    if (q.empty()) return;
    std::vector<PendingRequest> due, later;
    // A request waits at least until the next frame: one added in frame 10 is still held back in
    // frame 10 and is due in frame 11. Callers thus have time to set up after the call returns.
    for (auto& p : q) (p.frame < Time::frameCount() ? due : later).push_back(p);
    // The queue is replaced before anything completes, so a request added by a completing one
    // lands in the live queue and does not disturb the loop below.
    q = std::move(later);
    for (auto& p : due) {
        try {
            p.request->Complete();
        } catch (const std::exception& e) {
            Log::Error(std::string("An asset request failed: ") + e.what());
        }
        // Set after a failure too, so that code waiting for the request does not wait for ever.
        p.request->mDone = true;
    }
}

void AssetRequests::Clear() { Queue().clear(); }
size_t AssetRequests::Pending() { return Queue().size(); }

// Builds a bundle without registering it or marking it loaded; LoadFromFile does both. A single
// malformed asset record rejects the whole bundle.
std::shared_ptr<AssetBundle> AssetBundle::Parse(const std::string& text, const std::string& source) {
    Json j;
    try {
        j = JsonRead::Read(text);
    } catch (const std::exception& e) {
        Log::Error("AssetBundle " + source + ": not a bundle file: " + e.what());
        return nullptr;
    }
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        Log::Error("AssetBundle " + source + ": a bundle needs a \"name\"");
        return nullptr;
    }
    auto b = std::make_shared<AssetBundle>();
    b->mName = j["name"].get<std::string>();
    b->mSource = source;
    // The manifest becomes an ordinary entry, so it is loaded by the path "AssetBundleManifest"
    // like other assets.
    if (j.contains("manifest")) b->mEntries.push_back({"AssetBundleManifest", "manifest", j["manifest"], nullptr});
    if (j.contains("assets")) {
        if (!j["assets"].is_array()) {
            Log::Error("AssetBundle " + source + ": \"assets\" must be a list");
            return nullptr;
        }
        for (auto& a : j["assets"]) {
            if (!a.is_object() || !a.contains("path") || !a["path"].is_string()) {
                Log::Error("AssetBundle " + source + ": an asset needs a \"path\"");
                return nullptr;
            }
            std::string path = a["path"].get<std::string>();
            // A stated kind wins over the one derived from the path. Missing content becomes an
            // empty string.
            std::string kind = a.value("kind", KindOfFile(path));
            b->mEntries.push_back({path, kind, a.contains("content") ? a["content"] : Json(""), nullptr});
        }
    }
    return b;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("AssetBundle: unable to open " + file.string());
        return nullptr;
    }
    auto b = Parse(*text, file.string());
    if (!b) return nullptr;
    auto& loaded = Loaded();
    auto it = loaded.find(b->mName);
    // Only a bundle that is both alive and still loaded blocks the name; an expired or unloaded
    // entry is overwritten below. The file has to be parsed first, as the name stands inside it.
    if (it != loaded.end() && it->second.lock() && it->second.lock()->mLoaded) {
        Log::Error("The AssetBundle '" + file.string() + "' can't be loaded because another AssetBundle with the same files is already loaded.");
        return nullptr;
    }
    b->mLoaded = true;
    loaded[b->mName] = b;
    return b;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& file) {
    auto r = std::make_shared<AssetBundleCreateRequest>();
    r->file = file;
    AssetRequests::Add(r);
    return r;
}

void AssetBundleCreateRequest::Complete() { assetBundle = AssetBundle::LoadFromFile(file); }

std::vector<std::string> AssetBundle::LoadedBundleNames() {
    std::vector<std::string> out;
    for (auto& [n, w] : Loaded())
        if (auto b = w.lock(); b && b->mLoaded) out.push_back(n);
    return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    for (auto& [n, w] : Loaded())
        if (auto b = w.lock()) b->Unload(unloadAllObjects);
    Loaded().clear();
}

// Ignores case and tries the full path, then the path without extensions, then the bare file name.
// For "ui/icon.sprite.json", "ui/icon" matches in the second pass and "icon" in the third. Since
// each pass covers all entries, a full path beats a shorter match listed earlier; within a pass
// the first entry wins.
const AssetBundle::Entry* AssetBundle::Find(const std::string& assetName) const {
    std::string want = Lower(assetName);
    for (auto& e : mEntries)
        if (Lower(e.path) == want) return &e;
    for (auto& e : mEntries)
        if (Lower(WithoutExtension(e.path)) == want) return &e;
    for (auto& e : mEntries) {
        std::string file = e.path.substr(e.path.find_last_of('/') == std::string::npos ? 0 : e.path.find_last_of('/') + 1);
        if (Lower(file) == want || Lower(AssetNameOf(e.path)) == want) return &e;
    }
    return nullptr;
}

bool AssetBundle::Contains(const std::string& assetName) const { return Find(assetName) != nullptr; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& e : mEntries) out.push_back(Lower(e.path));
    return out;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& assetName) {
    if (!mLoaded) {
        Log::Error("AssetBundle " + mName + " is unloaded; cannot load \"" + assetName + "\"");
        return nullptr;
    }
    auto* e = const_cast<Entry*>(Find(assetName));
    if (!e) {
        Log::Warn("AssetBundle " + mName + " has no asset \"" + assetName + "\"");
        return nullptr;
    }
    // Built from a copy of the content and then cached, so repeated loads share one asset. A
    // failed build leaves the cache null, and the next call tries again.
    if (!e->loaded) e->loaded = MakeAsset(e->kind, e->content, AssetNameOf(e->path), e->path, mSource);
    return e->loaded;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& assetName) {
    auto r = std::make_shared<AssetBundleRequest>();
    // The request holds the bundle alive until it completes, which requires the bundle to be owned
    // by a shared_ptr. If the bundle is unloaded in the meantime, the asset comes out null.
    r->bundle = shared_from_this();
    r->assetName = assetName;
    AssetRequests::Add(r);
    return r;
}

void AssetBundleRequest::Complete() {
    if (bundle) asset = bundle->LoadAsset(assetName);
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets() {
    std::vector<std::shared_ptr<Asset>> out;
    for (auto& e : mEntries)
        if (auto a = LoadAsset(e.path)) out.push_back(a);
    return out;
}

// Later loads are refused either way. The flag only decides whether the bundle drops its cached
// assets, and those with other owners live on.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    mLoaded = false;
    if (unloadAllLoadedObjects)
        for (auto& e : mEntries) e.loaded.reset();
    auto it = Loaded().find(mName);
    // Compares the pointer because another bundle may hold this name by now, and its entry must
    // stay.
    if (it != Loaded().end() && it->second.lock().get() == this) Loaded().erase(it);
}

std::shared_ptr<FileRequest> FileRequest::Get(const std::string& url, Kind kind) {
    auto r = std::make_shared<FileRequest>();
    r->url = url;
    r->kind = kind;
    AssetRequests::Add(r);
    return r;
}

void FileRequest::Complete() {
    std::string path = url;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    if (path.empty()) {
        error = "empty address";
        return;
    }
    if (path.find("://") != std::string::npos) {
        error = "not a local file: " + url;
        return;
    }
    if (kind == Kind::Bundle) {
        // Goes through the normal bundle load, so a name that is already loaded also ends in this
        // error.
        assetBundle = AssetBundle::LoadFromFile(path);
        if (!assetBundle) error = "Unable to open archive file: " + path;
        return;
    }
    auto t = ReadFile(path);
    if (!t) error = "Cannot connect to destination host: " + path + " cannot be read";
    else text = *t;
}

}  // namespace engine
