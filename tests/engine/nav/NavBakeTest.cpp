#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "tests/engine/nav/NavTestUtil.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Floors over several tiles, a box cut out of one and a link across the gap.
struct BakeFixture : navtest::NavFixture {
    fs::path dir;
    NavMeshSurface* west = nullptr;
    void SetUp() override {
        NavFixture::SetUp();
        dir = fs::temp_directory_path() / ("nav-bake-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        NavWorld::UseBake({});
        west = Floor(glm::vec3(-20, 0, 0), glm::vec2(36, 30));
        west->obstacles.push_back({glm::vec3(-20, 1, 3), glm::vec3(4, 2, 6)});
        Floor(glm::vec3(20, 0, 5), glm::vec2(36, 20));
        auto* a = GameObject::Create("A");
        auto* b = GameObject::Create("B");
        a->transform()->SetPosition(glm::vec3(-2.5f, 0, 0));
        b->transform()->SetPosition(glm::vec3(2.5f, 0, 0));
        auto* link = GameObject::Create("Link")->AddComponent<OffMeshLink>();
        link->startTransform = a->transform();
        link->endTransform = b->transform();
    }
    void TearDown() override {
        NavWorld::RecordBakes(nullptr);
        NavWorld::UseBake({});
        NavFixture::TearDown();
        fs::remove_all(dir);
    }
    // A fresh full build now: from the bake when it holds this input.
    static void Rebuild() {
        NavWorld::Get().MarkDirty();
        ASSERT_TRUE(NavWorld::Get().EnsureBuilt());
    }
    // What a game reads off the mesh: every tile's bytes, the polygons under
    // a grid of points, and the corners of paths across it.
    static std::vector<std::string> Observe() {
        std::vector<std::string> seen;
        const dtNavMesh* mesh = NavWorld::Get().mesh();
        for (int i = 0; i < mesh->getMaxTiles(); ++i) {
            const dtMeshTile* t = mesh->getTile(i);
            if (t && t->header) seen.emplace_back(reinterpret_cast<const char*>(t->data), t->dataSize);
        }
        std::string polys;
        for (float x = -38; x <= 38; x += 3.5f)
            for (float z = -15; z <= 15; z += 2.5f) {
                glm::vec3 snapped(0);
                polys += std::to_string(NavWorld::Get().Nearest({x, 0, z}, {2, 4, 2}, &snapped)) + " " +
                         std::to_string(snapped.x) + "," + std::to_string(snapped.z) + ";";
            }
        seen.push_back(polys);
        const glm::vec3 ends[][2] = {{{-36, 0, -12}, {36, 0, 12}}, {{-20, 0, -2}, {-20, 0, 9}}, {{30, 0, 0}, {-30, 0, 10}}};
        for (const auto& e : ends) {
            NavMeshPath path;
            std::string p = NavMesh::CalculatePath(e[0], e[1], path) ? "path" : "none";
            for (const auto& c : path.corners) p += " " + std::to_string(c.x) + "," + std::to_string(c.z);
            seen.push_back(p);
        }
        return seen;
    }
};

}  // namespace

TEST_F(BakeFixture, BakedMeshIsTheBuiltMeshAndOnlyForItsInput) {
    std::vector<NavBakedMesh> baked;
    NavWorld::RecordBakes(&baked);
    Rebuild();
    NavWorld::RecordBakes(nullptr);
    ASSERT_EQ(baked.size(), 1u);
    ASSERT_GT(baked[0].tiles.size(), 4u);  // several tiles, some of them empty of floor
    const auto built = Observe();
    EXPECT_EQ(built[built.size() - 3].substr(0, 4), "path");  // across the link

    const fs::path file = dir / "navmesh.bake";
    std::string error;
    ASSERT_TRUE(NavBake::WriteFile(file, baked, error)) << error;
    NavWorld::UseBake(file);
    Rebuild();
    EXPECT_EQ(NavWorld::BakedBuilds(), 1);
    EXPECT_EQ(Observe(), built);

    // Another input is built, not taken from the bake, and comes out as a
    // build without any bake does.
    west->obstacles[0].center.x += 0.25f;
    west->SetDirty();
    Rebuild();
    EXPECT_EQ(NavWorld::BakedBuilds(), 1);
    const auto moved = Observe();
    EXPECT_NE(moved, built);
    NavWorld::UseBake({});
    Rebuild();
    EXPECT_EQ(Observe(), moved);
}

TEST_F(BakeFixture, UnreadableBakeIsReportedAndTheMeshBuilt) {
    std::vector<NavBakedMesh> baked;
    NavWorld::RecordBakes(&baked);
    Rebuild();
    NavWorld::RecordBakes(nullptr);
    const auto built = Observe();
    const fs::path file = dir / "navmesh.bake";
    std::string error;
    ASSERT_TRUE(NavBake::WriteFile(file, baked, error)) << error;
    fs::resize_file(file, fs::file_size(file) - 7);

    Log::ClearLines();
    NavWorld::UseBake(file);
    Rebuild();
    EXPECT_EQ(NavWorld::BakedBuilds(), 0);
    EXPECT_TRUE(Log::Contains("navmesh.bake: the baked navigation meshes are cut short or damaged; the meshes are built instead"));
    EXPECT_EQ(Observe(), built);
}
