#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/MeshShapes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/WideTree.h"
#include "tests/common/BoxMeshes.h"

using namespace engine;

namespace {

class Recorder : public Behaviour, public ITriggerHandler, public ICollisionHandler {
public:
    std::vector<std::string> events;
    glm::vec3 lastNormal{0.0f};
    void OnTriggerEnter(Collider* c) override { events.push_back("enter " + c->name()); }
    void OnTriggerExit(Collider* c) override { events.push_back("exit " + c->name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.gameObject()->name());
        lastNormal = c.GetContact(0).normal;
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("unhit " + c.gameObject()->name()); }
};
ENGINE_REGISTER_CLASS(Recorder);

// The r-th of a run of random rays over a square of half width `half`:
// every third along an axis from a point on the grid of quarters, onto faces
// and edges.
Ray RandomRay(std::mt19937& rng, int r, float half) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    glm::vec3 o(u(rng) * 2 * half - half, u(rng) * 20 - 4, u(rng) * 2 * half - half), d;
    if (r % 3 == 0) {
        o = glm::round(o * 4.0f) / 4.0f;
        d = glm::vec3(0.0f);
        d[r / 3 % 3] = r % 2 ? 1.0f : -1.0f;
    } else {
        d = glm::vec3(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f);
    }
    return Ray(o, d);
}

// A mesh of `parts` random boxes on a quarter grid, some overlapping or
// sharing faces.
std::shared_ptr<Mesh> LumpyMesh(std::mt19937& rng, int parts) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
    for (int i = 0; i < parts; ++i) {
        glm::vec3 at = glm::round(glm::vec3(u(rng) * 3 - 1.5f, u(rng) * 3, u(rng) * 3 - 1.5f) * 4.0f) / 4.0f;
        boxes.push_back({at, at + glm::round(glm::vec3(1 + 3 * u(rng), 1 + 3 * u(rng), 1 + 3 * u(rng))) / 4.0f});
    }
    return testing_meshes::BoxesMesh(boxes);
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::queriesHitTriggers = true;
        Physics::ResetLayerCollisions();
    }
    void TearDown() override {
        World::Get().Reset();
        Physics::ResetLayerCollisions();
        LayerMask::ResetLayerNames();
    }

    static GameObject* Ball(const std::string& name, glm::vec3 pos, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    static GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f), int32_t layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(Time::fixedDeltaTime());
    }

    // A cup open at the top and at both ends: a floor and two upright arms,
    // the hollow between them.
    static std::shared_ptr<Mesh> CupMesh() {
        return testing_meshes::BoxesMesh(
            {{{-1, 0, -1}, {1, 0.2f, 1}}, {{-1, 0, -1}, {-0.8f, 2, 1}}, {{0.8f, 0, -1}, {1, 2, 1}}});
    }
    // A square pyramid 2 high on a base from -1 to 1, its faces wound every
    // which way: a hull does not care.
    static std::shared_ptr<Mesh> PyramidMesh() {
        auto mesh = std::make_shared<Mesh>("pyramid");
        mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}};
        mesh->SetTriangles({0, 1, 4, 2, 1, 4, 2, 3, 4, 4, 3, 0, 0, 1, 2, 0, 3, 2});
        return mesh;
    }
    static GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, bool convex,
                                  glm::vec3 pos = glm::vec3(0.0f)) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<MeshCollider>()->SetConvex(convex);
        return go;
    }
    struct RayCase {
        const char* what;
        glm::vec3 origin, dir;
        bool hit;
        float distance;
        glm::vec3 normal;
        const char* collider;
    };
    static void ExpectRays(std::initializer_list<RayCase> cases) {
        for (const RayCase& c : cases) {
            RaycastHit hit;
            bool got = Physics::Raycast(c.origin, c.dir, hit);
            ASSERT_EQ(got, c.hit) << c.what << (got ? " hit " + hit.collider->name() : std::string());
            if (!got) continue;
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
            EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(c.normal)), 0.0f, 1e-4f) << c.what;
            EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.dir) * c.distance), 0.0f, 1e-4f) << c.what;
            EXPECT_EQ(hit.collider->name(), c.collider) << c.what;
        }
    }
};

TEST_F(PhysicsTest, LinecastWithAMaskMissesOtherLayers) {
    Box("Wall", {0, 0, 5}, glm::vec3(1.0f), 12);
    Box("Star", {0, 0, 3}, glm::vec3(1.0f), 11);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, hit, 1 << 12));
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, 1 << 8));
    // The line ends before the wall.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}, 1 << 12));
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 10}, hit, LayerMask::Everything));
    EXPECT_EQ(hit.collider->name(), "Star");
}

TEST_F(PhysicsTest, RayHitsTheNearestOfTwoBoxesAtItsFace) {
    Box("Far", {0, 0, 10}, glm::vec3(2.0f));
    Box("Near", {0.5f, 0, 6}, glm::vec3(2.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "Near");
    EXPECT_NEAR(hit.point.z, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->name(), "Far");
    EXPECT_NEAR(all[1].distance, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, ShapesFollowRotationAndScale) {
    struct Case {
        const char* what;
        glm::vec3 origin, dir;
        float distance;
    };
    // A box turned 45 degrees about y shows an edge to the ray at sqrt(2).
    GameObject* turned = Box("Turned", {0, 0, 10});
    turned->transform()->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({10, 0, 0});
    ball->transform()->SetLocalScale({1, 3, 1});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);  // radius 3 with the largest scale
    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition({-10, 0, 0});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(4.0f);
    const Case cases[] = {
        {"turned box", {0, 0, 0}, {0, 0, 1}, 10.0f - std::sqrt(0.5f)},
        {"scaled sphere", {0, 0, 0}, {1, 0, 0}, 7.0f},
        {"capsule side", {0, 0, 0}, {-1, 0, 0}, 9.5f},
        {"capsule cap", {-10, -10, 0}, {0, 1, 0}, 8.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
}

TEST_F(PhysicsTest, SwitchedOffInactiveAndTriggerCollidersAreNotHit) {
    GameObject* a = Box("A", {0, 0, 5});
    RaycastHit hit;
    a->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    a->GetComponent<Collider>()->SetEnabled(true);
    a->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    a->SetActive(true);
    a->GetComponent<Collider>()->SetIsTrigger(true);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    Physics::queriesHitTriggers = false;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    // Ignore Raycast is left out of the default mask.
    Physics::queriesHitTriggers = true;
    a->SetLayer(2);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(Physics::PickSceneObject(Ray({0, 0, 0}, {0, 0, 1})), nullptr);
    a->SetLayer(0);
    EXPECT_EQ(Physics::PickSceneObject(Ray({0, 0, 0}, {0, 0, 1})), a);
}

TEST_F(PhysicsTest, AColliderUnderAnInactiveParentIsMissedByEveryQuery) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = Box("Child", {0, 0, 5});
    child->transform()->SetParent(parent->transform());
    const Ray ray({0, 0, 0}, {0, 0, 1});
    auto seen = [&] {
        RaycastHit hit;
        return std::vector<bool>{Physics::Raycast(ray, hit), !Physics::RaycastAll(ray).empty(),
                                 Physics::Linecast({0, 0, 0}, {0, 0, 10}, hit),
                                 !Physics::OverlapSphere({0, 0, 5}, 1).empty(),
                                 Physics::PickSceneObject(ray) == child};
    };
    EXPECT_EQ(seen(), std::vector<bool>(5, true));
    parent->SetActive(false);
    EXPECT_EQ(seen(), std::vector<bool>(5, false));
    parent->SetActive(true);
    EXPECT_EQ(seen(), std::vector<bool>(5, true));
}

TEST_F(PhysicsTest, OneCrossingGivesOneEnterAndOneExit) {
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    GameObject* ship = GameObject::Create("Ship");
    ship->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ship->AddComponent<Rigidbody>()->isKinematic = true;
    auto* shipRec = ship->AddComponent<Recorder>();
    for (float x = -4; x <= 4; x += 0.5f) {
        ship->transform()->SetPosition({x, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"enter Ship", "exit Ship"}));
    EXPECT_EQ(shipRec->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

// Two spheres touch at the same distances whether one of them is a trigger
// (tested on its own) or not (tested by the collision library): at exactly
// their radii together, and not a hair further.
TEST_F(PhysicsTest, SpheresTouchAtTheSameDistancesAsTriggersAndAsSolids) {
    struct Case {
        const char* what;
        float radius, scale, gap;  // the gap beyond the radii together
        bool touch;
    };
    const Case cases[] = {
        {"exactly touching", 0.5f, 1.0f, 0.0f, true},
        {"overlapping", 0.5f, 1.0f, -0.25f, true},
        {"a hair apart", 0.5f, 1.0f, 1e-6f, false},
        {"scaled, touching", 0.3f, 2.5f, 0.0f, true},
        {"scaled, apart", 0.3f, 2.5f, 1e-4f, false},
    };
    for (const Case& c : cases) {
        for (bool trigger : {false, true}) {
            World::Get().Reset();
            GameObject* still = GameObject::Create("Still");
            still->AddComponent<SphereCollider>()->SetRadius(c.radius);
            still->GetComponent<Collider>()->SetIsTrigger(trigger);
            still->transform()->SetLocalScale(glm::vec3(c.scale));
            auto* rec = still->AddComponent<Recorder>();
            GameObject* mover = GameObject::Create("Mover");
            mover->AddComponent<SphereCollider>()->SetRadius(0.5f);
            mover->AddComponent<Rigidbody>()->isKinematic = true;
            mover->transform()->SetPosition({10, 3, 0});
            Steps(1);
            const float apart = c.radius * c.scale + 0.5f + c.gap;
            mover->transform()->SetPosition({0, apart, 0});
            Steps(1);
            const std::string expected = c.touch ? (trigger ? "enter Mover" : "hit Mover") : "";
            EXPECT_EQ(rec->events.empty() ? std::string() : rec->events[0], expected)
                << c.what << (trigger ? ", trigger" : ", solid");
        }
    }
}

TEST_F(PhysicsTest, LayersTheMatrixKeepsApartNeverMeet) {
    // A range on layer 14 that bullets (13) pass through unseen, while a
    // monster (0) still enters it; a pair that stops meeting exits, and
    // enters again when it may meet once more.
    GameObject* range = Box("Range", {0, 0, 0}, glm::vec3(4.0f), 14);
    range->GetComponent<Collider>()->SetIsTrigger(true);
    auto* rec = range->AddComponent<Recorder>();
    GameObject* bullet = Box("Bullet", {1, 0, 0}, glm::vec3(1.0f), 13);
    bullet->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* monster = Box("Monster", {-1, 0, 0});
    monster->AddComponent<Rigidbody>();
    Physics::IgnoreLayerCollision(13, 14);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 13));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 13));
    Steps(2);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter Monster"}));
    Physics::IgnoreLayerCollision(14, 13, false);
    Steps(1);
    Physics::IgnoreLayerCollision(0, 14);
    Steps(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter Monster", "enter Bullet", "exit Monster"}));
    // A layer moved onto an ignored one leaves too.
    bullet->SetLayer(0);
    Steps(1);
    EXPECT_EQ(rec->events.back(), "exit Bullet");
}

TEST_F(PhysicsTest, TheLayerMatrixComesFromData) {
    LayerMask::SetLayerNames(Json::parse(R"({"13": "Bullet", "14": "ShipRange"})"));
    Physics::IgnoreLayerCollision(3, 4);
    auto errors = Physics::SetLayerCollisions(
        Json::parse(R"({"ignoreLayerCollisions": [["Bullet", "ShipRange"], [13, 13], ["Bullet", "Nope"], ["Bullet"], [40, 1]],
                        "other": 1})"),
        "physics.json");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "physics.json: unknown key \"other\"");
    EXPECT_EQ(errors[1], "physics.json: \"ignoreLayerCollisions\" entry 3 [\"Bullet\",\"Nope\"]: no layer \"Nope\"");
    EXPECT_EQ(errors[2], "physics.json: \"ignoreLayerCollisions\" entry 4 [\"Bullet\"]: expected two layers");
    EXPECT_EQ(errors[3], "physics.json: \"ignoreLayerCollisions\" entry 5 [40,1]: no layer 40");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 13));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 13));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4)) << "the table replaces the matrix";
    EXPECT_EQ(Physics::SetLayerCollisions(Json::parse("[]"), "p").size(), 1u);
}

TEST_F(PhysicsTest, HooksFollowTheComponentsAndTheRigidbodyAsTheyChange) {
    // The handlers and the rigidbody of a collider are looked up once and
    // kept: they must follow components that come and go and a new parent.
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(4.0f));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    GameObject* ship = GameObject::Create("Ship");
    ship->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Steps(1);
    auto* first = zone->AddComponent<Recorder>();
    Steps(1);
    EXPECT_TRUE(first->events.empty()) << "no rigidbody yet";
    auto* body = ship->AddComponent<Rigidbody>();
    Steps(1);
    auto* second = zone->AddComponent<Recorder>();
    Object::DestroyImmediate(first);
    ship->transform()->SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(second->events, (std::vector<std::string>{"exit Ship"}));
    // The rigidbody goes; then the ship's part under a carrier with one of its own.
    Object::DestroyImmediate(body);
    ship->transform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(second->events.size(), 1u);
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->AddComponent<Rigidbody>();
    auto* carried = carrier->AddComponent<Recorder>();
    ship->transform()->SetParent(carrier->transform());
    Steps(1);
    EXPECT_EQ(second->events.back(), "enter Ship");
    EXPECT_EQ(carried->events, (std::vector<std::string>{"enter Zone"}));
}

TEST_F(PhysicsTest, PairsWithoutARigidbodyReportNothing) {
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* rec = zone->AddComponent<Recorder>();
    Box("Rock", {0, 0, 0});
    Steps(3);
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(PhysicsTest, SwitchingOffOrDestroyingAColliderEndsItsContact) {
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(4.0f));
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* rec = zone->AddComponent<Recorder>();
    GameObject* a = Box("A", {1, 0, 0});
    a->AddComponent<Rigidbody>();
    GameObject* b = Box("B", {-1, 0, 0});
    b->AddComponent<Rigidbody>();
    Steps(1);
    a->GetComponent<Collider>()->SetEnabled(false);
    Steps(1);
    Object::DestroyImmediate(b);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter A", "enter B", "exit A", "exit B"}));
    Steps(2);
    EXPECT_EQ(rec->events.size(), 4u);
}

TEST_F(PhysicsTest, CollisionReportsTheContactNormalTowardsTheReceiver) {
    GameObject* wall = Box("Wall", {0, 0, 0}, {1, 4, 4});
    auto* wallRec = wall->AddComponent<Recorder>();
    GameObject* ship = Box("Ship", {-2, 0, 0});
    ship->AddComponent<Rigidbody>();
    auto* shipRec = ship->AddComponent<Recorder>();
    Steps(1);
    EXPECT_TRUE(shipRec->events.empty());
    ship->transform()->SetPosition({-0.9f, 0, 0});
    Steps(2);
    ship->transform()->SetPosition({-3, 0, 0});
    Steps(1);
    EXPECT_EQ(shipRec->events, (std::vector<std::string>{"hit Wall", "unhit Wall"}));
    EXPECT_EQ(wallRec->events, (std::vector<std::string>{"hit Ship", "unhit Ship"}));
    EXPECT_NEAR(shipRec->lastNormal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(wallRec->lastNormal.x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersOnTheMask) {
    Box("Near", {2, 0, 0});
    Box("Edge", {0, 0, 3.5f});
    Box("Far", {0, 0, 6});
    Box("Other", {0, 2, 0}, glm::vec3(1.0f), 9);
    std::vector<std::string> names;
    for (auto* c : Physics::OverlapSphere({0, 0, 0}, 3.0f, ~(1 << 9))) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Edge"}));
}

TEST_F(PhysicsTest, RaysMeetAMeshWhereItsTrianglesAreNotItsBox) {
    MeshObject("Cup", CupMesh(), false);
    MeshObject("Hull", CupMesh(), true, {0, 0, 20});
    MeshObject("Pyramid", PyramidMesh(), true, {0, 0, 40});
    ExpectRays({
        {"down the hollow onto the floor", {0, 5, 0}, {0, -1, 0}, true, 4.8f, {0, 1, 0}, "Cup"},
        {"onto an arm from outside", {5, 1, 0.5f}, {-1, 0, 0}, true, 4.0f, {1, 0, 0}, "Cup"},
        // Through the cup's hollow, on to the hull behind it.
        {"along the hollow", {0, 1, -5}, {0, 0, 1}, true, 24.0f, {0, 0, -1}, "Hull"},
        {"from the hollow onto an arm", {0, 1, 0}, {1, 0, 0}, true, 0.8f, {-1, 0, 0}, "Cup"},
        {"out of the floor from inside", {0, 0.1f, 0.5f}, {0, -1, 0}, false, 0, {}, nullptr},
        {"onto the hull over the hollow", {0, 5, 20}, {0, -1, 0}, true, 3.0f, {0, 1, 0}, "Hull"},
        {"out of the hull from inside", {0, 1, 20}, {1, 0, 0}, false, 0, {}, nullptr},
        {"onto a slope of the pyramid", {0, 1, 35}, {0, 0, 1}, true, 4.5f, {0, 1, -2}, "Pyramid"},
        {"past the slope inside the box", {0.9f, 1.8f, 35}, {0, 0, 1}, false, 0, {}, nullptr},
    });
}

TEST_F(PhysicsTest, MeshCollidersFollowTheirTransforms) {
    // Turned a quarter about y: the hollow runs along x, the arms, twice as
    // far out, face -z and +z.
    GameObject* cup = MeshObject("Cup", CupMesh(), false, {10, 0, 0});
    cup->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    cup->transform()->SetLocalScale({2, 1, 1});
    // Twice as tall: the slope's normal leans less upwards.
    MeshObject("Pyramid", PyramidMesh(), true, {0, 0, 20})->transform()->SetLocalScale({1, 2, 1});
    MeshObject("Mirrored", CupMesh(), false, {-20, 0, 0})->transform()->SetLocalScale({-1, 1, 1});
    ExpectRays({
        {"onto the floor", {10, 5, 0}, {0, -1, 0}, true, 4.8f, {0, 1, 0}, "Cup"},
        {"along the hollow", {0, 1, 0}, {1, 0, 0}, false, 0, {}, nullptr},
        {"onto an arm", {10, 1, -10}, {0, 0, 1}, true, 8.0f, {0, 0, -1}, "Cup"},
        {"onto the stretched slope", {0, 2, 15}, {0, 0, 1}, true, 4.5f, {0, 0.25f, -1}, "Pyramid"},
        {"onto a mirrored arm", {-25, 1, 0}, {1, 0, 0}, true, 4.0f, {-1, 0, 0}, "Mirrored"},
        {"from a mirrored hollow", {-20, 1, 0}, {-1, 0, 0}, true, 0.8f, {1, 0, 0}, "Mirrored"},
    });
    cup->transform()->SetPosition({10, 10, 0});
    ExpectRays({
        {"where the floor was", {10, 5, 0}, {0, -1, 0}, false, 0, {}, nullptr},
        {"onto the moved floor", {10, 15, 0}, {0, -1, 0}, true, 4.8f, {0, 1, 0}, "Cup"},
    });
}

// A mesh body keeps what rays need of its pose (into its own space, its
// box): turned, scaled, put on another layer or switched off between two
// rays, with no step between, the next ray meets it as it is now.
TEST_F(PhysicsTest, AMeshChangedBetweenTwoRaysIsMetAsItIsNow) {
    auto slab = testing_meshes::BoxesMesh({{{-1, 0, -0.5f}, {1, 1, 0.5f}}});
    for (bool convex : {false, true}) {
        SCOPED_TRACE(convex ? "hull" : "triangles");
        const float x = convex ? 30.0f : 0.0f;
        GameObject* go = MeshObject("Slab", slab, convex, {x, 0, 0});
        const glm::vec3 above(x, 10, 0.8f), side(x - 10, 0.5f, 0);
        ExpectRays({{"past its narrow side", above, {0, -1, 0}, false, 0, {}, nullptr}});
        // A quarter turn: its long side now runs along z, under the ray.
        go->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        ExpectRays({{"turned", above, {0, -1, 0}, true, 9.0f, {0, 1, 0}, "Slab"},
                    {"turned, from the side", side, {1, 0, 0}, true, 9.5f, {-1, 0, 0}, "Slab"}});
        go->transform()->SetLocalScale(glm::vec3(2.0f));
        ExpectRays({{"twice the size", above, {0, -1, 0}, true, 8.0f, {0, 1, 0}, "Slab"},
                    {"twice the size, from the side", side, {1, 0, 0}, true, 9.0f, {-1, 0, 0}, "Slab"}});
        go->transform()->SetLocalScale({1, 3, 1});
        ExpectRays({{"three times as tall", above, {0, -1, 0}, true, 7.0f, {0, 1, 0}, "Slab"}});
        go->SetLayer(2);  // Ignore Raycast
        ExpectRays({{"on a layer rays leave out", above, {0, -1, 0}, false, 0, {}, nullptr}});
        go->SetLayer(0);
        go->GetComponent<Collider>()->SetEnabled(false);
        ExpectRays({{"switched off", above, {0, -1, 0}, false, 0, {}, nullptr}});
        go->GetComponent<Collider>()->SetEnabled(true);
        ExpectRays({{"switched on again", above, {0, -1, 0}, true, 7.0f, {0, 1, 0}, "Slab"}});
        go->SetActive(false);
        ExpectRays({{"its object inactive", above, {0, -1, 0}, false, 0, {}, nullptr}});
    }
}

// Rays walk trees of the broadphase and of each mesh and stop early: over a
// crowd deep enough for several levels of both, the first hit must be the
// nearest of every collider's own hit, before and after some of them move.
TEST_F(PhysicsTest, TheFirstHitIsTheNearestOfEveryCollidersOwn) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
    for (int i = 0; i < 60; ++i) {
        glm::vec3 at(u(rng) * 4 - 2, u(rng) * 4, u(rng) * 4 - 2);
        boxes.push_back({at, at + glm::vec3(0.2f + u(rng), 0.2f + u(rng), 0.2f + u(rng))});
    }
    auto lumpy = testing_meshes::BoxesMesh(boxes);
    std::vector<Collider*> all;
    for (int i = 0; i < 150; ++i) {
        glm::vec3 pos(u(rng) * 60 - 30, u(rng) * 10, u(rng) * 60 - 30);
        GameObject* go = nullptr;
        switch (i % 3) {
            case 0: go = Box("b" + std::to_string(i), pos, glm::vec3(0.5f + 3 * u(rng))); break;
            case 1: go = MeshObject("m" + std::to_string(i), lumpy, false, pos); break;
            default: go = MeshObject("h" + std::to_string(i), lumpy, true, pos); break;
        }
        go->transform()->SetRotation(glm::angleAxis(u(rng) * 6.283f, glm::normalize(glm::vec3(u(rng), 1, u(rng)))));
        all.push_back(go->GetComponent<Collider>());
    }
    auto check = [&](const char* when) {
        for (int r = 0; r < 300; ++r) {
            Ray ray(glm::vec3(u(rng) * 80 - 40, u(rng) * 30 - 5, u(rng) * 80 - 40),
                    glm::vec3(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f));
            float best = Physics::Infinity;
            for (Collider* c : all) {
                RaycastHit own;
                if (c->Raycast(ray, own, Physics::Infinity)) best = std::min(best, own.distance);
            }
            RaycastHit hit;
            bool got = Physics::Raycast(ray, hit);
            ASSERT_EQ(got, best < Physics::Infinity) << when << ", ray " << r;
            if (got) {
                ASSERT_FLOAT_EQ(hit.distance, best) << when << ", ray " << r;
            }
        }
    };
    check("placed");
    for (size_t i = 0; i < all.size(); i += 4)
        all[i]->transform()->SetPosition(all[i]->transform()->position() + glm::vec3(7, -3, 5));
    check("moved");
}

// The ray tree takes the bodies' new boxes as they move and is made again
// when bodies come or go: after each kind of change, every ray (random ones,
// and one straight down onto each changed body) must meet what each
// collider's own test meets.
TEST_F(PhysicsTest, RaysMeetTheBodiesAsTheyMoveComeAndGo) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto lumpy = testing_meshes::BoxesMesh({{{-1, 0, -1}, {1, 1, 1}}, {{-0.3f, 1, -0.3f}, {0.3f, 2.5f, 0.3f}}});
    std::vector<Ref<Collider>> all;
    for (int i = 0; i < 120; ++i) {
        glm::vec3 pos(u(rng) * 80 - 40, 0, u(rng) * 80 - 40);
        GameObject* go = i % 2 == 0 ? Box("b" + std::to_string(i), pos + glm::vec3(0, 0.5f, 0))
                                    : MeshObject("m" + std::to_string(i), lumpy, i % 4 == 1, pos);
        all.emplace_back(go->GetComponent<Collider>());
    }
    auto check = [&](const std::string& when, int32_t mask, std::vector<GameObject*> onto) {
        std::vector<Ray> rays;
        for (int r = 0; r < 150; ++r)
            rays.emplace_back(glm::vec3(u(rng) * 100 - 50, u(rng) * 20 + 1, u(rng) * 100 - 50),
                              glm::vec3(u(rng) - 0.5f, -u(rng), u(rng) - 0.5f));
        for (GameObject* go : onto) rays.emplace_back(go->transform()->position() + glm::vec3(0, 30, 0), glm::vec3(0, -1, 0));
        for (size_t r = 0; r < rays.size(); ++r) {
            const Ray& ray = rays[r];
            float best = Physics::Infinity;
            std::string bestName;
            size_t count = 0;
            for (const Ref<Collider>& ref : all) {
                Collider* c = ref.get();
                if (!c || !c->IsLive() || (mask & (1 << c->gameObject()->layer())) == 0) continue;
                RaycastHit own;
                if (!c->Raycast(ray, own, Physics::Infinity)) continue;
                ++count;
                if (own.distance < best) {
                    best = own.distance;
                    bestName = c->name();
                }
            }
            RaycastHit hit;
            bool got = Physics::Raycast(ray, hit, Physics::Infinity, mask);
            ASSERT_EQ(got, best < Physics::Infinity) << when << ", ray " << r << (got ? " hit " + hit.collider->name() : "");
            EXPECT_EQ(Physics::RaycastAll(ray, Physics::Infinity, mask).size(), count) << when << ", ray " << r;
            if (!got) continue;
            ASSERT_FLOAT_EQ(hit.distance, best) << when << ", ray " << r;
            EXPECT_EQ(hit.collider->name(), bestName) << when << ", ray " << r;
        }
    };
    auto object = [&](size_t i) { return all[i]->gameObject(); };
    check("placed", Physics::DefaultRaycastLayers, {});

    // Far across the station, a box and a mesh, with no step between: the
    // rays of the same frame meet them where they are now.
    object(0)->transform()->SetPosition({60, 0.5f, 60});
    object(1)->transform()->SetPosition({-60, 0, 55});
    check("moved far", Physics::DefaultRaycastLayers, {object(0), object(1)});
    Steps(1);
    check("moved far, a step later", Physics::DefaultRaycastLayers, {object(0), object(1)});

    // A little at a time, past the count of moves that makes the tree again.
    for (int frame = 0; frame < 40; ++frame) {
        for (size_t i = 2; i < 12; ++i)
            object(i)->transform()->SetPosition(object(i)->transform()->position() + glm::vec3(0.7f, 0, -0.4f));
        if (frame % 3 == 0) Steps(1);
        if (frame % 8 == 0) check("walking, frame " + std::to_string(frame), Physics::DefaultRaycastLayers, {object(2), object(7)});
    }

    // Gone, switched off and moved while off, hidden and moved while hidden,
    // then back.
    Object::DestroyImmediate(object(20));
    all[21]->SetEnabled(false);
    object(21)->transform()->SetPosition({0, 0.5f, 70});
    object(22)->SetActive(false);
    object(22)->transform()->SetPosition({70, 0, 0});
    check("gone and switched off", Physics::DefaultRaycastLayers, {object(21), object(22)});
    all[21]->SetEnabled(true);
    object(22)->SetActive(true);
    check("back on", Physics::DefaultRaycastLayers, {object(21), object(22)});
    Steps(1);
    check("back on, a step later", Physics::DefaultRaycastLayers, {object(21), object(22)});

    // Another layer, before and after the step that tells the broadphase.
    object(24)->SetLayer(9);
    object(25)->SetLayer(9);
    object(25)->transform()->SetPosition({-70, 0, -70});
    check("on layer 9", 1 << 9, {object(24), object(25)});
    check("on layer 9, the other layers", Physics::DefaultRaycastLayers & ~(1 << 9), {object(24), object(25)});
    Steps(1);
    check("on layer 9, a step later", 1 << 9, {object(24), object(25)});

    // A new one among them, then one more moved in the same frame.
    GameObject* late = Box("late", {30, 0.5f, -65});
    all.emplace_back(late->GetComponent<Collider>());
    object(26)->transform()->SetPosition({31, 0.5f, -68});
    check("one added", Physics::DefaultRaycastLayers, {late, object(26)});
}

TEST_F(PhysicsTest, SwitchedOffHiddenOrFlattenedMeshCollidersAreNotHit) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* cup = MeshObject("Cup", CupMesh(), false);
    cup->transform()->SetParent(parent->transform());
    auto* collider = cup->GetComponent<MeshCollider>();
    struct Case {
        const char* what;
        std::function<void(bool)> off;
    };
    const Case cases[] = {
        {"collider switched off", [&](bool o) { collider->SetEnabled(!o); }},
        {"object inactive", [&](bool o) { cup->SetActive(!o); }},
        {"parent inactive", [&](bool o) { parent->SetActive(!o); }},
        {"on a layer off the mask", [&](bool o) { cup->SetLayer(o ? 2 : 0); }},
        {"flattened", [&](bool o) { cup->transform()->SetLocalScale({1, o ? 0.0f : 1.0f, 1}); }},
        {"a trigger, triggers not hit", [&](bool o) { collider->SetIsTrigger(o); Physics::queriesHitTriggers = !o; }},
    };
    const Ray down({0, 5, 0}, {0, -1, 0});
    for (const Case& c : cases) {
        c.off(true);
        EXPECT_FALSE(Physics::Raycast(down)) << c.what;
        EXPECT_TRUE(Physics::OverlapSphere({0, 0.3f, 0}, 0.2f, Physics::DefaultRaycastLayers).empty()) << c.what;
        c.off(false);
        EXPECT_TRUE(Physics::Raycast(down)) << c.what << " back on";
    }
}

TEST_F(PhysicsTest, AMeshColliderTakesItsObjectsMeshWhenItFirstNeedsOne) {
    GameObject* go = GameObject::Create("Building");
    go->AddComponent<MeshCollider>();
    // Into the cup's hollow onto its floor, or onto the pyramid's slope.
    const Ray ray({0.5f, 5, 0}, {0, -1, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    // No transform moves: the collider looks for a mesh on every query until it has one.
    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetSharedMesh(CupMesh());
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.8f, 1e-4f);
    // A new model on the filter reaches a new collider, not the old one.
    filter->SetSharedMesh(PyramidMesh());
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.8f, 1e-4f);
    Object::Destroy(go->GetComponent<MeshCollider>());
    auto* fresh = go->AddComponent<MeshCollider>();
    fresh->SetConvex(true);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit.collider, fresh);
}

// A ray straight down onto the ridge of a tent meets both slopes at exactly
// the same distance: the slope that comes first in the mesh gives the
// normal, whatever the tree over the triangles looks like (here with a row
// of boxes around the tent to make it deep), and a mesh set again with the
// slopes the other way round is met as it is now.
TEST_F(PhysicsTest, OfTwoTrianglesMetAtTheSameDistanceTheMeshsFirstGivesTheNormal) {
    auto tent = [](bool leftFirst) {
        std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
        for (int i = 0; i < 30; ++i) {
            const float z = -15.0f + static_cast<float>(i);
            boxes.push_back({{-4, 0, z}, {-3, 1 + 0.1f * static_cast<float>(i % 5), z + 0.5f}});
            boxes.push_back({{3, 0, z}, {4, 1 + 0.1f * static_cast<float>(i % 3), z + 0.5f}});
        }
        auto mesh = testing_meshes::BoxesMesh(boxes);
        std::vector<int32_t> tris = mesh->triangles();
        const auto at = static_cast<int32_t>(mesh->vertices.size());
        // Each slope as two triangles from z = -16 to 16, wound to face up.
        mesh->vertices.insert(mesh->vertices.end(), {{-2, 0, -16}, {0, 2, -16}, {0, 2, 16}, {-2, 0, 16},
                                                     {2, 0, -16}, {0, 2, -16}, {0, 2, 16}, {2, 0, 16}});
        const std::vector<int32_t> left = {at, at + 2, at + 1, at, at + 3, at + 2};
        const std::vector<int32_t> right = {at + 4, at + 5, at + 6, at + 4, at + 6, at + 7};
        const std::vector<int32_t>& first = leftFirst ? left : right;
        const std::vector<int32_t>& second = leftFirst ? right : left;
        tris.insert(tris.begin(), second.begin(), second.end());
        tris.insert(tris.begin(), first.begin(), first.end());
        mesh->SetTriangles(tris);
        return mesh;
    };
    GameObject* go = MeshObject("Tent", tent(true), false);
    auto check = [&](const char* what, glm::vec3 at, float side) {
        for (int i = 0; i <= 12; ++i) {
            const glm::vec3 from = at + glm::vec3(0, 6, -6.0f + static_cast<float>(i));
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray(from, {0, -1, 0}), hit)) << what << " from " << from.z;
            EXPECT_EQ(hit.distance, 4.0f) << what << " from " << from.z;
            EXPECT_NEAR(hit.normal.x, side * 0.70710678f, 1e-6f) << what << " from " << from.z;
            EXPECT_NEAR(hit.normal.y, 0.70710678f, 1e-6f) << what << " from " << from.z;
        }
    };
    check("the left slope first", glm::vec3(0.0f), -1);
    go->GetComponent<MeshCollider>()->SetSharedMesh(tent(false));
    check("the right slope first", glm::vec3(0.0f), 1);
    // Moved and squeezed along the ridge: the same triangle still wins.
    go->transform()->SetPosition({5, 0, 3});
    go->transform()->SetLocalScale({1, 1, 0.5f});
    check("moved and squeezed", {5, 0, 3}, 1);
}

// Rays at the edges of what a collider's box holds: past a capsule's
// rounded end through the corner of its box (nothing met, at any reach),
// straight along a box's face (met on the face it runs onto, as the box's
// own test meets it, whichever way the zero of the direction leans), and
// onto two colliders in the same place (the first added).
TEST_F(PhysicsTest, RaysAlongFacesAndPastRoundEndsMeetWhatTheCollidersThemselvesMeet) {
    GameObject* pill = GameObject::Create("Pill");
    pill->AddComponent<CapsuleCollider>();  // radius 0.5, 2 high, standing at the origin
    Box("Crate", {10, 0.5f, 0});            // from 9.5 to 10.5, 0 to 1 high
    Box("Twin", {10, 0.5f, 0});
    Box("Ground", {0, -5.5f, 0}, {60, 1, 60});
    struct Case {
        const char* what;
        glm::vec3 origin, dir;
        float distance;
        const char* collider;  // null: no hit
    };
    const Case cases[] = {
        {"past the pill's top, through its box", {5, 0.95f, 0.45f}, {-1, 0, 0}, 0, nullptr},
        {"past the pill's top, upwards", {0.45f, -5, 0.45f}, {0, 1, 0}, 0, nullptr},
        {"along the crate's top onto its side", {5, 1, 0}, {1, 0, 0}, 4.5f, "Crate"},
        {"along the crate's top, the zero leaning down", {5, 1, 0}, {1, -0.0f, 0}, 4.5f, "Crate"},
        {"along the crate's bottom onto its side", {15, 0, 0.25f}, {-1, 0, 0}, 4.5f, "Crate"},
        {"along its far side", {10.5f, 0.5f, 8}, {0, 0, -1}, 7.5f, "Crate"},
        {"along its near side, the zero leaning back", {9.5f, 0.5f, -8}, {-0.0f, 0, 1}, 7.5f, "Crate"},
        {"down onto the crate and its twin", {10.2f, 9, 0.1f}, {0, -1, 0}, 8, "Crate"},
        {"slanting onto both", {6, 4.5f, 0.3f}, {1, -1, 0}, std::sqrt(2.0f) * 3.5f, "Crate"},
    };
    for (const Case& c : cases) {
        const Ray ray(c.origin, c.dir);
        RaycastHit hit;
        const bool got = Physics::Raycast(ray, hit);
        if (!c.collider) {
            EXPECT_FALSE(got && hit.collider->name() != "Ground") << c.what << ": " << hit.collider->name() << " at " << hit.distance;
            for (const RaycastHit& h : Physics::RaycastAll(ray))
                EXPECT_NE(h.collider->name(), "Pill") << c.what << ": at " << h.distance;
            RaycastHit own;
            EXPECT_FALSE(pill->GetComponent<Collider>()->Raycast(ray, own, Physics::Infinity)) << c.what;
            continue;
        }
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(hit.collider->name(), c.collider) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.what;
    }
}

// A whole cast walks the broadphase nearer branch first, prunes by the best
// hit so far and tests each body with what is left of the ray: over a crowd
// of every shape (some exactly on top of one another, so that two colliders
// tie), before and after some move, it must give what testing every
// collider in turn with the whole ray gives, to the bit: the collider (the
// first added of two at the same distance), distance, point and normal.
TEST_F(PhysicsTest, AWholeCastMeetsWhatEveryColliderTestedInTurnMeetsToTheBit) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto lumpy = LumpyMesh(rng, 25);
    for (int i = 0; i < 160; ++i) {
        const glm::vec3 pos = glm::round(glm::vec3(u(rng) * 50 - 25, u(rng) * 8, u(rng) * 50 - 25));
        GameObject* go = nullptr;
        switch (i % 5) {
            case 0: go = Box("b" + std::to_string(i), pos, glm::vec3(1 + std::floor(3 * u(rng)))); break;
            case 1: go = MeshObject("m" + std::to_string(i), lumpy, false, pos); break;
            case 2: go = MeshObject("h" + std::to_string(i), lumpy, true, pos); break;
            case 3:
                go = Ball("s" + std::to_string(i), pos, 0.5f + u(rng));
                break;
            default:
                go = GameObject::Create("c" + std::to_string(i));
                go->transform()->SetPosition(pos);
                go->AddComponent<CapsuleCollider>();
                break;
        }
        // Every third one turned; every seventh on another layer.
        if (i % 3 == 0)
            go->transform()->SetRotation(glm::angleAxis(u(rng) * 6.283f, glm::normalize(glm::vec3(u(rng), 1, u(rng)))));
        if (i % 7 == 0) go->SetLayer(3);
        if (i % 4 == 0 && i % 5 != 3 && i % 5 != 4) {
            // A twin in the same place, added later: it ties and loses.
            GameObject* twin = i % 5 == 0 ? Box("t" + std::to_string(i), pos, go->GetComponent<BoxCollider>()->size())
                                          : MeshObject("t" + std::to_string(i), lumpy, i % 5 == 2, pos);
            twin->transform()->SetRotation(go->transform()->rotation());
            twin->SetLayer(go->layer());
        }
    }
    auto bits = [](const glm::vec3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
    };
    int ties = 0, hits = 0;
    auto check = [&](const char* when) {
        for (int r = 0; r < 1500; ++r) {
            const Ray ray = RandomRay(rng, r, 32.0f);
            const float reach = r % 4 == 0 ? 30 * u(rng) : Physics::Infinity;
            const int32_t mask = r % 5 == 0 ? 1 << 3 : Physics::DefaultRaycastLayers;
            RaycastHit best;
            bool any = false;
            int equal = 0;
            for (Collider* c : PhysicsScene::Get().Colliders()) {
                RaycastHit own;
                if (!c || (mask & (1 << c->gameObject()->layer())) == 0 || !c->Raycast(ray, own, reach)) continue;
                if (any && own.distance == best.distance) ++equal;
                if (any && !(own.distance < best.distance)) continue;
                if (any && own.distance < best.distance) equal = 0;
                best = own;
                any = true;
            }
            RaycastHit hit;
            const bool got = Physics::Raycast(ray, hit, reach, mask);
            ASSERT_EQ(got, any) << when << ", ray " << r << (any ? " onto " + best.collider->name() : std::string());
            if (!got) continue;
            ++hits;
            ties += equal > 0 ? 1 : 0;
            ASSERT_EQ(hit.collider, best.collider) << when << ", ray " << r << ": " << hit.collider->name() << " for "
                                                   << best.collider->name();
            ASSERT_EQ(std::bit_cast<uint32_t>(hit.distance), std::bit_cast<uint32_t>(best.distance)) << when << ", ray " << r;
            ASSERT_EQ(bits(hit.point), bits(best.point)) << when << ", ray " << r;
            ASSERT_EQ(bits(hit.normal), bits(best.normal)) << when << ", ray " << r;
        }
    };
    check("placed");
    size_t k = 0;
    for (Collider* c : PhysicsScene::Get().Colliders())
        if (c && k++ % 6 == 0) c->transform()->SetPosition(c->transform()->position() + glm::vec3(3, -1, 2));
    check("some moved");
    Steps(1);
    check("a step later");
    EXPECT_GT(hits, 500);
    EXPECT_GT(ties, 50);
}

// The walks test eight boxes or triangles at once on AVX where the CPU has
// it and as two SSE halves elsewhere: over a station of every kind of
// collider, whole casts and mesh walks give the same hits to the bit either
// way, before and after bodies move.
TEST_F(PhysicsTest, TheSseWalksMeetWhatTheAvxWalksMeetToTheBit) {
    if (!WideTree::CpuHasAvx()) GTEST_SKIP() << "no AVX on this CPU: the SSE walk is the only one";
    struct Restore {
        ~Restore() { WideTree::UseAvx(true); }
    } restore;
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto lumpy = LumpyMesh(rng, 40);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 pos = glm::round(glm::vec3(u(rng) * 60 - 30, u(rng) * 8, u(rng) * 60 - 30));
        GameObject* go = nullptr;
        switch (i % 4) {
            case 0: go = Box("b" + std::to_string(i), pos, glm::vec3(1 + std::floor(3 * u(rng)))); break;
            case 1: go = MeshObject("h" + std::to_string(i), lumpy, true, pos); break;
            case 2:
                go = Ball("s" + std::to_string(i), pos, 0.5f + u(rng));
                break;
            default: go = MeshObject("m" + std::to_string(i), lumpy, false, pos); break;
        }
        go->transform()->SetRotation(glm::angleAxis(u(rng) * 6.283f, glm::normalize(glm::vec3(u(rng), 1, u(rng)))));
    }
    auto bits = [](const glm::vec3& v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
    };
    const auto bake = MeshShapes::Triangles(*lumpy);
    ASSERT_TRUE(bake);
    int hits = 0, meshHits = 0;
    auto check = [&](const char* when) {
        for (int r = 0; r < 2000; ++r) {
            const Ray ray = RandomRay(rng, r, 35.0f);
            const glm::vec3 o = ray.origin, d = ray.direction;
            const float reach = r % 4 == 0 ? 30 * u(rng) : Physics::Infinity;
            RaycastHit wide, halves;
            WideTree::UseAvx(true);
            const bool got = Physics::Raycast(ray, wide, reach);
            WideTree::UseAvx(false);
            ASSERT_EQ(Physics::Raycast(ray, halves, reach), got) << when << ", ray " << r;
            if (got) {
                ++hits;
                ASSERT_EQ(halves.collider, wide.collider) << when << ", ray " << r;
                ASSERT_EQ(std::bit_cast<uint32_t>(halves.distance), std::bit_cast<uint32_t>(wide.distance)) << when << ", ray " << r;
                ASSERT_EQ(bits(halves.point), bits(wide.point)) << when << ", ray " << r;
                ASSERT_EQ(bits(halves.normal), bits(wide.normal)) << when << ", ray " << r;
            }
            // The same ray onto the mesh itself, from near it.
            const glm::vec3 mo = o * 0.1f;
            float t0 = 0, t1 = 0;
            glm::vec3 n0(0.0f), n1(0.0f);
            WideTree::UseAvx(true);
            const bool m0 = MeshShapes::Raycast(*bake, mo, d, 1e30f, t0, n0);
            WideTree::UseAvx(false);
            ASSERT_EQ(MeshShapes::Raycast(*bake, mo, d, 1e30f, t1, n1), m0) << when << ", mesh ray " << r;
            if (!m0) continue;
            ++meshHits;
            ASSERT_EQ(std::bit_cast<uint32_t>(t1), std::bit_cast<uint32_t>(t0)) << when << ", mesh ray " << r;
            ASSERT_EQ(bits(n1), bits(n0)) << when << ", mesh ray " << r;
        }
    };
    check("placed");
    size_t k = 0;
    for (Collider* c : PhysicsScene::Get().Colliders())
        if (c && k++ % 5 == 0) c->transform()->SetPosition(c->transform()->position() + glm::vec3(3, -1, 2));
    check("some moved");
    EXPECT_GT(hits, 700);
    EXPECT_GT(meshHits, 500);
}

// A tree far deeper than the walk's stack on the stack holds (a lopsided
// broadphase: each branch a leaf and the rest): the walk takes a stack of
// its own and meets every leaf the ray crosses once, on either build.
TEST_F(PhysicsTest, AWalkDownATreeDeeperThanItsStackMeetsEveryLeafOnce) {
    // Handles below kLeaves are leaves, leaf i a box from x = i to i + 1;
    // kLeaves + i is the branch over leaves i and on.
    constexpr int kLeaves = 400;
    struct Chain {
        static bool Leaf(int h) { return h < kLeaves; }
        static int Id(int h) { return h; }
        static int Child(int h, int which) {
            const int first = h - kLeaves;
            return which == 0 ? first : (first + 1 == kLeaves - 1 ? kLeaves - 1 : h + 1);
        }
        static void Box(int h, glm::vec3& lo, glm::vec3& hi) {
            const int first = Leaf(h) ? h : h - kLeaves;
            lo = glm::vec3(static_cast<float>(first), 0, 0);
            hi = glm::vec3(static_cast<float>(Leaf(h) ? first + 1 : kLeaves), 1, 1);
        }
    };
    struct Restore {
        ~Restore() { WideTree::UseAvx(true); }
    } restore;
    WideTree tree;
    const int root = kLeaves;
    tree.Build(Chain{}, &root, 1);
    ASSERT_GT(WideTree::StackFor(tree.Depth()), WideTree::kFixedStack);
    // Up the chain the leaves come first; down it each branch waits behind
    // the rest, seven more on the stack a level. From inside leaf 150, the
    // leaves behind are left out.
    const struct {
        float x, dx;
        int first, last;
    } cases[] = {{-5.0f, 1, 0, kLeaves - 1}, {kLeaves + 5.0f, -1, 0, kLeaves - 1}, {150.5f, 1, 150, kLeaves - 1},
                 {150.5f, -1, 0, 150}};
    for (bool avx : {true, false}) {
        WideTree::UseAvx(avx);
        for (const auto& c : cases) {
            std::vector<int> met(kLeaves, 0);
            tree.Walk(glm::vec3(c.x, 0.5f, 0.5f), glm::vec3(c.dx, 0, 0), 1e30f, [&](int32_t id, float reach) {
                ++met[static_cast<size_t>(id)];
                return reach;
            });
            for (int i = 0; i < kLeaves; ++i)
                ASSERT_EQ(met[static_cast<size_t>(i)], i >= c.first && i <= c.last ? 1 : 0)
                    << (avx ? "AVX" : "SSE") << ", from x " << c.x << " by " << c.dx << ", leaf " << i;
        }
    }
}

// The rays' tree over a mesh's triangles leaves nothing out: over random
// rays (many along the axes onto edges and corners, which tie) and meshes
// of every size, the walk finds what a test of every triangle finds, to the
// bit, ties going to the mesh's first triangle.
TEST_F(PhysicsTest, TheMeshTreeFindsWhatEveryTriangleTestedInTurnFinds) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto everyTriangle = [](const MeshBake& bake, const glm::vec3& o, const glm::vec3& d, float tmax, float& t,
                            glm::vec3& normal) {
        int best = -1;
        for (size_t i = 0; i * 3 < bake.rayTriangles.size(); ++i) {
            const glm::vec3 a = bake.rayTriangles[3 * i], e1 = bake.rayTriangles[3 * i + 1],
                            e2 = bake.rayTriangles[3 * i + 2];
            glm::vec3 p = glm::cross(d, e2);
            float det = glm::dot(e1, p);
            if (!(det > 0)) continue;
            glm::vec3 s = o - a;
            float uu = glm::dot(s, p);
            if (uu < -1e-5f * det || uu > (1 + 1e-5f) * det) continue;
            glm::vec3 q = glm::cross(s, e1);
            float w = glm::dot(d, q);
            if (w < -1e-5f * det || uu + w > (1 + 1e-5f) * det) continue;
            float at = glm::dot(e2, q) / det;
            if (!(at > 0) || at > tmax || (best >= 0 && !(at < t))) continue;
            t = at;
            best = static_cast<int>(i);
            normal = glm::cross(e1, e2);
        }
        return best >= 0;
    };
    std::vector<std::shared_ptr<Mesh>> meshes = {CupMesh(), PyramidMesh()};
    for (int count : {1, 3, 9, 40, 150}) {
        std::vector<std::pair<glm::vec3, glm::vec3>> boxes;
        for (int i = 0; i < count; ++i) {
            // On a grid of quarters: faces meet and overlap exactly.
            glm::vec3 at = glm::round(glm::vec3(u(rng), u(rng), u(rng)) * 16.0f) / 4.0f;
            boxes.push_back({at, at + glm::round(glm::vec3(1 + 4 * u(rng), 1 + 4 * u(rng), 1 + 4 * u(rng))) / 4.0f});
        }
        meshes.push_back(testing_meshes::BoxesMesh(boxes));
    }
    {
        // A strip of triangles each a third further out than the one before
        // (cuts by area peel one off at a time), and corners that are not
        // numbers (Bullet's hull of them looped for ever): the bake stays
        // shallow, the hull leaves them out, and the rest are still met.
        auto strip = std::make_shared<Mesh>("strip");
        std::vector<int32_t> tris;
        float x = 0.01f;
        for (int i = 0; i < 300; ++i, x *= 1.3f) {
            const auto at = static_cast<int32_t>(strip->vertices.size());
            strip->vertices.insert(strip->vertices.end(), {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}});
            tris.insert(tris.end(), {at, at + 1, at + 2, at, at + 2, at + 1});
        }
        const auto at = static_cast<int32_t>(strip->vertices.size());
        strip->vertices.insert(strip->vertices.end(), {{NAN, 0, 0}, {1, NAN, 1}, {0, 1, INFINITY}});
        tris.insert(tris.end(), {at, at + 1, at + 2, 0, at + 1, 2, at + 2, 3, 4});
        strip->SetTriangles(tris);
        meshes.push_back(strip);
    }
    Log::ClearLines();
    ASSERT_TRUE(MeshShapes::Hull(*meshes.back()));
    EXPECT_TRUE(Log::Contains("mesh \"strip\" has 3 corners that are not finite numbers")) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    auto bits = [](const glm::vec3& v) { return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)}; };
    int hits = 0;
    for (size_t m = 0; m < meshes.size(); ++m) {
        for (bool hull : {false, true}) {
            const auto bake = hull ? MeshShapes::Hull(*meshes[m]) : MeshShapes::Triangles(*meshes[m]);
            ASSERT_TRUE(bake);
            for (int r = 0; r < 3000; ++r) {
                glm::vec3 o(u(rng) * 8 - 2, u(rng) * 8 - 2, u(rng) * 8 - 2), d;
                if (r % 2 == 0) {
                    d = glm::vec3(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f);
                } else {
                    o = glm::round(o * 4.0f) / 4.0f;
                    d = glm::vec3(0.0f);
                    d[r / 2 % 3] = r % 4 == 1 ? 1.0f : -1.0f;
                }
                const float tmax = r % 5 == 0 ? 1 + 4 * u(rng) : 1e30f;
                float t0 = 0, t1 = 0;
                glm::vec3 n0(0.0f), n1(0.0f);
                const bool h0 = everyTriangle(*bake, o, d, tmax, t0, n0);
                const bool h1 = MeshShapes::Raycast(*bake, o, d, tmax, t1, n1);
                ASSERT_EQ(h1, h0) << "mesh " << m << (hull ? " hull" : "") << ", ray " << r;
                if (!h0) continue;
                ++hits;
                ASSERT_EQ(std::bit_cast<uint32_t>(t1), std::bit_cast<uint32_t>(t0)) << "mesh " << m << ", ray " << r;
                ASSERT_EQ(bits(n1), bits(n0)) << "mesh " << m << (hull ? " hull" : "") << ", ray " << r;
            }
        }
    }
    EXPECT_GT(hits, 2000);
}

TEST_F(PhysicsTest, ContactsAndOverlapsMeetTheMeshNotItsBox) {
    GameObject* cup = MeshObject("Cup", CupMesh(), false);
    GameObject* hull = MeshObject("Hull", CupMesh(), true, {10, 0, 0});
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->name());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 0}, 0.5f)), Names{});
    EXPECT_EQ(names(Physics::OverlapSphere({10, 1, 0}, 0.5f)), Names{"Hull"});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.6f, 0}, 0.5f)), Names{"Cup"});
    glm::vec3 onFloor = cup->GetComponent<Collider>()->ClosestPoint({0, 0.5f, 0});
    EXPECT_NEAR(glm::distance(onFloor, glm::vec3(0, 0.2f, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(hull->GetComponent<Collider>()->ClosestPoint({10, 0.5f, 0}), glm::vec3(10, 0.5f, 0));

    auto* cupRec = cup->AddComponent<Recorder>();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    ball->AddComponent<Rigidbody>();
    auto* ballRec = ball->AddComponent<Recorder>();
    for (float y : {3.0f, 1.0f, 0.45f}) {
        ball->transform()->SetPosition({0, y, 0});
        Steps(1);
    }
    EXPECT_EQ(cupRec->events, (std::vector<std::string>{"hit Ball"}));
    EXPECT_EQ(ballRec->events, (std::vector<std::string>{"hit Cup"}));
    EXPECT_NEAR(glm::distance(ballRec->lastNormal, glm::vec3(0, 1, 0)), 0.0f, 1e-3f);

    // Through the hull as a trigger: one enter while inside, one exit.
    hull->GetComponent<Collider>()->SetIsTrigger(true);
    auto* hullRec = hull->AddComponent<Recorder>();
    for (float x : {7.0f, 9.0f, 10.0f, 11.0f, 13.0f}) {
        ball->transform()->SetPosition({x, 1, 0});
        Steps(1);
    }
    EXPECT_EQ(hullRec->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

TEST_F(PhysicsTest, AMeshColliderComesFromPrefabData) {
    MeshAssets::AddMesh("Meshes/cup", CupMesh());
    auto prefab = Prefab::Parse(R"({"root": {"name": "Yard", "children": [
        {"name": "Open", "components": [{"class": "MeshCollider", "fields": {"mesh": "Meshes/cup"}}]},
        {"name": "Solid", "position": [0, 0, 10],
         "components": [{"class": "MeshCollider", "fields": {"mesh": "Meshes/cup", "convex": true}}]}]}})",
                                "yard.json");
    ASSERT_TRUE(prefab);
    ASSERT_TRUE(Instantiate(*prefab));
    // Along the open cup's hollow onto the solid one's hull.
    ExpectRays({{"along the hollow", {0, 1, -5}, {0, 0, 1}, true, 14.0f, {0, 0, -1}, "Solid"}});
    MeshAssets::Clear();
}

TEST_F(PhysicsTest, LayerNamesComeFromData) {
    auto errors = LayerMask::SetLayerNames(Json::parse(R"({"8": "Obstacle", "12": "MapBorder", "40": "X", "9": 3})"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"40\""), std::string::npos);
    EXPECT_NE(errors[1].find("\"9\""), std::string::npos);
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 8);
    EXPECT_EQ(LayerMask::LayerToName(12), "MapBorder");
    EXPECT_EQ(LayerMask::GetMask({"Obstacle", "Ignore Raycast", "Nope"}), 260);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), -1);
}

TEST_F(PhysicsTest, CollidersComeFromPrefabData) {
    auto prefab = Prefab::Parse(R"({"root": {"name": "Gate", "layer": 11, "children": [
        {"name": "Post", "position": [0, 0, 5],
         "components": [{"class": "CapsuleCollider", "fields": {"radius": 1, "height": 6, "direction": 1}},
                        {"class": "BoxCollider", "fields": {"enabled": false}}]}]}})", "gate.json");
    ASSERT_TRUE(prefab);
    GameObject* gate = Instantiate(*prefab);
    ASSERT_TRUE(gate);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 2, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(dynamic_cast<CapsuleCollider*>(hit.collider));
    auto* box = hit.gameObject()->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->enabled());
}

}  // namespace

// Two spheres' contact is measured without Bullet's algorithm and manifold:
// it must give Bullet's answer to the bit, touching or not, deep, grazing,
// or with the centres on top of each other.
TEST(CollisionWorldTest, SpherePairsMeetAsBulletMeetsThem) {
    CollisionWorld world;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-3.0f, 3.0f), size(0.01f, 2.5f);
    ColliderBody a(nullptr), b(nullptr);
    int touching = 0;
    for (int i = 0; i < 4000; ++i) {
        glm::vec3 ca(coord(rng), coord(rng), coord(rng)), cb(coord(rng), coord(rng), coord(rng));
        float ra = size(rng), rb = size(rng);
        if (i % 8 == 0) cb = ca;  // one inside the other, centre on centre
        if (i % 8 == 1) cb = ca + glm::normalize(cb - ca) * (ra + rb);  // grazing
        a.SetPrimitive(WorldShape::Sphere(ca, ra));
        b.SetPrimitive(WorldShape::Sphere(cb, rb));
        glm::vec3 p1(0.0f), n1(0.0f), p2(0.0f), n2(0.0f);
        const bool ours = world.Contact(a, b, p1, n1);
        const bool theirs = world.BulletContact(a, b, p2, n2);
        ASSERT_EQ(ours, theirs) << i;
        ASSERT_EQ(world.Touch(a, b), theirs) << i;
        if (!ours) continue;
        ++touching;
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(std::bit_cast<uint32_t>(p1[k]), std::bit_cast<uint32_t>(p2[k])) << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(n1[k]), std::bit_cast<uint32_t>(n2[k])) << i;
        }
    }
    EXPECT_GT(touching, 1000);
}

// Switched-off bodies leave the broadphase at the next step and come back
// when they count again: they meet what they met before, queries see them
// at once, the pairs of the others are kept, and a layer set while they
// were away counts.
TEST_F(PhysicsTest, BodiesSwitchedOffAndOnAgainMeetWhatTheyMetBefore) {
    GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(10.0f), 14);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* rec = zone->AddComponent<Recorder>();
    std::vector<GameObject*> shots;
    for (int i = 0; i < 8; ++i) {
        GameObject* s = Box("S" + std::to_string(i), {-4.0f + static_cast<float>(i), 0, 0}, glm::vec3(0.5f), 13);
        s->AddComponent<Rigidbody>()->isKinematic = true;
        shots.push_back(s);
    }
    Steps(1);
    ASSERT_EQ(rec->events.size(), 8u);
    rec->events.clear();
    // Half of them off in one step, two ways: the others stay without a new enter.
    shots[1]->SetActive(false);
    shots[3]->GetComponent<Collider>()->SetEnabled(false);
    shots[5]->SetActive(false);
    shots[7]->GetComponent<Collider>()->SetEnabled(false);
    Steps(2);
    std::sort(rec->events.begin(), rec->events.end());  // exits come in no set order
    EXPECT_EQ(rec->events, (std::vector<std::string>{"exit S1", "exit S3", "exit S5", "exit S7"}));
    EXPECT_EQ(PhysicsScene::Get().PairCount(), 4u);
    rec->events.clear();
    // Seen by a query at once, before any step.
    const glm::vec3 above(-3.0f, 5.0f, 0.0f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(above, {0, -1, 0}, hit, 10.0f, 1 << 13));
    shots[1]->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, 10.0f, 1 << 13));
    EXPECT_EQ(hit.collider->name(), "S1");
    // Back where they were, and moved while away.
    shots[3]->GetComponent<Collider>()->SetEnabled(true);
    shots[7]->transform()->SetPosition({2.0f, 1.0f, 0.0f});
    shots[7]->GetComponent<Collider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter S1", "enter S3", "enter S7"}));
    rec->events.clear();
    // A layer the matrix keeps from the zone, set while away, counts on return.
    Physics::IgnoreLayerCollision(0, 14);
    shots[5]->SetLayer(0);
    shots[5]->SetActive(true);
    Steps(1);
    EXPECT_TRUE(rec->events.empty());
    shots[5]->SetLayer(13);
    Steps(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter S5"}));
    // Off and on again between two steps: nothing happened.
    rec->events.clear();
    shots[0]->SetActive(false);
    shots[0]->SetActive(true);
    Steps(1);
    EXPECT_TRUE(rec->events.empty());
    EXPECT_EQ(PhysicsScene::Get().PairCount(), 8u);
    // Destroyed while away: nothing left behind.
    shots[2]->SetActive(false);
    Steps(1);
    Object::DestroyImmediate(shots[2]);
    Steps(1);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"exit S2"}));
    EXPECT_EQ(PhysicsScene::Get().PairCount(), 7u);
}

// The step's pairs are every two bodies in the world whose boxes meet (as
// Bounds::Intersects has it), one of them moving, their layers meeting,
// however the bodies moved, came, went, changed shape, started or stopped
// moving between steps: the sweep keeps its order from step to step.
TEST(CollisionWorldTest, PairsAreTheBoxesThatMeetWhateverMovedCameOrWent) {
    Physics::ResetLayerCollisions();
    Physics::IgnoreLayerCollision(1, 2);
    CollisionWorld world;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f), size(0.1f, 3.0f), unit(0.0f, 1.0f);
    constexpr int kBodies = 150;
    std::vector<std::unique_ptr<ColliderBody>> bodies;
    std::vector<bool> away(kBodies, false);
    auto reshape = [&](ColliderBody& b, int i) {
        const glm::vec3 c(coord(rng), coord(rng) * 0.1f, coord(rng));
        // Some on a grid, so that boxes touch exactly; a few big ones; one NaN.
        const glm::vec3 at = i % 5 == 0 ? glm::round(c) : c;
        const float s = i % 37 == 0 ? 15.0f : i % 5 == 0 ? 0.5f : size(rng);
        if (i == 7 && unit(rng) < 0.5f) b.SetPrimitive(WorldShape::Sphere(glm::vec3(NAN, 0, 0), 1.0f));
        else if (unit(rng) < 0.5f) b.SetPrimitive(WorldShape::Sphere(at, s));
        else b.SetPrimitive(WorldShape::Box(at, glm::mat3(1.0f), glm::vec3(s, s * 0.5f, s)));
    };
    for (int i = 0; i < kBodies; ++i) {
        bodies.push_back(std::make_unique<ColliderBody>(nullptr));
        reshape(*bodies.back(), i);
        world.SetMoving(*bodies.back(), i % 3 == 0);
        world.SetLayer(*bodies.back(), i % 4);
        world.Place(*bodies.back());
    }
    std::vector<std::pair<ColliderBody*, ColliderBody*>> got;
    int met = 0;
    for (int step = 0; step < 60; ++step) {
        for (int i = 0; i < kBodies; ++i) {
            ColliderBody& b = *bodies[static_cast<size_t>(i)];
            const float r = unit(rng);
            // Step 30 moves them all far: the order is made again.
            if (step == 30 || r < 0.3f) {
                const glm::vec3 c = b.shape.aabb.center + glm::vec3(coord(rng), 0, coord(rng)) * (step == 30 ? 3.0f : 0.2f);
                if (b.shape.kind == WorldShape::Kind::Sphere) b.SetPrimitive(WorldShape::Sphere(c, b.shape.radius));
                else if (b.shape.kind == WorldShape::Kind::Box) b.SetPrimitive(WorldShape::Box(c, glm::mat3(1.0f), b.shape.half));
                world.Place(b);
            } else if (r < 0.35f) {
                reshape(b, i);
                world.Place(b);
            } else if (r < 0.4f) {
                world.SetMoving(b, !b.moving);
            } else if (r < 0.43f) {
                world.SetLayer(b, (b.layer + 1) % 4);
            } else if (r < 0.47f) {
                if (away[static_cast<size_t>(i)]) {
                    world.Unpark(b);
                    world.Place(b);
                } else {
                    world.Park({&b});
                }
                away[static_cast<size_t>(i)] = !away[static_cast<size_t>(i)];
            } else if (r < 0.49f && !away[static_cast<size_t>(i)]) {
                world.Remove(b);
                world.Place(b);
            }
        }
        got.clear();
        world.Pairs(got);
        std::set<std::pair<ColliderBody*, ColliderBody*>> ours, want;
        for (auto [a, b] : got) {
            ASSERT_TRUE(ours.insert(std::minmax(a, b)).second) << "a pair twice at step " << step;
        }
        for (int i = 0; i < kBodies; ++i) {
            for (int j = i + 1; j < kBodies; ++j) {
                ColliderBody* a = bodies[static_cast<size_t>(i)].get();
                ColliderBody* b = bodies[static_cast<size_t>(j)].get();
                if (!a->inWorld || !b->inWorld || !(a->moving || b->moving)) continue;
                if (!Physics::LayersMeet(a->layer, b->layer) || !a->shape.aabb.Intersects(b->shape.aabb)) continue;
                want.insert(std::minmax(a, b));
            }
        }
        ASSERT_EQ(ours, want) << "step " << step;
        met += static_cast<int>(want.size());
    }
    EXPECT_GT(met, 3000);
    Physics::ResetLayerCollisions();
}

// Bullet's broadphase hears of moves only before a query: one after steps
// that moved, parked, brought back and reshaped bodies finds each as it is.
TEST_F(PhysicsTest, QueriesAfterStepsWithoutQueriesMeetTheBodiesAsTheyAre) {
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("B" + std::to_string(i));
        go->transform()->SetPosition({static_cast<float>(i) * 3.0f, 0, 0});
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        balls.push_back(go);
    }
    auto near = [](glm::vec3 at) {
        std::vector<std::string> names;
        for (Collider* c : Physics::OverlapSphere(at, 0.25f)) names.push_back(c->gameObject()->name());
        return names;
    };
    EXPECT_EQ(near({6, 0, 0}), (std::vector<std::string>{"B2"}));
    for (int step = 1; step <= 5; ++step) {
        for (size_t i = 0; i < balls.size(); ++i)
            balls[i]->transform()->SetPosition({static_cast<float>(i) * 3.0f, 0, static_cast<float>(step) * 2.0f});
        if (step == 2) balls[4]->SetActive(false);
        if (step == 3) balls[5]->SetActive(false);
        if (step == 4) balls[5]->SetActive(true);
        if (step == 4) balls[6]->GetComponent<SphereCollider>()->SetRadius(2.0f);
        Steps(1);
    }
    EXPECT_EQ(near({6, 0, 0}), std::vector<std::string>{}) << "where B2 was";
    EXPECT_EQ(near({6, 0, 10}), (std::vector<std::string>{"B2"}));
    EXPECT_EQ(near({12, 0, 10}), std::vector<std::string>{}) << "switched off";
    EXPECT_EQ(near({15, 0, 10}), (std::vector<std::string>{"B5"})) << "switched off and on again";
    EXPECT_EQ(near({18, 0, 11.6f}), (std::vector<std::string>{"B6"})) << "grown";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(9, 5, 10), glm::vec3(0, -1, 0), hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "B3");
    EXPECT_FALSE(Physics::Raycast(glm::vec3(9, 5, 0), glm::vec3(0, -1, 0), hit, 10.0f)) << "where B3 was";
}

namespace {
// Handlers with some of the hooks each: each hook reaches exactly the
// components that have it, their own or from a class above them.
std::vector<std::string>* hookLog = nullptr;
class EnterHook : public Behaviour, public ITriggerHandler, public ICollisionHandler {
public:
    void OnTriggerEnter(Collider*) override { hookLog->push_back("EnterHook enter"); }
    void OnCollisionExit(const Collision&) override { hookLog->push_back("EnterHook unhit"); }
};
class StayHook : public Behaviour, public ITriggerHandler, public ICollisionHandler {
public:
    void OnTriggerStay(Collider*) override { hookLog->push_back("StayHook stay"); }
    void OnCollisionEnter(const Collision&) override { hookLog->push_back("StayHook hit"); }
};
class ExitHook : public EnterHook {
public:
    void OnTriggerExit(Collider*) override { hookLog->push_back("ExitHook exit"); }
    void OnCollisionStay(const Collision&) override { hookLog->push_back("ExitHook stays"); }
};
class NoHook : public Behaviour, public ITriggerHandler, public ICollisionHandler {};
ENGINE_REGISTER_CLASS(EnterHook);
ENGINE_REGISTER_CLASS(StayHook);
ENGINE_REGISTER_CLASS(ExitHook);
ENGINE_REGISTER_CLASS(NoHook);
}  // namespace

TEST_F(PhysicsTest, EachHookReachesTheComponentsThatHaveIt) {
    std::vector<std::string> log;
    hookLog = &log;
    for (bool trigger : {true, false}) {
        log.clear();
        GameObject* zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f));
        zone->GetComponent<Collider>()->SetIsTrigger(trigger);
        zone->AddComponent<NoHook>();
        zone->AddComponent<StayHook>();
        zone->AddComponent<ExitHook>();
        zone->AddComponent<EnterHook>();
        GameObject* ship = GameObject::Create("Ship");
        ship->AddComponent<SphereCollider>()->SetRadius(0.5f);
        ship->AddComponent<Rigidbody>()->isKinematic = true;
        ship->AddComponent<NoHook>();
        for (float x : {-4.0f, 0.0f, 0.5f, 4.0f}) {
            ship->transform()->SetPosition({x, 0, 0});
            Steps(1);
        }
        const std::vector<std::string> want =
            trigger ? std::vector<std::string>{"EnterHook enter", "EnterHook enter", "StayHook stay", "ExitHook exit"}
                    : std::vector<std::string>{"StayHook hit", "ExitHook stays", "EnterHook unhit", "EnterHook unhit"};
        EXPECT_EQ(log, want) << (trigger ? "trigger" : "solid");
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(ship);
    }
    hookLog = nullptr;
}
