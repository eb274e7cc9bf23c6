#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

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

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::queriesHitTriggers = true;
    }
    void TearDown() override { World::Get().Reset(); }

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
