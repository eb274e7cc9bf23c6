/*
 * Builds a fresh 4 x 4 grid of three floors for each test, with a spawner, a palette of four
 * entries and a full mesh set. The templates hang below an inactive object, the spawner clones
 * them into the grid, and PartsOn strips the clone suffix to get back the slot's name. Place and
 * Delete turn cells counted from 0 into the calls the spawner expects.
 */
#pragma once
// A small grid with a mesh set whose parts are named after their slot
// ("cornerWalls0", "squareLid", ...), so a tile's look can be read back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"
#include "engine/physics/Collider.h"
#include "game/tilemap/EditorLevelSpawner.h"
#include "game/tilemap/Floor.h"

namespace tiletest {

using namespace engine;
using namespace TileMap3D;

// One part as a test sees it: its template's name and its yaw in whole degrees from 0 to 359,
// relative to the tile.
struct PartSeen {
    std::string name;
    int yaw;
    bool operator==(const PartSeen&) const = default;
};
// Lets googletest print a mismatch as, say, cornerLid@90. It must stay in the namespace of
// PartSeen to be found.
inline std::ostream& operator<<(std::ostream& o, const PartSeen& p) { return o << p.name << "@" << p.yaw; }

// Turns the forward axis by the world rotation and measures its angle from +z towards +x, so +x is
// 90. For -x atan2 gives -90, and since % keeps the sign in C++, 360 is added before the second %
// to make it 270.
inline int YawOf(const Transform* t) {
    glm::vec3 f = t->rotation() * glm::vec3(0, 0, 1);
    int deg = static_cast<int>(std::lround(glm::degrees(std::atan2(f.x, f.z))));
    return ((deg % 360) + 360) % 360;
}

// SetUp starts with a reset of the world, so a test may call it again for an empty grid. The
// object pointers held here are then replaced, and those a test took before are stale.
class TileFixture : public ::testing::Test {
protected:
    GameObject* templates = nullptr;
    EditorLevelSpawner* spawner = nullptr;
    // The spawner is given this set but tests change its floorMesh apart from this one, which lets
    // them restore a slot. The part objects are shared: destroying one here empties the spawner's
    // slot as well.
    FloorMesh mesh;
    std::shared_ptr<Mesh> quad;

    void SetUp() override {
        World::Get().Reset();
        Log::ClearLines();
        quad = std::make_shared<Mesh>("quad");
        // Half a unit wide and centred, so four of them at the anchors cover one cell.
        quad->vertices = {{-0.25f, 0, -0.25f}, {-0.25f, 0, 0.25f}, {0.25f, 0, 0.25f}, {0.25f, 0, -0.25f}};
        quad->SetTriangles({0, 1, 2, 0, 2, 3});
        // Must exist before the first Part or TileTemplate call, as those hang their objects below
        // it.
        templates = GameObject::Create("Templates");
        templates->SetActive(false);
        mesh.material = std::make_shared<Material>();
        mesh.material->name = "Floor";
        mesh.squareLid = Part("squareLid");
        mesh.squareBottom = Part("squareBottom");
        mesh.cornerLid = Part("cornerLid");
        mesh.cornerBottom = Part("cornerBottom");
        mesh.straightBottom = Part("straightBottom");
        Parts("cornerWalls", mesh.cornerWalls);
        Parts("straightWalls", mesh.straightWalls);
        Parts("curvedWalls", mesh.curvedWalls);
        Parts("curveLids", mesh.curveLids);
        Parts("curveBottoms", mesh.curveBottoms);
        Parts("halfBottoms", mesh.halfBottoms);
        Parts("diagonalWalls", mesh.diagonalWalls);
        Parts("diagonalLids", mesh.diagonalLids);
        Parts("diagonalBottoms", mesh.diagonalBottoms);

        GameObject* root = GameObject::Create("Level");
        spawner = root->AddComponent<EditorLevelSpawner>();
        std::vector<GameObject*> containers;
        for (int i = 0; i < 3; ++i) {
            GameObject* c = GameObject::Create("Floor" + std::to_string(i));
            c->transform()->SetParent(root->transform());
            containers.push_back(c);
        }
        // The order in the palette is what Place's entry number refers to: 0 square, 1 triangle, 2
        // crate, 3 lamp.
        TileValues square;
        square.templateName = "Square";
        square.tileTemplate = TileTemplate("Square", false);
        square.isFloor = true;
        TileValues triangle = square;
        triangle.templateName = "Triangle";
        triangle.tileTemplate = TileTemplate("Triangle", true);
        TileValues crate;
        crate.templateName = "Crate";
        crate.tileTemplate = Part("Crate");
        crate.needsFloor = true;
        crate.turns = 1;
        // Copied from the crate, so the lamp keeps its one turn and differs in needing no floor.
        TileValues lamp = crate;
        lamp.templateName = "Lamp";
        lamp.tileTemplate = Part("Lamp");
        lamp.needsFloor = false;
        spawner->UpdateTileset({square, triangle, crate, lamp});
        spawner->SetAreas(4, 4, 3, containers, mesh);
        // The sizes repeat those given to SetAreas, and there is one container per floor.
        spawner->InitializeMatrix(4, 4, 3);
    }
    void TearDown() override { World::Get().Reset(); }

    GameObject* Part(const std::string& name) {
        GameObject* p = GameObject::Create(name);
        p->transform()->SetParent(templates->transform(), false);
        p->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        // Left without a material, so that one seen on a placed part is known to come from the
        // mesh set.
        p->AddComponent<MeshRenderer>();
        return p;
    }
    void Parts(const std::string& name, std::vector<Ref<GameObject>>& list) {
        // Fills the slots the list already has; it does not add any.
        for (size_t i = 0; i < list.size(); ++i) list[i] = Part(name + std::to_string(i));
    }
    GameObject* TileTemplate(const std::string& name, bool triangle) {
        GameObject* t = GameObject::Create(name);
        t->transform()->SetParent(templates->transform(), false);
        auto* f = t->AddComponent<Floor>();
        f->isTriangle = triangle;
        t->AddComponent<BoxCollider>();
        // Each anchor is the one before turned by 90 degrees of yaw, starting at -x, +z. That is
        // why a lone tile's parts are expected at 90 times the anchor's number. A triangle uses
        // the first three.
        const glm::vec3 at[4] = {{-0.25f, 0, 0.25f}, {0.25f, 0, 0.25f}, {0.25f, 0, -0.25f}, {-0.25f, 0, -0.25f}};
        f->_pieces.resize(triangle ? 3 : 4);
        for (size_t i = 0; i < f->_pieces.size(); ++i) {
            GameObject* a = GameObject::Create("P" + std::to_string(i));
            a->transform()->SetParent(t->transform(), false);
            a->transform()->SetLocalPosition(at[i]);
            f->_pieces[i] = a->transform();
        }
        // A collider below the tile's own object.
        f->_pieces[0]->gameObject()->AddComponent<SphereCollider>();
        return t;
    }

    // Places palette entry `entry` on cell (x, z) of a floor (cells from 0).
    void Place(int x, int z, int floor, int entry = 0, int turns = -1) {
        spawner->currentHeight = floor;
        // Copies the whole entry, which also discards a turn set by an earlier call. A negative
        // turns argument keeps the entry's own.
        spawner->selectedTile = spawner->tileValues[static_cast<size_t>(entry)];
        if (turns >= 0) spawner->selectedTile.turns = turns;
        // Cell (2, 1) on floor 0 becomes position (2.5, 0, 1.5) and index (3, 0, 2), because the
        // spawner's indices start at 1.
        spawner->Create(glm::vec3(x + 0.5f, static_cast<float>(floor), z + 0.5f), glm::vec3(x + 1, 0, z + 1));
    }
    void Delete(int x, int z, int floor) {
        spawner->currentHeight = floor;
        spawner->DeleteTile(glm::vec3(x + 1, 0, z + 1));
    }
    GameObject* TileAt(int x, int z, int floor) { return spawner->matrices.GetTileObject(x, z, floor); }
    Floor* FloorAt(int x, int z, int floor) {
        GameObject* t = TileAt(x, z, floor);
        // Null both for an empty cell and for a tile without a Floor.
        return t ? t->GetComponent<Floor>() : nullptr;
    }
    // The parts on anchor i of a tile, with their yaw relative to the tile.
    std::vector<PartSeen> PartsOn(Floor* f, int i) {
        std::vector<PartSeen> out;
        // A missing anchor gives a marker entry, so it cannot pass for an anchor that exists and
        // holds no parts.
        if (!f || i < 0 || static_cast<size_t>(i) >= f->_pieces.size() || !f->_pieces[static_cast<size_t>(i)])
            return {{"no such anchor", 0}};
        int tileYaw = YawOf(f->transform());
        for (auto* c : f->_pieces[static_cast<size_t>(i)]->Children()) {
            std::string n = c->gameObject()->name();
            n = n.substr(0, n.find("(Clone)"));
            // With the tile at 270 and a part at 0 in the world, -270 becomes 90.
            out.push_back({n, ((YawOf(c) - tileYaw) % 360 + 360) % 360});
        }
        return out;
    }
};

}  // namespace tiletest
