/*
 * Reads a script line by line, splits each line into words and lets a session turn them into calls
 * on a level spawner. The grid command creates that spawner and one area object per floor; the
 * editing commands then work on the spawner's current floor and selected tile. After the last line
 * the areas are merged into one mesh, which is saved with its material names. A fault anywhere is
 * thrown as an exception, and the single handler in RunScript reports it with the script line and
 * sets the exit code.
 */
#include "tools/tilemap/TileScript.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshIO.h"
#include "engine/mesh/Renderer.h"
#include "game/tilemap/Combiner.h"
#include "game/tilemap/EditorLevelSpawner.h"
#include "game/tilemap/TileKit.h"

namespace TileMapTool {

using namespace engine;
using namespace TileMap3D;

namespace {

// Derives from std::runtime_error so that RunScript's one handler catches it together with
// exceptions from the builder.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole word must be used up, so "12" passes while "12x" and "2.5" fail. A word stol rejects
// falls through to the same error, which keeps the message uniform.
int32_t Int(const std::string& word, const char* what) {
    try {
        size_t used = 0;
        long v = std::stol(word, &used);
        if (used == word.size()) return static_cast<int32_t>(v);
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string("expected ") + what + ", got \"" + word + "\"");
}

// Like Int, but zero and negative values are refused too; NaN also fails the comparison.
float Number(const std::string& word, const char* what) {
    try {
        size_t used = 0;
        float v = std::stof(word, &used);
        if (used == word.size() && v > 0) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string("expected ") + what + " (a positive number), got \"" + word + "\"");
}

// State carried from one script line to the next. A null spawner means that no grid line has run
// yet, and areas holds one object per floor, in floor order.
struct Session {
    std::filesystem::path scriptDir;
    std::filesystem::path kitFile;
    std::optional<TileKit> kit;
    EditorLevelSpawner* spawner = nullptr;
    std::vector<GameObject*> areas;

    // Loads on first need, so a kit line can still replace the default path before anything is
    // read. Later calls return at once, and only the first load error is reported.
    void LoadKit() {
        if (kit) return;
        std::vector<std::string> errors;
        kit = LoadTileKit(kitFile, errors);
        if (!kit) throw ScriptError(errors.empty() ? kitFile.string() + ": cannot load the tile kit" : errors.front());
    }
    EditorLevelSpawner& Spawner() {
        if (!spawner) throw ScriptError("no grid yet: a \"grid\" line comes first");
        return *spawner;
    }
    // Gives the centre of a cell, counting from 1: with a gridSize of 2, cell 1 lies at 1 and cell
    // 2 at 3. The height comes from the floor being edited.
    glm::vec3 SpawnPoint(int32_t x, int32_t z) {
        EditorLevelSpawner& s = Spawner();
        return {(static_cast<float>(x) - 0.5f) * s.gridSize, static_cast<float>(s.currentHeight) * s.floorHeight,
                (static_cast<float>(z) - 0.5f) * s.gridSize};
    }
    // A palette entry may be an eraser, so place and fill can also delete. The cell's middle value
    // stays 0; the floor is taken from currentHeight.
    void Place(int32_t x, int32_t z) {
        EditorLevelSpawner& s = Spawner();
        if (s.selectedTile.eraser) s.DeleteTile({x, 0, z});
        else s.Create(SpawnPoint(x, z), {x, 0, z});
    }

    void Run(const std::vector<std::string>& w) {
        const std::string& cmd = w[0];
        // Counts the values without the command word itself; both bounds are inclusive.
        auto want = [&](size_t lo, size_t hi) {
            if (w.size() - 1 < lo || w.size() - 1 > hi)
                throw ScriptError("\"" + cmd + "\" takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                                  " values");
        };
        if (cmd == "kit") {
            want(1, 1);
            // By then the palette and floor mesh have been handed to the spawner, so another kit
            // would no longer match the grid.
            if (spawner) throw ScriptError("\"kit\" must come before \"grid\"");
            // An absolute path replaces scriptDir altogether. Lines are split at whitespace, so
            // the path cannot contain spaces.
            kitFile = scriptDir / w[1];
            kit.reset();
        } else if (cmd == "grid") {
            want(3, 5);
            if (spawner) throw ScriptError("the grid is already set");
            int32_t width = Int(w[1], "a width"), depth = Int(w[2], "a depth"), floors = Int(w[3], "a floor count");
            if (width < 1 || depth < 1 || floors < 1) throw ScriptError("the grid needs at least one cell and one floor");
            LoadKit();
            GameObject* level = GameObject::Create("Level");
            spawner = level->AddComponent<EditorLevelSpawner>();
            // Sizes left out keep the spawner's own defaults. They are set before the areas and
            // the matrix are built.
            if (w.size() > 4) spawner->gridSize = Number(w[4], "a cell size");
            if (w.size() > 5) spawner->floorHeight = Number(w[5], "a floor height");
            for (int32_t f = 0; f < floors; ++f) {
                GameObject* a = GameObject::Create("Floor " + std::to_string(f));
                a->transform()->SetParent(level->transform());
                areas.push_back(a);
            }
            spawner->UpdateTileset(kit->palette);
            spawner->SetAreas(width, depth, floors, areas, kit->floorMesh);
            spawner->InitializeMatrix(width, depth, floors);
            // Lets place and fill work without a select line first.
            if (!kit->palette.empty()) spawner->selectedTile = kit->palette[0];
        } else if (cmd == "floor") {
            want(1, 1);
            int32_t f = Int(w[1], "a floor number");
            if (f < 0 || f >= Spawner().floors()) throw ScriptError("no floor " + w[1] + " in the grid");
            Spawner().currentHeight = f;
        } else if (cmd == "select") {
            want(1, 2);
            LoadKit();
            int32_t i = kit->IndexOf(w[1]);
            if (i < 0) throw ScriptError("the kit has no palette entry \"" + w[1] + "\"");
            // Assigns the whole entry, so turns from an earlier select do not carry over; without
            // TURNS the entry's own value applies.
            Spawner().selectedTile = kit->palette[static_cast<size_t>(i)];
            if (w.size() > 2) Spawner().selectedTile.turns = Int(w[2], "a number of quarter turns");
        } else if (cmd == "place" || cmd == "delete") {
            want(2, 2);
            int32_t x = Int(w[1], "a cell x"), z = Int(w[2], "a cell z");
            if (cmd == "place") Place(x, z);
            else Spawner().DeleteTile({x, 0, z});
        } else if (cmd == "fill") {
            want(4, 4);
            int32_t x1 = Int(w[1], "a cell x"), z1 = Int(w[2], "a cell z"), x2 = Int(w[3], "a cell x"),
                    z2 = Int(w[4], "a cell z");
            // The corners may come in either order and both are included: "fill 3 1 1 2" covers x
            // 1 to 3 and z 1 to 2, six cells.
            for (int32_t z = std::min(z1, z2); z <= std::max(z1, z2); ++z)
                for (int32_t x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Place(x, z);
        } else if (cmd == "bake") {
            want(0, 1);
            EditorLevelSpawner& s = Spawner();
            int32_t f = w.size() > 1 ? Int(w[1], "a floor number") : s.currentHeight;
            // The negative test must come first, since the cast would turn -1 into a huge index.
            if (f < 0 || static_cast<size_t>(f) >= s.bakedFloors.size()) throw ScriptError("no floor " + std::to_string(f) + " to bake");
            s.bakedFloors[static_cast<size_t>(f)] = true;
        } else if (cmd == "colliders") {
            want(1, 1);
            if (w[1] == "on") Spawner().EnableColliders();
            else if (w[1] == "off") Spawner().DisableColliders();
            else throw ScriptError("expected \"on\" or \"off\", got \"" + w[1] + "\"");
        } else {
            throw ScriptError("unknown command \"" + cmd + "\"");
        }
    }
};

}  // namespace

int RunScript(const Options& options, std::ostream& out, std::ostream& err) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        err << options.script.string() << ": cannot open the script\n";
        return 1;
    }
    World::Get().Reset();
    Session s;
    s.scriptDir = options.script.parent_path();
    s.kitFile = options.kit;
    std::string where;
    // The listener reads where at the time of each log line, so builder messages carry the script
    // line being run.
    Log::SetListener([&](const LogLine& line) {
        if (line.level >= LogLevel::Info) err << where << line.text << "\n";
    });
    int code = 0;
    std::string text;
    int lineNo = 0;
    try {
        while (std::getline(in, text)) {
            ++lineNo;
            where = options.script.string() + ":" + std::to_string(lineNo) + ": ";
            // Cuts at the first "#" even inside a word, so no name or path can contain one.
            if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
            std::istringstream words(text);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            if (w.empty()) continue;
            s.Run(w);
        }
        where.clear();
        // The prefix has just been cleared, so errors from here on name no script line.
        if (!s.spawner) throw ScriptError("the script sets no grid");
        GameObject* host = GameObject::Create("Floor");
        auto* combiner = host->AddComponent<Combiner>();
        combiner->GetHierarchy(s.areas);
        const auto& mesh = host->GetComponent<MeshFilter>()->sharedMesh();
        std::vector<std::string> names;
        // A missing material still adds an empty name, keeping the names in step with the material
        // list.
        for (const auto& m : host->GetComponent<Renderer>()->sharedMaterials()) names.push_back(m ? m->name : "");
        std::string error;
        if (!MeshIO::SaveObj(*mesh, options.out, error, names)) throw ScriptError(error);
        const auto& counts = s.spawner->tilesCount;
        for (size_t f = 0; f < counts.size(); ++f) out << "floor " << f << ": " << counts[f] << " tiles\n";
        out << "wrote " << options.out.string() << ": " << mesh->vertexCount() << " vertices, " << mesh->triangleCount()
            << " triangles, " << mesh->subMeshCount() << " sub-meshes\n";
    } catch (const std::exception& e) {
        // Script faults, and the builder's own (an incomplete mesh set).
        err << where << e.what() << "\n";
        code = 1;
    }
    // Reached after success and after a caught fault. The listener refers to locals of this
    // function, so it must be removed before they go.
    Log::SetListener(nullptr);
    World::Get().Reset();
    return code;
}

}  // namespace TileMapTool
