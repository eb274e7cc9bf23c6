/*
 * Caches meshes and materials by path text and turns assets into the key strings that stored
 * fields hold, and back. One table per asset type owns the path assets and tracks pathless ones
 * weakly under numbered keys. The Load functions try the table, then the file, and log a failure
 * and return null. The FromKey functions build on them but throw FieldError instead. KeyOf prefers
 * the path and hands out a run-time key when there is none.
 */
#include "engine/mesh/MeshAssets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/mesh/MeshIO.h"

namespace engine {

namespace {

const char kRuntime[] = "runtime:";

// byPath and pathOf mirror each other, as do runtime and runtimeId, so a change to one must reach
// its partner. The raw pointers are lookup keys and are not followed.
template <class T>
struct Table {
    std::map<std::string, std::shared_ptr<T>> byPath;
    std::unordered_map<const T*, std::string> pathOf;
    // Holds the asset weakly, so a key does not keep it alive. ptr repeats the address because an
    // expired weak_ptr can no longer give it to Prune.
    struct RuntimeEntry {
        std::weak_ptr<T> asset;
        const T* ptr;
    };
    std::map<int64_t, RuntimeEntry> runtime;
    std::unordered_map<const T*, int64_t> runtimeId;
    int64_t nextId = 1;
    size_t pruneAt = 64;

    void Add(const std::string& path, std::shared_ptr<T> v) {
        // The replaced asset loses its path, so a later KeyOf gives it a run-time key. A null v is
        // stored too: loading that path then returns null without a look at the disk.
        if (auto it = byPath.find(path); it != byPath.end() && it->second) pathOf.erase(it->second.get());
        if (v) pathOf[v.get()] = path;
        byPath[path] = std::move(v);
    }
    // Drops keys of assets that are gone, so the table does not grow for ever.
    void Prune() {
        for (auto it = runtime.begin(); it != runtime.end();) {
            if (it->second.asset.expired()) {
                auto r = runtimeId.find(it->second.ptr);
                // Addresses get reused: if asset 3 died and a new one in its place got id 9,
                // dropping entry 3 must leave the mapping to 9 alone.
                if (r != runtimeId.end() && r->second == it->first) runtimeId.erase(r);
                it = runtime.erase(it);
            } else {
                ++it;
            }
        }
        // Waiting for twice the survivors spreads the cost of a sweep: with 100 live entries the
        // next comes at 200, with 10 at 64.
        pruneAt = std::max<size_t>(64, runtime.size() * 2);
    }
    std::string KeyOf(const std::shared_ptr<T>& v) {
        if (!v) return {};
        if (auto it = pathOf.find(v.get()); it != pathOf.end()) return it->second;
        if (runtime.size() >= pruneAt) Prune();
        auto r = runtimeId.find(v.get());
        if (r != runtimeId.end()) {
            auto& e = runtime[r->second];
            if (e.asset.lock() == v) return kRuntime + std::to_string(r->second);
            runtimeId.erase(r);  // an old asset at the same address
        }
        int64_t id = nextId++;
        runtime[id] = RuntimeEntry{v, v.get()};
        runtimeId[v.get()] = id;
        return kRuntime + std::to_string(id);
    }
    std::shared_ptr<T> FromRuntime(const std::string& key, const char* what) {
        int64_t id = 0;
        try {
            // sizeof counts the closing zero, so the offset is 8 and "runtime:12" gives 12. Text
            // without a number makes stoll throw, as does one beyond 64 bits.
            id = std::stoll(key.substr(sizeof(kRuntime) - 1));
        } catch (const std::exception&) {
            throw FieldError(std::string("bad run-time ") + what + " key \"" + key + "\"");
        }
        auto it = runtime.find(id);
        auto v = it == runtime.end() ? nullptr : it->second.asset.lock();
        if (!v) throw FieldError(std::string("the run-time ") + what + " \"" + key + "\" no longer exists");
        return v;
    }
};

Table<Mesh>& Meshes() {
    static Table<Mesh> t;
    return t;
}
Table<Material>& Materials() {
    static Table<Material> t;
    return t;
}
MeshAssets::Resolver& CustomResolver() {
    static MeshAssets::Resolver r;
    return r;
}

std::optional<std::filesystem::path> FindFile(const std::string& path) {
    if (CustomResolver()) return CustomResolver()(path);
    std::error_code ec;
    std::filesystem::path p(path);
    if (std::filesystem::is_regular_file(p, ec)) return p;
    return Resources::FindFile(path);
}

}  // namespace

MeshAssets::Resolver MeshAssets::SetFileResolver(Resolver resolver) {
    Resolver previous = std::move(CustomResolver());
    CustomResolver() = std::move(resolver);
    return previous;
}

std::shared_ptr<Mesh> MeshAssets::LoadMesh(const std::string& path) {
    auto& t = Meshes();
    // Matched on the exact text, so two spellings of one file load as two assets. Failures are not
    // stored, so the next call tries the disk again.
    if (auto it = t.byPath.find(path); it != t.byPath.end()) return it->second;
    auto file = FindFile(path);
    if (!file) {
        Log::Error("Mesh \"" + path + "\": no such mesh file");
        return nullptr;
    }
    std::string error;
    auto m = MeshIO::LoadFile(*file, error);
    if (!m) {
        Log::Error("Mesh \"" + path + "\": " + error);
        return nullptr;
    }
    t.Add(path, m);
    return m;
}

std::shared_ptr<Material> MeshAssets::LoadMaterial(const std::string& path) {
    auto& t = Materials();
    if (auto it = t.byPath.find(path); it != t.byPath.end()) return it->second;
    auto file = FindFile(path);
    if (!file) {
        Log::Error("Material \"" + path + "\": no such material file");
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in) {
        Log::Error("Material \"" + path + "\": cannot read " + file->string());
        return nullptr;
    }
    try {
        auto m = Material::FromJson(Json::parse(ss.str()));
        if (m->name.empty()) m->name = file->stem().string();
        m->SetAssetPath(path);
        t.Add(path, m);
        return m;
    } catch (const std::exception& e) {
        Log::Error("Material \"" + path + "\": " + file->string() + ": " + e.what());
        return nullptr;
    }
}

void MeshAssets::AddMesh(const std::string& path, std::shared_ptr<Mesh> mesh) { Meshes().Add(path, std::move(mesh)); }
void MeshAssets::AddMaterial(const std::string& path, std::shared_ptr<Material> material) {
    if (material) material->SetAssetPath(path);
    Materials().Add(path, std::move(material));
}

std::string MeshAssets::KeyOf(const std::shared_ptr<Mesh>& mesh) { return Meshes().KeyOf(mesh); }
std::string MeshAssets::KeyOf(const std::shared_ptr<Material>& material) { return Materials().KeyOf(material); }

std::shared_ptr<Mesh> MeshAssets::MeshFromKey(const std::string& key) {
    if (key.empty()) return nullptr;
    if (key.rfind(kRuntime, 0) == 0) return Meshes().FromRuntime(key, "mesh");
    auto m = LoadMesh(key);
    if (!m) throw FieldError("no mesh \"" + key + "\"");
    return m;
}

std::shared_ptr<Material> MeshAssets::MaterialFromKey(const std::string& key) {
    if (key.empty()) return nullptr;
    if (key.rfind(kRuntime, 0) == 0) return Materials().FromRuntime(key, "material");
    auto m = LoadMaterial(key);
    if (!m) throw FieldError("no material \"" + key + "\"");
    return m;
}

void MeshAssets::Clear() {
    // An asset held elsewhere survives, but with its path entry gone KeyOf then gives it a
    // run-time key.
    Meshes() = Table<Mesh>();
    Materials() = Table<Material>();
}

}  // namespace engine
