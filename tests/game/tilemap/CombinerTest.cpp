/*
 * Gathers small object hierarchies into a Combiner and checks the single mesh and material list it
 * leaves on its own object. Hand-built triangles give vertex, index and bounds figures that can be
 * worked out by hand, while a floor built through the tile kit is compared with a slower reference
 * merge. GetHierarchy adds sources and merges in one call, and CombineArea merges again what was
 * gathered before. Objects live in the World singleton, so it is reset around each test, by the
 * fixture or by the test body itself.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"
#include "game/tilemap/Combiner.h"
#include "game/tilemap/EditorLevelSpawner.h"
#include "game/tilemap/TileKit.h"
#include "tests/common/SameMesh.h"

using namespace engine;
using namespace TileMap3D;

namespace {

// Shares one triangle mesh and three materials among the shapes a test builds. googletest makes a
// new fixture object for each test, so changes to these do not carry over.
class CombinerTest : public ::testing::Test {
protected:
    std::shared_ptr<Mesh> tri = std::make_shared<Mesh>("tri");
    // The three materials are all default-constructed and differ only by address, so the checks on
    // material order compare pointers.
    std::shared_ptr<Material> red = std::make_shared<Material>(), blue = std::make_shared<Material>(),
                              green = std::make_shared<Material>();
    void SetUp() override {
        World::Get().Reset();
        // The triangle is flat in y and reaches from 0 to 1 in x and z, so a shape at x = 5 ends
        // at x = 6. It has three vertices and three indices, hence each shape adds 3 to both
        // counts.
        tri->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        tri->SetTriangles({0, 2, 1});
    }
    void TearDown() override { World::Get().Reset(); }
    // Gives one entry per sub-mesh, in sub-mesh order, 3 for each triangle. The filter and its
    // mesh are dereferenced unchecked, so call it after a merge.
    static std::vector<size_t> IndexCounts(GameObject* host) {
        std::vector<size_t> sizes;
        const Mesh& m = *host->GetComponent<MeshFilter>()->sharedMesh();
        for (int32_t s = 0; s < m.subMeshCount(); ++s) sizes.push_back(m.GetTriangles(s).size());
        return sizes;
    }
    GameObject* Shape(const std::string& name, std::shared_ptr<Material> mat, glm::vec3 pos, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        // The position is relative to the parent when there is one, so nested shapes add up their
        // offsets.
        go->transform()->SetLocalPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(tri);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
        return go;
    }
};

TEST_F(CombinerTest, OneSubMeshPerMaterialInFirstMetOrder) {
    GameObject* host = GameObject::Create("Combined");
    // The host stands far from the shapes so that the bounds checked below show whether its
    // position leaks into the merged vertices.
    host->transform()->SetPosition({100, 0, 0});
    auto* combiner = host->AddComponent<Combiner>();
    GameObject* a = Shape("A", red, {0, 0, 0});
    Shape("A1", blue, {0, 1, 0}, a->transform());
    GameObject* holder = GameObject::Create("NoMesh");
    // The inner call makes B at (5, 0, 0) under the holder, and Deep hangs below B, which puts
    // Deep at (5, 2, 0) in the world.
    GameObject* deep = Shape("Deep", red, {0, 2, 0}, Shape("B", red, {5, 0, 0}, holder->transform())->transform());

    // The holder has no mesh of its own; it is passed to show that its children are still
    // gathered.
    combiner->GetHierarchy({a, holder});
    auto* filter = host->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    const Mesh& m = *filter->sharedMesh();
    EXPECT_EQ(m.name, "MOD_Combined");
    EXPECT_EQ(m.subMeshCount(), 2);
    // A, A1, B and Deep give 4 x 3 = 12 vertices.
    EXPECT_EQ(m.vertexCount(), 12);
    EXPECT_EQ(m.GetTriangles(0).size(), 9u);  // A, B and Deep
    EXPECT_EQ(m.GetTriangles(1).size(), 3u);
    auto* renderer = host->GetComponent<Renderer>();
    ASSERT_TRUE(renderer);
    // Material i must belong to sub-mesh i. Red is met first on A, blue next on A1, and B and Deep
    // reuse the red entry.
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{red, blue}));
    EXPECT_NEAR(m.bounds().max().y, 2.0f, 1e-5f);  // Deep sits 2 above B
    // B's x of 5 plus the triangle's width of 1. The host's 100 appears in neither direction.
    EXPECT_NEAR(m.bounds().max().x, 6.0f, 1e-5f);
    EXPECT_EQ(host->transform()->position(), glm::vec3(100, 0, 0));
    EXPECT_TRUE(host->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_TRUE(deep->activeSelf());  // deeper objects are gathered, not switched off

    // A second gathering merges both.
    GameObject* c = Shape("C", green, {0, 0, 0});
    // The sources of the first call are inactive by now, yet they must still be in the result: 12
    // + 3 = 15 vertices, with green as the third sub-mesh.
    combiner->GetHierarchy({c});
    ASSERT_TRUE(filter->sharedMesh());
    const Mesh& both = *filter->sharedMesh();
    EXPECT_EQ(both.subMeshCount(), 3);
    EXPECT_EQ(both.vertexCount(), 15);
}

// A merge sorts each holder by the renderer its object has now: one whose
// renderer was replaced since gathering goes under the new one's material,
// one whose renderer is being destroyed is left out.
TEST_F(CombinerTest, AHolderIsSortedByTheRendererItHasAtTheMerge) {
    GameObject* host = GameObject::Create("Combined");
    auto* combiner = host->AddComponent<Combiner>();
    GameObject* a = Shape("A", red, {0, 0, 0});
    GameObject* b = Shape("B", blue, {1, 0, 0});
    GameObject* c = Shape("C", red, {2, 0, 0});
    combiner->GetHierarchy({a, b, c});
    // Red holds A and C, 2 x 3 indices, and blue holds B.
    ASSERT_EQ(IndexCounts(host), (std::vector<size_t>{6, 3}));

    // Fetched before the second renderer is added, so the pointer is sure to be the one to
    // destroy.
    Renderer* old = a->GetComponent<Renderer>();
    a->AddComponent<MeshRenderer>()->SetSharedMaterial(blue);
    Object::DestroyImmediate(old);
    // Destroy, unlike DestroyImmediate above, leaves the renderer pending, which is the state the
    // merge has to notice.
    Object::Destroy(c->GetComponent<Renderer>());
    // Merges without gathering, so the list of holders and materials is still the one from before
    // the renderers changed.
    combiner->CombineArea();
    // A has moved to blue and C is left out, so red has no holder. Its sub-mesh stays with 0
    // indices, which keeps blue at index 1.
    EXPECT_EQ(IndexCounts(host), (std::vector<size_t>{0, 6}));
    const Mesh& m = *host->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_EQ(m.vertexCount(), 6);
    EXPECT_EQ(m.vertices[0], glm::vec3(0, 0, 0));  // A, then B: gathering order
    EXPECT_EQ(m.vertices[3], glm::vec3(1, 0, 0));
}

TEST_F(CombinerTest, NothingGatheredGivesAnEmptyMesh) {
    GameObject* host = GameObject::Create("Empty");
    auto* combiner = host->AddComponent<Combiner>();
    combiner->CombineArea();
    // The test adds just the Combiner to this object, so the filter and renderer must have come
    // with the component or the merge.
    auto* filter = host->GetComponent<MeshFilter>();
    auto* renderer = host->GetComponent<Renderer>();
    ASSERT_TRUE(filter && renderer);
    const auto& m = filter->sharedMesh();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_EQ(m->subMeshCount(), 0);
    EXPECT_TRUE(renderer->sharedMaterials().empty());
}

// What a merge must give: each material's holders, in gathering order,
// merged into one mesh with their matrices, then those meshes joined as
// sub-meshes without them. Taken with the combiner's object at the origin.
Mesh EachMaterialMergedThenJoined(Combiner& c) {
    Transform* t = c.transform();
    // Just the position is cleared and later put back. The object's rotation stays in the world
    // matrices of holders below it, so the reference result is turned along with it.
    const glm::vec3 at = t->position();
    t->SetPosition(glm::vec3(0.0f));
    std::vector<CombineInstance> joined;
    // Goes through all holders once per material, which yields the grouping by material and keeps
    // gathering order inside each group.
    for (const auto& material : c.difMaterials) {
        std::vector<CombineInstance> parts;
        for (const auto& r : c._filterList) {
            // Null once the holder has been destroyed; such a holder is skipped, as is one without
            // a mesh.
            MeshFilter* f = r.get();
            if (!f || !f->sharedMesh()) continue;
            auto* renderer = f->gameObject()->GetComponent<Renderer>();
            // The first material decides the group. A missing renderer or an empty material list
            // gives null, which matches a null entry in difMaterials; that is how the shape
            // without a material gets a group.
            const Material* m = renderer && !renderer->sharedMaterials().empty() ? renderer->sharedMaterials()[0].get() : nullptr;
            if (m == material.get()) parts.push_back({f->sharedMesh(), 0, f->transform()->localToWorldMatrix()});
        }
        auto merged = std::make_shared<Mesh>();
        merged->CombineMeshes(parts, true, true);
        // Pushed even when no holder matched, so that sub-mesh numbers stay in step with
        // difMaterials. The matrix is a filler, since the join below runs without matrices.
        joined.push_back({merged, 0, glm::mat4(1.0f)});
    }
    Mesh out;
    out.CombineMeshes(joined, false, false);
    t->SetPosition(at);
    return out;
}

// A floor of the shipped kit with turned tiles, crates and lamps on two
// storeys, under a moved and turned combiner, and beside it shapes of
// other materials: one with colours and no normals, squashed and mirrored,
// one whose renderer has no material, one whose material is changed after
// gathering. The merge matches the two-step merge to the bit, again after
// more is gathered.
TEST(TileKitTest, TheMergeIsEachMaterialMergedThenJoinedToTheBit) {
    World::Get().Reset();
    std::vector<std::string> errors;
    auto kit = LoadTileKit(std::filesystem::path(STATION_SOURCE_DIR) / "data/tilemap/kit.json", errors);
    ASSERT_TRUE(kit) << (errors.empty() ? "" : errors.front());
    GameObject* host = GameObject::Create("Floor");
    // An offset and a turn on the host make the comparison cover the handling of its own pose, not
    // just of the tiles.
    host->transform()->SetPosition({3.25f, -1.5f, 7.0f});
    host->transform()->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    GameObject* level = GameObject::Create("Level");
    level->transform()->SetParent(host->transform(), false);
    auto* spawner = level->AddComponent<EditorLevelSpawner>();
    std::vector<GameObject*> areas;
    for (int f = 0; f < 2; ++f) {
        areas.push_back(GameObject::Create("Area" + std::to_string(f)));
        areas.back()->transform()->SetParent(level->transform());
    }
    spawner->UpdateTileset(kit->palette);
    spawner->SetAreas(7, 7, 2, areas, kit->floorMesh);
    spawner->InitializeMatrix(7, 7, 2);
    // Tiles are built when the batch ends, so EndBatch has to come before the gathering.
    spawner->BeginBatch();
    for (int f = 0; f < 2; ++f) {
        spawner->currentHeight = f;
        for (int z = 1; z <= 7; ++z)
            for (int x = 1; x <= 7; ++x) {
                // The upper storey keeps the cells whose x + z divides by 3: (1, 2) stays, (1, 1)
                // is skipped. That leaves 16 of 49, so lower tiles occur both with and without a
                // tile above.
                if (f == 1 && (x + z) % 3) continue;
                // Spreads the palette without randomness. The value runs from 0 to 8: 0 to 4 take
                // entry 0, 5 and 6 entry 1, 7 entry 2, 8 entry 3. On the lower storey x = 2, z = 1
                // gives 17 % 9 = 8, so entry 3.
                const int pick = (x * 7 + z * 3 + f) % 9;
                spawner->selectedTile = kit->palette[pick < 5 ? 0 : pick < 7 ? 1 : pick < 8 ? 2 : 3];
                // Set after the palette entry is copied in, since that copy overwrites turns.
                spawner->selectedTile.turns = (x + z) % 4;
                spawner->Create({x - 0.5f, static_cast<float>(f), z - 0.5f}, {x, 0, z});
            }
    }
    spawner->EndBatch();

    auto painted = std::make_shared<Mesh>("painted");
    painted->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    painted->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    painted->SetTriangles({0, 1, 2});
    auto red = std::make_shared<Material>(), blue = std::make_shared<Material>();
    auto shape = [&](const char* name, std::shared_ptr<Material> mat, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->AddComponent<MeshFilter>()->SetSharedMesh(painted);
        auto* r = go->AddComponent<MeshRenderer>();
        if (mat) r->SetSharedMaterial(std::move(mat));
        return go;
    };
    GameObject* extras = GameObject::Create("Extras");
    extras->transform()->SetParent(host->transform(), false);
    GameObject* squashed = shape("Squashed", red, extras->transform());
    // The negative x makes the determinant -2 x 0.5 x 1 = -1, so the matrix mirrors the triangle,
    // and the uneven factors distort it.
    squashed->transform()->SetLocalScale({-2, 0.5f, 1});
    squashed->transform()->SetLocalRotation(glm::angleAxis(1.1f, glm::normalize(glm::vec3(1, 1, 0))));
    shape("Bare", nullptr, extras->transform())->transform()->SetLocalPosition({0, 4, 0});
    GameObject* repainted = shape("Repainted", red, extras->transform());
    repainted->transform()->SetLocalPosition({-3, 0, 1});

    auto* combiner = host->AddComponent<Combiner>();
    // The areas come first, so the kit's materials are met before those of the extra shapes.
    std::vector<GameObject*> sources = areas;
    sources.push_back(extras);
    combiner->GetHierarchy(sources);
    // Held, since the second merge replaces the filter's mesh.
    const std::shared_ptr<Mesh> firstMesh = host->GetComponent<MeshFilter>()->sharedMesh();
    const Mesh& first = *firstMesh;
    ASSERT_EQ(first.subMeshCount(), 5);  // the kit's floor, crate and lamp, red, and none (the bare shape)
    // The reference reads the combiner's own holder and material lists, so it must be built after
    // the gathering it is compared with.
    meshtest::ExpectSameMesh(EachMaterialMergedThenJoined(*combiner), first, "first merge");
    EXPECT_EQ(first.name, "MOD_Floor");
    ASSERT_EQ(combiner->combine.size(), 5u);
    // After a merge the combine list describes the finished mesh: entry i points at that one mesh
    // and its sub-mesh i.
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(combiner->combine[static_cast<size_t>(i)].subMeshIndex, i);
        EXPECT_EQ(combiner->combine[static_cast<size_t>(i)].mesh.get(), &first);
    }

    // Gathered again, with one more material and one holder turned blue.
    repainted->GetComponent<Renderer>()->SetSharedMaterial(blue);
    GameObject* more = GameObject::Create("More");
    shape("Blue", blue, more->transform())->transform()->SetLocalPosition({9, 9, 9});
    combiner->GetHierarchy({more});
    const Mesh& second = *host->GetComponent<MeshFilter>()->sharedMesh();
    meshtest::ExpectSameMesh(EachMaterialMergedThenJoined(*combiner), second, "second merge");
    EXPECT_GT(second.vertexCount(), first.vertexCount());
    // Compared exactly: both the merge and the reference must put the host back where it stood.
    EXPECT_EQ(host->transform()->position(), glm::vec3(3.25f, -1.5f, 7.0f));
    // There is no fixture here to do this. A failed ASSERT returns before this line, which the
    // reset at the start of each test makes up for.
    World::Get().Reset();
}

TEST(TileKitTest, TheShippedKitBuildsAndCombinesAFloor) {
    World::Get().Reset();
    std::vector<std::string> errors;
    auto kit = LoadTileKit(std::filesystem::path(STATION_SOURCE_DIR) / "data/tilemap/kit.json", errors);
    ASSERT_TRUE(kit) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(kit->floorMesh.FirstMissing(), "");
    // Checked before the index is cast to size_t below, where a negative value would become a huge
    // one.
    ASSERT_GE(kit->IndexOf("Floor"), 0);

    GameObject* level = GameObject::Create("Level");
    auto* spawner = level->AddComponent<EditorLevelSpawner>();
    GameObject* area = GameObject::Create("Area0");
    area->transform()->SetParent(level->transform());
    spawner->UpdateTileset(kit->palette);
    spawner->SetAreas(3, 3, 1, {area}, kit->floorMesh);
    spawner->InitializeMatrix(3, 3, 1);
    spawner->selectedTile = kit->palette[static_cast<size_t>(kit->IndexOf("Floor"))];
    // Indices 1 to 3 with centres at 0.5, 1.5 and 2.5 cover 0 to 3 in x and z, which is what the
    // bounds below expect.
    for (int x = 1; x <= 3; ++x)
        for (int z = 1; z <= 3; ++z) spawner->Create({x - 0.5f, 0, z - 0.5f}, {x, 0, z});
    GameObject* out = GameObject::Create("Out");
    auto* combiner = out->AddComponent<Combiner>();
    combiner->GetHierarchy({area});
    auto* filter = out->GetComponent<MeshFilter>();
    auto* renderer = out->GetComponent<Renderer>();
    ASSERT_TRUE(filter && renderer && filter->sharedMesh());
    const auto& m = filter->sharedMesh();
    // Nine tiles of one kind share the mesh set's material, so they fall into one sub-mesh.
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_GT(m->triangleCount(), 0);
    EXPECT_NEAR(m->bounds().min().x, 0.0f, 1e-4f);
    EXPECT_NEAR(m->bounds().max().z, 3.0f, 1e-4f);
    EXPECT_EQ(renderer->sharedMaterial(), kit->floorMesh.material);

    errors.clear();
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("station_tilekit_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Holds two mistakes, a wall list with one part and a turn count that is text. The stream is a
    // temporary, so the file is flushed and closed at the end of this statement, before it is
    // loaded.
    std::ofstream(dir / "kit.json") << R"({"parts": {"cornerWalls": ["a.json"]}, "palette": [{"turns": "x"}]})";
    EXPECT_FALSE(LoadTileKit(dir / "kit.json", errors));
    // Loading must go on after the first mistake and report both, parts before palette. The size
    // is asserted because both entries are indexed next.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"cornerWalls\": expected 3 parts"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"palette[0].turns\""), std::string::npos) << errors[1];
    std::filesystem::remove_all(dir);
    World::Get().Reset();
}

}  // namespace
