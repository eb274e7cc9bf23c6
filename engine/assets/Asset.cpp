/*
 * Turns stored JSON records into typed assets and answers questions about file names and bundle
 * dependencies. KindOfFile derives a kind from a file name, and MakeAsset picks the asset class by
 * that kind or by one the caller states. Content that does not fit ends in a log line and a null
 * result, so callers must test what they get. The manifest keeps only direct dependencies and
 * works out the indirect ones on request.
 */
#include "engine/assets/Asset.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (auto& [k, v] : direct) out.push_back(k);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    auto it = direct.find(bundle);
    return it == direct.end() ? std::vector<std::string>{} : it->second;
}

// Walks the graph breadth first, so nearer dependencies come before farther ones. If A needs B and
// C, and B needs D, the result is B, C, D. A bundle absent from the manifest adds no further
// names.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> out;
    // Starting with the bundle itself keeps it out of its own list and, with the insert test
    // below, ends the walk on circular dependencies.
    std::set<std::string> seen{bundle};
    std::vector<std::string> todo = GetDirectDependencies(bundle);
    while (!todo.empty()) {
        std::string b = todo.front();
        todo.erase(todo.begin());
        if (!seen.insert(b).second) continue;
        out.push_back(b);
        for (auto& d : GetDirectDependencies(b)) todo.push_back(d);
    }
    return out;
}

std::string AssetNameOf(const std::string& path) {
    std::string file = path;
    auto slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    // Cuts at the first dot after the directories, so "ui/icon.sprite.json" gives "icon". A name
    // that starts with a dot gives an empty string.
    auto dot = file.find('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string KindOfFile(const std::string& fileName) {
    std::string f = fileName;
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
    // Matches the extension at the end or followed by another dot, so ".mat" fits "x.mat" and
    // "x.mat.json" but not "x.material". The tests below run in order and the first match wins.
    auto has = [&](const char* ext) {
        std::string e = ext;
        return f.size() >= e.size() && (f.compare(f.size() - e.size(), e.size(), e) == 0 ||
                                        f.find(e + ".") != std::string::npos);
    };
    if (has(".prefab")) return "prefab";
    if (has(".sprite")) return "sprite";
    if (has(".clip")) return "clip";
    if (has(".mat")) return "material";
    if (has(".mesh")) return "mesh";
    if (has(".controller")) return "controller";
    if (has(".graph")) return "graph";
    return "text";
}

std::shared_ptr<Asset> MakeAsset(const std::string& kind, Json content, const std::string& name,
                                 const std::string& path, const std::string& source) {
    // Failures share this exit: one log line with the source, path and kind, then null.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Asset> {
        Log::Error(source + ": asset \"" + path + "\" (" + kind + "): " + why);
        return nullptr;
    };
    try {
        if (kind == "text") {
            auto a = std::make_shared<TextAsset>();
            if (content.is_string()) a->text = std::move(content.get_ref<std::string&>());
            else a->text = content.dump();
            // Content that is not a string is kept as its JSON text, so a text asset can hold a
            // whole record.
            a->name = name;
            a->path = path;
            return a;
        }
        if (kind == "prefab") {
            Json* root = &content;
            // Accepts both a wrapper with a "root" member and the root object itself.
            if (content.is_object() && content.contains("root")) root = &content["root"];
            if (!root->is_object()) return fail("a prefab needs a \"root\" object");
            auto a = std::make_shared<PrefabAsset>();
            a->prefab = std::make_shared<Prefab>(std::move(*root), source + ":" + path);
            a->name = name;
            a->path = path;
            return a;
        }
        if (kind == "sprite") {
            auto a = std::make_shared<SpriteAsset>();
            a->width = content.value("width", 0.0f);
            a->height = content.value("height", 0.0f);
            // Without a pivot the asset keeps its default, the middle at 0.5, 0.5. A list with
            // fewer than two numbers throws and ends in the catch below.
            if (content.contains("pivot")) {
                auto& p = content["pivot"];
                a->pivot = {p.at(0).get<float>(), p.at(1).get<float>()};
            }
            a->texture = content.value("texture", name);
            a->name = name;
            a->path = path;
            return a;
        }
        if (kind == "clip") {
            auto a = std::make_shared<AudioClipAsset>();
            a->length = content.value("length", 0.0f);
            if (a->length < 0) return fail("a clip's length must not be negative");
            a->name = name;
            a->path = path;
            return a;
        }
        if (kind == "manifest") {
            if (!content.is_object()) return fail("a manifest is an object of bundle -> dependency list");
            auto a = std::make_shared<AssetBundleManifest>();
            for (auto it = content.begin(); it != content.end(); ++it) {
                std::vector<std::string> deps;
                for (auto& d : it.value()) deps.push_back(d.get<std::string>());
                a->direct[it.key()] = deps;
            }
            a->name = name;
            a->path = path;
            return a;
        }
        // A kind not handled above becomes a DataAsset with its content unchecked, so a misspelt
        // kind yields data and not an error.
        auto a = std::make_shared<DataAsset>();
        a->kind = kind;
        a->data = std::move(content);
        a->name = name;
        a->path = path;
        return a;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace engine
