/*
 * Turns each folder directly under the source into one JSON bundle file, then writes a manifest
 * listing every bundle's dependencies. PackBundles collects all folder names first, so that
 * dependencies can be checked in any order, then reads, converts and writes bundle by bundle. Most
 * problems are recorded and the run goes on, so one run can report several of them. Output files
 * may therefore exist even when the result is not ok, and callers must check that flag.
 */
#include "tools/bundles/BundlePacker.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/Asset.h"
#include "engine/core/Fields.h"

namespace tools {

namespace fs = std::filesystem;
using engine::Json;

namespace {

// Binary mode keeps line endings as they are, so text assets are stored with their exact bytes.
bool ReadText(const fs::path& f, std::string& out) {
    std::ifstream in(f, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Writes to a ".tmp" file beside the target and renames it over the target, so a failed write
// leaves the earlier file in place.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename. Flushing is part of the test
        // because buffered text may fail only when it reaches the disk.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text) || !out.flush()) {
            error = file.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// "UI/NoticeDlg.prefab.json" is stored as "UI/NoticeDlg.prefab".
std::string StoredPath(const std::string& rel) {
    const std::string json = ".json";
    // The size must be greater, not equal, so a file named just ".json" keeps its name.
    if (rel.size() > json.size() && rel.compare(rel.size() - json.size(), json.size(), json) == 0) {
        std::string stem = rel.substr(0, rel.size() - json.size());
        // The ending is dropped only when the remaining name has a kind of its own. Otherwise it
        // would count as plain text, so the full name is kept.
        if (engine::KindOfFile(stem) != "text") return stem;
    }
    return rel;
}

}  // namespace

PackResult PackBundles(const fs::path& sourceDir, const fs::path& outDir) {
    PackResult r;
    auto fail = [&](const std::string& e) {
        r.ok = false;
        r.errors.push_back(e);
    };
    std::error_code ec;
    if (!fs::is_directory(sourceDir, ec)) {
        fail(sourceDir.string() + ": not a folder");
        return r;
    }
    fs::create_directories(outDir, ec);
    std::map<std::string, std::vector<std::string>> manifest;
    std::vector<fs::path> folders;
    for (auto& e : fs::directory_iterator(sourceDir))
        if (e.is_directory()) folders.push_back(e.path());
    // Directory iteration has no fixed order; sorting here and for the files below keeps the
    // output the same from run to run.
    std::sort(folders.begin(), folders.end());
    // Gathered before any packing, so a bundle may depend on one that comes later in the order.
    std::set<std::string> names;
    for (auto& folder : folders) names.insert(folder.filename().string());

    for (auto& folder : folders) {
        std::string bundle = folder.filename().string();
        // The manifest is written under this name at the end and would overwrite such a bundle.
        if (bundle == "AssetBundles") {
            fail(folder.string() + ": \"AssetBundles\" is the manifest's name, not a bundle's");
            continue;
        }
        Json out = Json::object();
        out["name"] = bundle;
        Json assets = Json::array();
        std::vector<std::string> deps;
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            std::string rel = fs::relative(f, folder).generic_string();
            std::string text;
            if (!ReadText(f, text)) {
                fail(f.string() + ": cannot be read");
                continue;
            }
            // The path is relative to the bundle folder, so only a top-level "bundle.json" is
            // special; "sub/bundle.json" is packed as an asset. The file itself is not stored
            // among the assets.
            if (rel == "bundle.json") {
                try {
                    Json b = Json::parse(text);
                    // A missing "dependencies" key throws and is reported below, so a
                    // "bundle.json" without dependencies needs an empty list.
                    for (auto& d : b.at("dependencies")) {
                        std::string dep = d.get<std::string>();
                        // An unknown name makes the run fail but is still added to the
                        // dependencies.
                        if (!names.count(dep)) fail(f.string() + ": depends on \"" + dep + "\", which is not a bundle here");
                        deps.push_back(dep);
                    }
                } catch (const std::exception& e) {
                    fail(f.string() + ": " + e.what());
                }
                continue;
            }
            std::string path = StoredPath(rel);
            std::string kind = engine::KindOfFile(path);
            Json a = Json::object();
            a["path"] = path;
            a["kind"] = kind;
            if (kind == "text") {
                a["content"] = text;
            } else {
                try {
                    // Parsed so that the asset is embedded as JSON values, not as a quoted string.
                    // One that does not parse is reported and left out, and the others are still
                    // packed.
                    a["content"] = Json::parse(text);
                } catch (const std::exception& e) {
                    fail(f.string() + ": " + e.what());
                    continue;
                }
            }
            assets.push_back(a);
        }
        out["assets"] = assets;
        // Set before the bundle is written, so the manifest also lists a bundle whose write fails;
        // r.bundles holds only those written.
        manifest[bundle] = deps;
        std::string err;
        if (!WriteAtomically(outDir / bundle, out.dump(1), err)) fail(err);
        else r.bundles.push_back(bundle);
    }
    Json m = Json::object();
    m["name"] = "AssetBundles";
    Json deps = Json::object();
    for (auto& [b, d] : manifest) deps[b] = d;
    m["manifest"] = deps;
    std::string err;
    // The manifest goes last, after the bundles it names have been tried.
    if (!WriteAtomically(outDir / "AssetBundles", m.dump(1), err)) fail(err);
    return r;
}

}  // namespace tools
