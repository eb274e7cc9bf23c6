/*
 * Turns a JSON tile kit into a palette and a floor mesh set, building each named prefab under one
 * inactive root object. LoadTileKit opens and parses the file, then points mesh and material
 * lookups at the kit's folder while Loader and Read fill the kit. Faults inside the kit do not
 * stop the load: they gather in the caller's error list, so one run reports as many as it can. At
 * the end the former file resolver goes back, and a new fault destroys the root with its templates
 * and yields no kit.
 */
#include "game/tilemap/TileKit.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/mesh/MeshAssets.h"

namespace TileMap3D {

using namespace engine;

// Scans from the front with an exact comparison, so the first of two entries with the same name
// wins.
int32_t TileKit::IndexOf(const std::string& templateName) const {
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i].templateName == templateName) return static_cast<int32_t>(i);
    return -1;
}

namespace {

// Works for one LoadTileKit call: it refers to the caller's error list and parents the built
// templates under root.
struct Loader {
    std::filesystem::path dir;
    std::string source;
    std::vector<std::string>& errors;
    GameObject* root;

    void Error(const std::string& key, const std::string& what) { errors.push_back(source + ": \"" + key + "\": " + what); }

    // A null result has been reported under the key by then. Build messages are reported even when
    // an object comes back, so a prefab built with complaints still fails the whole kit.
    GameObject* Template(const std::string& key, const Json& value) {
        if (!value.is_string()) {
            Error(key, "expected a prefab file name, got " + value.dump());
            return nullptr;
        }
        auto file = dir / value.get<std::string>();
        auto prefab = Prefab::Load(file);
        if (!prefab) {
            Error(key, "cannot load the prefab " + file.string());
            return nullptr;
        }
        std::vector<std::string> built;
        GameObject* go = ObjectBuilder::Build(prefab->Root(), prefab->Source(), root->transform(), built);
        for (const auto& e : built) Error(key, e);
        if (!go) Error(key, "cannot build the prefab " + file.string());
        return go;
    }

    // An absent key leaves the slot null without an error; FloorMesh::FirstMissing can name it
    // later.
    void Part(const Json& parts, const char* key, Ref<GameObject>& slot) {
        if (!parts.contains(key)) return;
        slot = Template(key, parts[key]);
    }

    void Parts(const Json& parts, const char* key, std::vector<Ref<GameObject>>& list) {
        if (!parts.contains(key)) return;
        const Json& v = parts[key];
        if (!v.is_array()) {
            Error(key, "expected a list of prefab file names");
            return;
        }
        // The list already has its required size from FloorMesh, and it is checked before anything
        // is built. For cornerWalls, preset to 3, two names give "expected 3 parts, got 2" and the
        // slots stay null.
        if (v.size() != list.size()) {
            Error(key, "expected " + std::to_string(list.size()) + " parts, got " + std::to_string(v.size()));
            return;
        }
        for (size_t i = 0; i < v.size(); ++i) list[i] = Template(std::string(key) + "[" + std::to_string(i) + "]", v[i]);
    }
};

template <class T>
void Read(Loader& l, const Json& entry, const std::string& key, const char* field, T& out) {
    // An absent field keeps the default from TileValues.
    if (!entry.contains(field)) return;
    // The visitor gets an object holding just this field, so an error it raises belongs to this
    // field and can be reported as, say, palette[2].turns.
    Json copy = Json::object();
    copy[field] = entry[field];
    Visitor v(Visitor::Mode::Read, copy);
    v(field, out);
    if (!v.Ok()) l.Error(key + "." + field, v.Errors().front());
}

}  // namespace

std::optional<TileKit> LoadTileKit(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": cannot open the tile kit");
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
        j = Json::parse(ss.str());
    } catch (const std::exception& e) {
        errors.push_back(file.string() + ": not JSON: " + e.what());
        return std::nullopt;
    }
    if (!j.is_object()) {
        errors.push_back(file.string() + ": a tile kit must be a JSON object");
        return std::nullopt;
    }
    // The caller's list may already hold errors; only growth beyond this count fails the load.
    const size_t before = errors.size();
    const std::filesystem::path dir = file.parent_path();
    // Mesh and material paths inside the kit are relative to its folder.
    auto previous = MeshAssets::SetFileResolver([dir](const std::string& path) -> std::optional<std::filesystem::path> {
        // With an error code the file test reports trouble as false instead of throwing.
        std::error_code ec;
        auto p = dir / path;
        if (std::filesystem::is_regular_file(p, ec)) return p;
        return std::nullopt;
    });

    TileKit kit;
    GameObject* root = GameObject::Create("TileTemplates");
    // Done before the first template is built, so templates are not active in the hierarchy while
    // they wait to be copied.
    root->SetActive(false);
    kit.templateRoot = root;
    Loader l{dir, file.string(), errors, root};

    if (j.contains("material")) {
        if (!j["material"].is_string()) l.Error("material", "expected a material file name");
        else if (!(kit.floorMesh.material = MeshAssets::LoadMaterial(j["material"].get<std::string>())))
            l.Error("material", "cannot load " + (dir / j["material"].get<std::string>()).string());
    }
    if (j.contains("parts")) {
        const Json& p = j["parts"];
        if (!p.is_object()) {
            l.Error("parts", "expected an object of part names");
        } else {
            FloorMesh& m = kit.floorMesh;
            l.Part(p, "squareLid", m.squareLid);
            l.Part(p, "squareBottom", m.squareBottom);
            l.Parts(p, "cornerWalls", m.cornerWalls);
            l.Part(p, "cornerLid", m.cornerLid);
            l.Part(p, "cornerBottom", m.cornerBottom);
            l.Parts(p, "straightWalls", m.straightWalls);
            l.Part(p, "straightBottom", m.straightBottom);
            l.Parts(p, "curvedWalls", m.curvedWalls);
            l.Parts(p, "curveLids", m.curveLids);
            l.Parts(p, "curveBottoms", m.curveBottoms);
            l.Parts(p, "halfBottoms", m.halfBottoms);
            l.Parts(p, "diagonalWalls", m.diagonalWalls);
            l.Parts(p, "diagonalLids", m.diagonalLids);
            l.Parts(p, "diagonalBottoms", m.diagonalBottoms);
        }
    }
    if (j.contains("palette")) {
        const Json& p = j["palette"];
        if (!p.is_array()) {
            l.Error("palette", "expected a list of palette entries");
        } else {
            for (size_t i = 0; i < p.size(); ++i) {
                const std::string key = "palette[" + std::to_string(i) + "]";
                const Json& e = p[i];
                if (!e.is_object()) {
                    l.Error(key, "expected an object");
                    // Skipping shifts the index of later entries, which does no harm because the
                    // reported error discards the kit.
                    continue;
                }
                TileValues v;
                Read(l, e, key, "templateName", v.templateName);
                Read(l, e, key, "image", v.image);
                Read(l, e, key, "canRotate", v.canRotate);
                Read(l, e, key, "turns", v.turns);
                Read(l, e, key, "isFloor", v.isFloor);
                Read(l, e, key, "needsFloor", v.needsFloor);
                Read(l, e, key, "eraser", v.eraser);
                Read(l, e, key, "isTriangle", v.isTriangle);
                // The template is optional: an entry without one keeps a null tileTemplate.
                if (e.contains("template")) v.tileTemplate = l.Template(key + ".template", e["template"]);
                kit.palette.push_back(std::move(v));
            }
        }
    }
    // Has to come after the last prefab and material load. Nothing between the swap and this line
    // returns early; a return added there would leave later loads looking in this kit's folder.
    MeshAssets::SetFileResolver(std::move(previous));
    if (errors.size() != before) {
        // The templates are children of the root, so they go with it.
        Object::DestroyImmediate(root);
        return std::nullopt;
    }
    return kit;
}

}  // namespace TileMap3D
