/*
 * Checks path queries, agents and point sampling on navigation meshes built from surfaces in the
 * world. The first test puts the same box in the way by two routes, as a surface obstacle or as a
 * physics collider, and expects the same clearance from the path and from an agent that walks it.
 * The last one loads a surface from a scene file and follows the mesh as the surface is switched
 * off and on and its scene is unloaded. Queries made right after a change, with no frame in
 * between, must already see the new mesh.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "tests/engine/nav/NavTestUtil.h"

using namespace engine;
using NavTest = navtest::NavFixture;
using navtest::FlatDistanceToBox;

namespace {

struct Obstacle {
    const char* name;
    bool asCollider;  // a collider added after the build, then UpdateGraphs
};

class PathAroundObstacle : public navtest::NavFixture, public ::testing::WithParamInterface<Obstacle> {};

// The point of segment a-b nearest to the box, sampled finely.
float SegmentClearance(const glm::vec3& a, const glm::vec3& b, const glm::vec3& mn, const glm::vec3& mx) {
    // 201 samples include both ends. The result can be slightly larger than the true distance, by
    // no more than half the spacing between samples.
    float best = 1e9f;
    for (int i = 0; i <= 200; ++i) best = std::min(best, FlatDistanceToBox(a + (b - a) * (i / 200.0f), mn, mx));
    return best;
}

}  // namespace

TEST_P(PathAroundObstacle, KeepsClearOfIt) {
    NavMeshSurface* floor = Floor(glm::vec3(0.0f), glm::vec2(20, 20));
    const glm::vec3 mn(-2, 0, -3), mx(2, 2, 3);
    // Both ends lie at z = 0.5 while the box covers z -3..3, so the straight line between them
    // runs through it.
    const glm::vec3 from(-7, 0, 0.5f), to(7, 0, 0.5f);
    if (GetParam().asCollider) {
        NavMeshPath before;
        // This query also makes sure a mesh without the booth exists, so the update below has to
        // change a finished mesh.
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, before));
        EXPECT_EQ(before.corners.size(), 2u);  // straight across while nothing stands there
        // The mask has only bit 8 set, which matches the booth's layer. Both have to agree for the
        // collider to count as an obstacle.
        floor->obstacleLayers = LayerMask(1 << 8);
        auto* booth = GameObject::Create("Booth");
        booth->SetLayer(8);
        booth->transform()->SetPosition((mn + mx) * 0.5f);
        booth->AddComponent<BoxCollider>()->SetSize(mx - mn);
        // The collider's own bounds name the area to update. They are read after position and size
        // are set, or they would describe the wrong place.
        NavMesh::UpdateGraphs(booth->GetComponent<BoxCollider>()->bounds());
    } else {
        floor->obstacles.push_back({(mn + mx) * 0.5f, mx - mn});
        // The obstacle list is a plain field, so the surface must be told that it has changed.
        floor->SetDirty();
    }

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Two corners would be a straight line; a way round the box needs at least one more between
    // start and end.
    ASSERT_GE(path.corners.size(), 3u);
    for (size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_GT(SegmentClearance(path.corners[i - 1], path.corners[i], mn, mx), 0.3f) << "segment " << i;

    // An agent walking there keeps clear too, and arrives.
    auto* go = GameObject::Create("Walker");
    go->transform()->SetPosition(from);
    auto* agent = go->AddComponent<NavAgent>();
    agent->speed = 4;
    ASSERT_TRUE(agent->SetDestination(to));
    float closest = 1e9f;
    // The limit of 600 frames is 10 seconds. The way is a little over 14 units, about 4 seconds at
    // speed 4, so an agent that gets stuck ends the loop and fails below.
    for (int i = 0; i < 600 && !agent->reachedEndOfPath(); ++i) {
        Frames(1);
        closest = std::min(closest, FlatDistanceToBox(go->transform()->position(), mn, mx));
    }
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_GT(closest, 0.3f);
    EXPECT_NEAR(glm::distance(go->transform()->position(), to), 0.0f, 0.05f);

    // A new destination clears the arrival until the agent gets there.
    agent->SetDestination(from);
    // Checked once before and once after a frame, since the old arrival must neither linger nor
    // come back while the new path starts.
    EXPECT_FALSE(agent->reachedEndOfPath());
    Frames(1);
    EXPECT_FALSE(agent->reachedEndOfPath());
    EXPECT_TRUE(agent->hasPath());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, PathAroundObstacle,
                         ::testing::Values(Obstacle{"SurfaceBox", false}, Obstacle{"Collider", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, SamplePositionSnapsOntoTheMeshWithinReach) {
    Floor(glm::vec3(0.0f), glm::vec2(10, 10));
    NavMeshHit hit;
    // The point floats 1 above the floor, within the reach of 2, and drops straight down with x
    // and z kept.
    ASSERT_TRUE(NavMesh::SamplePosition(glm::vec3(1, 1, 2), hit, 2.0f));
    EXPECT_NEAR(hit.position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.position.z, 2.0f, 1e-3f);
    // The floor ends at x = 5, so this point is 25 away. The failed call also resets the hit that
    // the earlier one filled.
    EXPECT_FALSE(NavMesh::SamplePosition(glm::vec3(30, 0, 0), hit, 2.0f));
    EXPECT_FALSE(hit.hit);
}

namespace {

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

}  // namespace

TEST_F(NavTest, AdditiveNavigationSceneAddsItsSurfaceUntilUnloaded) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("station_nav_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteFile(dir / "Level.json", R"({"objects": [{"name": "Ship"}]})");
    WriteFile(dir / "Navmesh1_2.json", R"({"objects": [{"name": "Walk", "components": [
        {"class": "NavMeshSurface", "fields": {"boxes": [{"center": [0, -0.5, 0], "size": [12, 1, 12]}],
                                               "settings": {"agentRadius": 0.4}}}]}]})");
    SceneManager::SetScenesFolder(dir);

    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    // The first scene holds no surface, so the mesh found later can only come from the additive
    // one.
    EXPECT_FALSE(NavMesh::HasMesh());
    ASSERT_TRUE(SceneManager::LoadScene("Navmesh1_2", LoadSceneMode::Additive));
    Frames(1);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(glm::vec3(-4, 0, -4), glm::vec3(4, 0, 4), path));

    // Switching the surface off takes the mesh away; on again brings it back.
    GameObject* walk = GameObject::Find("Walk");
    ASSERT_TRUE(walk);
    auto* surface = walk->GetComponent<NavMeshSurface>();
    ASSERT_TRUE(surface);
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::HasMesh());
    surface->SetEnabled(true);
    EXPECT_TRUE(NavMesh::HasMesh());

    Scene* nav = nullptr;
    // The scene is looked up by name because unloading takes a pointer to it.
    for (auto& sc : World::Get().Scenes())
        if (sc->name() == "Navmesh1_2") nav = sc.get();
    ASSERT_NE(nav, nullptr);
    World::Get().UnloadScene(nav);
    Frames(1);
    EXPECT_FALSE(NavMesh::CalculatePath(glm::vec3(-4, 0, -4), glm::vec3(4, 0, 4), path));
    // With no mesh left the path is invalid, not partial, although the same object held a good
    // path before.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    std::filesystem::remove_all(dir);
}
