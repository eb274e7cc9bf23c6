#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> gHeard;

class Marker : public Behaviour {};
ENGINE_REGISTER_CLASS(Marker);
class SubMarker : public Marker {};
ENGINE_REGISTER_CLASS(SubMarker);

// Hears "Hit"; the first one destroys the other listeners on its object.
class Listener : public Behaviour {
public:
    bool destroyOthers = false;
    void Hit() {
        gHeard.push_back(name());
        if (!destroyOthers) return;
        for (auto* other : GetComponents<Listener>())
            if (other != this) Object::DestroyImmediate(other);
    }
};
ENGINE_REGISTER(Listener) { r.Method("Hit", &Listener::Hit); }

// Hears "Level" with an int and "Say" with a text.
class LevelListener : public Behaviour {
public:
    void Level(int32_t level) { gHeard.push_back("level " + std::to_string(level)); }
    void Say(const std::string& text) { gHeard.push_back("say " + text); }
};
ENGINE_REGISTER(LevelListener) {
    r.Method("Level", &LevelListener::Level);
    r.Method("Say", &LevelListener::Say);
}

struct LookupFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        gHeard.clear();
    }
    void TearDown() override { World::Get().Reset(); }
};

// Tag and class lookups answer with the first live, active object in world
// order, however tags were given and components added or removed.
TEST_F(LookupFixture, FirstMatchInWorldOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    c->SetTag("Ship");
    b->SetTag("Ship");
    a->AddComponent<SubMarker>();
    b->AddComponent<Marker>();
    EXPECT_EQ(GameObject::FindWithTag("Ship"), b);
    a->SetTag("Ship");
    EXPECT_EQ(GameObject::FindWithTag("Ship"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ship"), (std::vector<GameObject*>{a, b, c}));
    EXPECT_EQ(World::Get().FindObjectOfType<Marker>(), a->GetComponent<Marker>());  // a derived class counts
    a->SetActive(false);
    b->SetTag("Untagged");
    EXPECT_EQ(GameObject::FindWithTag("Ship"), c);
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), b);
    EXPECT_EQ(World::Get().FindObjectOfType<Marker>(), b->GetComponent<Marker>());
    EXPECT_EQ(World::Get().FindObjectOfType<Marker>(true), a->GetComponent<Marker>());
    b->GetComponent<Marker>()->SetEnabled(false);
    EXPECT_EQ(World::Get().FindObjectOfType<Marker>(), nullptr);
    a->SetActive(true);
    Object::DestroyImmediate(a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ship"), (std::vector<GameObject*>{c}));
    EXPECT_EQ(World::Get().FindObjectsOfType<Marker>(true), (std::vector<Marker*>{b->GetComponent<Marker>()}));
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(World::Get().FindObjectOfType<SubMarker>(), nullptr);
}

// Depth first, the object itself first; inactive parts only when asked.
TEST_F(LookupFixture, ComponentInChildrenIsTheFirstDepthFirst) {
    GameObject* root = GameObject::Create("Root");
    GameObject* left = GameObject::Create("Left");
    left->transform()->SetParent(root->transform());
    GameObject* deep = GameObject::Create("Deep");
    deep->transform()->SetParent(left->transform());
    GameObject* right = GameObject::Create("Right");
    right->transform()->SetParent(root->transform());
    auto* inDeep = deep->AddComponent<Marker>();
    auto* inRight = right->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inDeep);
    left->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), inRight);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), inDeep);
    auto* onRoot = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onRoot);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{onRoot, inDeep, inRight}));
}

// A message reaches each receiver once; receivers destroyed by an earlier one are skipped.
TEST_F(LookupFixture, SendMessageSkipsReceiversDestroyedOnTheWay) {
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<Listener>()->destroyOthers = true;
    go->AddComponent<Listener>();
    go->AddComponent<Marker>();
    go->SendMessage("Hit");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"Target"}));
    go->SendMessage("Hit");
    go->SendMessage("NoSuchMethod");
    EXPECT_EQ(gHeard.size(), 2u);
    EXPECT_TRUE(ClassRegistry::Get().HasMethod(go->GetComponent<Listener>(), "Hit"));
    EXPECT_FALSE(ClassRegistry::Get().HasMethod(go->GetComponent<Marker>(), "Hit"));
}

// An int argument reaches an int receiver as the number and a text one as its digits.
TEST_F(LookupFixture, SendMessageCarriesAnInt) {
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<LevelListener>();
    go->SendMessage("Level", 7);
    go->SendMessage("Level", -1);
    go->AddComponent<Marker>()->SendMessage("Say", 12);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"level 7", "level -1", "say 12"}));
}

}  // namespace
