/*
 * Checks that sibling order and sibling indices stay right while children and scene roots are
 * destroyed, moved and added, both at once and at the frame's end. Each object made by the fixture
 * carries a Doomed component, which writes the object's name into gDestroyed, so a test can read
 * the order of destruction. Names joins a list's names into one string, which makes an order such
 * as "ace" easy to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> gDestroyed;

class Doomed : public Behaviour {
public:
    // The object's name must still be readable in this hook, as the tests tell the objects apart
    // by it.
    void OnDestroy() override { gDestroyed.push_back(name()); }
};
ENGINE_REGISTER_CLASS(Doomed);

struct HierarchyFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        gDestroyed.clear();
    }
    void TearDown() override { World::Get().Reset(); }
    static GameObject* Make(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Doomed>();
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    }
    static std::string Names(const std::vector<Transform*>& list) {
        std::string s;
        for (auto* t : list) s += t->gameObject()->name();
        return s;
    }
    static std::string Names(const std::vector<GameObject*>& list) {
        std::string s;
        for (auto* g : list) s += g->name();
        return s;
    }
};

// Removals in the middle, at the end and a move, all before the frame ends.
TEST_F(HierarchyFixture, ChildIndicesStayRightAfterRemovalsInOneFrame) {
    GameObject* parent = Make("P");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) kids.push_back(Make(n, parent->transform()));
    Transform* p = parent->transform();
    // Takes out b, d and f, leaving a, c and e, whose indices must close up to 0, 1 and 2.
    Object::DestroyImmediate(kids[1]);
    Object::DestroyImmediate(kids[3]);
    Object::DestroyImmediate(kids[5]);
    struct Case {
        GameObject* child;
        int32_t index;
    };
    for (const Case& c : {Case{kids[0], 0}, Case{kids[2], 1}, Case{kids[4], 2}})
        EXPECT_EQ(c.child->transform()->GetSiblingIndex(), c.index) << c.child->name();
    EXPECT_EQ(p->childCount(), 3);
    EXPECT_EQ(p->GetChild(1), kids[2]->transform());
    EXPECT_EQ(Names(p->Children()), "ace");

    Object::DestroyImmediate(kids[0]);
    kids[4]->transform()->SetAsFirstSibling();
    GameObject* g = Make("g", p);
    EXPECT_EQ(Names(p->Children()), "ecg");
    EXPECT_EQ(g->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 1);
    // Index 5 lies beyond the three children, so the child ends up last, at index 2.
    kids[4]->transform()->SetSiblingIndex(5);
    EXPECT_EQ(Names(p->Children()), "cge");
    EXPECT_EQ(kids[4]->transform()->GetSiblingIndex(), 2);
    // A whole frame must not change the order again.
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(Names(p->Children()), "cge");
}

// Roots destroyed oldest first at the frame's end go in the order asked, and
// the survivors keep their order and indices; a child moved out becomes the last root.
TEST_F(HierarchyFixture, RootsDestroyedOldestFirstKeepOrderAndIndices) {
    std::vector<GameObject*> roots;
    for (const char* n : {"r0", "r1", "r2", "r3", "r4"}) roots.push_back(Make(n));
    GameObject* kid = Make("k", roots[4]->transform());
    // Fetched now because roots[0] is destroyed below.
    Scene* scene = roots[0]->scene();
    // Destroy only marks them; the hooks run at the end of the Step, in the order of these calls
    // and not in sibling order.
    for (int i : {0, 2, 1}) Object::Destroy(roots[static_cast<size_t>(i)]);
    World::Get().Step(1.0f / 60);
    EXPECT_EQ((std::vector<std::string>{"r0", "r2", "r1"}), gDestroyed);
    EXPECT_EQ(Names(scene->GetRootGameObjects()), "r3r4");
    EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 1);

    Object::DestroyImmediate(roots[3]);
    // Without a parent the child becomes a root of the scene, behind r4, which has moved up to
    // index 0.
    kid->transform()->SetParent(nullptr);
    EXPECT_EQ(Names(scene->Roots()), "r4k");
    EXPECT_EQ(kid->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(roots[4]->transform()->childCount(), 0);
}

}  // namespace
