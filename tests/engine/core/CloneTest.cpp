/*
 * Checks that copying an object tree yields a whole, independent tree whose hooks run in a fixed
 * order. Test components carry references, coded values or hand-written data through VisitFields,
 * and HookLog writes its hooks to gHooks, the list the order checks read. Each test builds an
 * original, copies it with Instantiate, Clone or ObjectPool, then looks at the copy and, in
 * places, at the original. Building the original may log hooks too, so the hook tests clear gHooks
 * before the step they measure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A plain record, not a component: its reference is reached only through the nested VisitFields
// call, so it shows that remapping goes below the top level.
struct Aim {
    Ref<GameObject> at;
    float weight = 1;
    void VisitFields(Visitor& v) {
        v("at", at);
        v("weight", weight);
    }
};

// References of every shape, inside and outside the copied tree.
class Wiring : public Behaviour {
public:
    Ref<GameObject> inner;
    Ref<Transform> outer;
    Ref<Wiring> peer;
    std::vector<Ref<GameObject>> list;
    Aim aim;
    int32_t level = 0;
    // Left out of VisitFields, so it tells of the object's own Awake: true only if inner was
    // already set when that ran.
    bool awokeWired = false;
    void Awake() override { awokeWired = static_cast<bool>(inner); }
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        v("inner", inner);
        v("outer", outer);
        v("peer", peer);
        v("list", list);
        v("aim", aim);
        v("level", level);
    }
};
ENGINE_REGISTER_CLASS(Wiring);

// Stores a value through a local and asks the data which fields it holds.
class Coded : public Behaviour {
public:
    int32_t value = 0;
    // Set only on the reading path, so a true in a copy means its value arrived through data
    // holding code.
    bool readCode = false;
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        // The value travels as text with a one-letter prefix: 42 is written as "n42", and on
        // reading substr(1) gives "42" back.
        std::string code = v.Writing() ? "n" + std::to_string(value) : std::string();
        // Without this guard, data that lacks the field would send text with no prefix or digits
        // into substr and stoi, which throw.
        const bool has = v.Reading() && v.Data().is_object() && v.Data().contains("code");
        v("code", code);
        if (has) {
            value = std::stoi(code.substr(1));
            readCode = true;
        }
    }
};
ENGINE_REGISTER_CLASS(Coded);

// Writes its data by hand, so it can only be copied through data.
class HandWritten : public Behaviour {
public:
    Ref<GameObject> target;
    int32_t n = 0;
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        // The reference still goes through the visitor, which lets a copy point it at its own
        // objects; only n is put into the data directly.
        v("target", target);
        if (v.Writing()) v.Data()["n"] = n;
        else if (v.Data().is_object() && v.Data().contains("n")) n = v.Data()["n"].get<int32_t>();
    }
};
ENGINE_REGISTER_CLASS(HandWritten);

std::vector<std::string> gHooks;

// Writes its hooks down; can take an object of the same copy away in Awake.
class HookLog : public Behaviour {
public:
    // Filled in after AddComponent, so hooks that run while the component is added are logged
    // without it; a copy gets it with its fields, before Awake.
    std::string label;
    Ref<GameObject> removeOnAwake;
    void Awake() override {
        gHooks.push_back(label + ".Awake");
        // In a copy the reference names the copy's own object, so the original is spared; get()
        // gives null when there is nothing to remove.
        if (GameObject* go = removeOnAwake.get()) Object::DestroyImmediate(go);
    }
    void OnEnable() override { gHooks.push_back(label + ".OnEnable"); }
    void OnDisable() override { gHooks.push_back(label + ".OnDisable"); }
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        v("label", label);
        v("removeOnAwake", removeOnAwake);
    }
};
ENGINE_REGISTER_CLASS(HookLog);

struct CloneFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        gHooks.clear();
    }
    void TearDown() override { World::Get().Reset(); }
    static HookLog* Logged(GameObject* go, const std::string& label) {
        auto* h = go->AddComponent<HookLog>();
        h->label = label;
        return h;
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

// A template: Root (two logs) / Off (a disabled log) / Asleep (inactive, a log)
// / Inner (a log under the inactive object).
GameObject* MakeHookTemplate() {
    GameObject* root = GameObject::Create("Root");
    CloneFixture::Logged(root, "root1");
    CloneFixture::Logged(root, "root2");
    GameObject* off = CloneFixture::Child(root, "Off");
    CloneFixture::Logged(off, "off")->SetEnabled(false);
    GameObject* asleep = CloneFixture::Child(root, "Asleep");
    CloneFixture::Logged(asleep, "asleep");
    GameObject* inner = CloneFixture::Child(asleep, "Inner");
    CloneFixture::Logged(inner, "inner");
    // Switched off last, with its components and child in place, so the branch is built while
    // active, yet its copy starts asleep.
    asleep->SetActive(false);
    return root;
}

TEST_F(CloneFixture, HooksOfACopyRunOnceItIsWholeInTheOrderOfItsComponents) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* tpl = MakeHookTemplate();
    gHooks.clear();
    GameObject* copy = Instantiate(tpl, holder->transform());
    ASSERT_TRUE(copy);
    // The disabled log wakes but is not enabled; the inactive branch sleeps.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable",
                                                "off.Awake"}));
    GameObject* off = copy->transform()->Find("Off")->gameObject();
    GameObject* asleep = copy->transform()->Find("Asleep")->gameObject();
    EXPECT_FALSE(off->GetComponent<HookLog>()->enabled());
    EXPECT_FALSE(asleep->activeSelf());
    EXPECT_FALSE(asleep->activeInHierarchy());
    EXPECT_FALSE(asleep->transform()->Find("Inner")->gameObject()->activeInHierarchy());

    // Waking the branch goes top-down; switching the copy off goes bottom-up,
    // past the disabled log; an inactive child stays off when its parent comes back.
    gHooks.clear();
    // The copied branch has not woken yet, so Awake and OnEnable come together, object by object.
    asleep->SetActive(true);
    copy->SetActive(false);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"asleep.Awake", "asleep.OnEnable", "inner.Awake", "inner.OnEnable",
                                                "inner.OnDisable", "asleep.OnDisable", "root1.OnDisable",
                                                "root2.OnDisable"}));
    gHooks.clear();
    asleep->SetActive(false);
    // No Awake this time: it runs once in a component's life, while OnEnable runs at each return.
    copy->SetActive(true);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"root1.OnEnable", "root2.OnEnable"}));
    EXPECT_FALSE(asleep->activeInHierarchy());
}

TEST_F(CloneFixture, ACopyUnderAnInactiveParentWaitsForItsParent) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* tpl = MakeHookTemplate();
    gHooks.clear();
    GameObject* copy = Instantiate(tpl, holder->transform());
    // The copy is switched on itself, but its holder is not, so not even Awake may run yet; the
    // holder's switch later gives the same order as copying under an active parent.
    EXPECT_TRUE(gHooks.empty());
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_EQ(copy->scene(), holder->scene());
    EXPECT_EQ(copy->transform()->GetSiblingIndex(), 0);
    holder->SetActive(true);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable",
                                                "off.Awake"}));
}

TEST_F(CloneFixture, AnObjectTakenAwayByAnEarlierHookOfTheCopyNeverWakes) {
    GameObject* tpl = GameObject::Create("Root");
    GameObject* victim = Child(tpl, "Victim");
    Logged(victim, "victim");
    GameObject* after = Child(tpl, "After");
    Logged(after, "after");
    // The root's log wakes first in the copy and takes the copy's victim away.
    HookLog* killer = Logged(tpl, "killer");
    // Set after the template's own Awake has had its chance, so the template keeps its victim and
    // only a copy acts on it.
    killer->removeOnAwake = victim;
    gHooks.clear();
    GameObject* copy = Instantiate(tpl);
    ASSERT_TRUE(copy);
    // Removal inside Awake does not break off the walk: killer still gets OnEnable, and the wake
    // goes on to After.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"killer.Awake", "killer.OnEnable", "after.Awake", "after.OnEnable"}));
    EXPECT_FALSE(copy->transform()->Find("Victim"));
    EXPECT_TRUE(victim->IsAlive());
}

TEST_F(CloneFixture, InnerReferencesPointIntoTheCloneAndOuterOnesStay) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Ship");
    root->transform()->SetLocalPosition({1, 2, 3});
    GameObject* gun = GameObject::Create("Gun");
    gun->transform()->SetParent(root->transform(), false);
    gun->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 30, 0))));
    gun->SetTag("Weapon");
    gun->SetLayer(5);
    GameObject* spare = GameObject::Create("Spare");
    spare->transform()->SetParent(root->transform(), false);
    spare->SetActive(false);
    auto* a = root->AddComponent<Wiring>();
    auto* b = gun->AddComponent<Wiring>();
    a->inner = gun;
    a->outer = outside->transform();
    a->peer = b;
    // One entry of each kind: inside the copied tree, outside it, and none. The copy must remap
    // the first, keep the second and leave the third null.
    a->list = {Ref<GameObject>(spare), Ref<GameObject>(outside), nullptr};
    a->aim.at = gun;
    a->aim.weight = 3;
    a->level = 7;
    // With a->peer this closes a cycle, so no order of copying lets each component find its target
    // already finished.
    b->peer = a;
    b->inner = root;
    b->SetEnabled(false);
    auto* coded = gun->AddComponent<Coded>();
    coded->value = 42;
    auto* hand = spare->AddComponent<HandWritten>();
    hand->target = gun;
    hand->n = 9;

    GameObject* copy = Instantiate(root);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Ship(Clone)");
    GameObject* gun2 = copy->transform()->Find("Gun")->gameObject();
    GameObject* spare2 = copy->transform()->Find("Spare")->gameObject();
    auto* a2 = copy->GetComponent<Wiring>();
    auto* b2 = gun2->GetComponent<Wiring>();
    ASSERT_TRUE(a2 && b2 && a2 != a);
    struct Case {
        const char* what;
        const Object* got;
        const Object* want;
    };
    const Case cases[] = {
        {"inner object", a2->inner.get(), gun2},
        {"outer transform", a2->outer.get(), outside->transform()},
        {"inner component", a2->peer.get(), b2},
        {"back to the root", b2->peer.get(), a2},
        {"root object", b2->inner.get(), copy},
        {"list: inner", a2->list[0].get(), spare2},
        {"list: outer", a2->list[1].get(), outside},
        {"list: none", a2->list[2].get(), nullptr},
        {"nested record", a2->aim.at.get(), gun2},
        {"through data", spare2->GetComponent<HandWritten>()->target.get(), gun2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // The original keeps its own references.
    EXPECT_EQ(a->inner.get(), gun);
    EXPECT_EQ(a->aim.at.get(), gun);
    // Values, states and poses.
    EXPECT_EQ(a2->level, 7);
    EXPECT_FLOAT_EQ(a2->aim.weight, 3);
    EXPECT_FALSE(b2->enabled());
    EXPECT_EQ(gun2->GetComponent<Coded>()->value, 42);
    EXPECT_TRUE(gun2->GetComponent<Coded>()->readCode);
    EXPECT_EQ(spare2->GetComponent<HandWritten>()->n, 9);
    EXPECT_FALSE(spare2->activeSelf());
    EXPECT_EQ(gun2->tag(), "Weapon");
    EXPECT_EQ(gun2->layer(), 5);
    // The copy was made without a parent, so its world position equals the local one set on the
    // original.
    EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(gun2->transform()->localRotation(), gun->transform()->localRotation());
    // Hooks ran once the copy was whole.
    EXPECT_TRUE(a2->awokeWired);
}

TEST_F(CloneFixture, PoolHandsOutParkedCopiesAgain) {
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->AddComponent<Coded>()->value = 3;
    GameObject* gunA = GameObject::Create("GunA");
    GameObject* gunB = GameObject::Create("GunB");
    ObjectPool pool(bullet);
    GameObject* first = pool.Get(gunA->transform());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->parent(), gunA->transform());
    EXPECT_EQ(first->GetComponent<Coded>()->value, 3);
    first->GetComponent<Coded>()->value = 8;
    // Released copies are parked switched off, and the next Get hands the same object back under
    // another parent without resetting its fields.
    pool.Release(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.idleCount(), 1u);
    GameObject* again = pool.Get(gunB->transform());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), gunB->transform());
    EXPECT_EQ(again->GetComponent<Coded>()->value, 8);  // as it was left
    pool.Release(again);
    // A parked copy can die outside the pool: the idle count must drop to 0, and Get must make a
    // new copy, with the template's 3 and not the old 8.
    Object::DestroyImmediate(again);
    EXPECT_EQ(pool.idleCount(), 0u);
    GameObject* fresh = pool.Get();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetComponent<Coded>()->value, 3);
}

TEST_F(CloneFixture, CopiesAreNamedAfterTheirOriginalAsItIsNamedNow) {
    // Long names are shared between copies; each copy still names itself.
    GameObject* a = GameObject::Create("StraightBottomPart");
    // A name cache keyed on length and last letter alone would give both the same copy name.
    GameObject* b = GameObject::Create("StraightBottomPert");  // same length and last letter
    GameObject* shortOne = GameObject::Create("Lid");
    std::vector<GameObject*> copies;
    // Copies 0 to 2 come from the first round and 3 to 5 from the second, so i % 3 finds the
    // original and copies[3] is the second copy of a.
    for (int i = 0; i < 2; ++i)
        for (GameObject* o : {a, b, shortOne}) copies.push_back(Clone(o));
    const std::vector<std::string> want = {"StraightBottomPart(Clone)", "StraightBottomPert(Clone)", "Lid(Clone)"};
    for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(copies[i]->name(), want[i % 3]) << i;
    // copies[0] and copies[3] may share one stored name, so renaming one must leave the other
    // alone.
    copies[0]->SetName("Renamed");
    EXPECT_EQ(copies[0]->name(), "Renamed");
    EXPECT_EQ(copies[3]->name(), "StraightBottomPart(Clone)");
    // A later copy takes the new name, while one made before keeps its own.
    a->SetName("StraightBottomPark");
    EXPECT_EQ(Clone(a)->name(), "StraightBottomPark(Clone)");
    EXPECT_EQ(copies[3]->name(), "StraightBottomPart(Clone)");
    // A copy of a copy takes the copy's name.
    EXPECT_EQ(Clone(copies[3])->name(), "StraightBottomPart(Clone)(Clone)");
    std::string moved = "A name long enough to need the heap";
    // Takes the name by move; copies[4], the other copy of b, must not follow.
    copies[1]->SetName(std::move(moved));
    EXPECT_EQ(copies[1]->name(), "A name long enough to need the heap");
    EXPECT_EQ(copies[4]->name(), "StraightBottomPert(Clone)");
}

}  // namespace

TEST_F(CloneFixture, EachOfManyCopiesPointsIntoItself) {
    // Made children first, so the originals' addresses are not in the order
    // the copy meets them.
    GameObject* b = GameObject::Create("B");
    GameObject* a = GameObject::Create("A");
    GameObject* root = GameObject::Create("Root");
    a->transform()->SetParent(root->transform(), false);
    b->transform()->SetParent(root->transform(), false);
    auto* wr = root->AddComponent<Wiring>();
    auto* wb = b->AddComponent<Wiring>();
    wr->inner = b;
    wr->peer = wb;
    // Holds the root itself, so the copy's list has to name the copy, not the original.
    wr->list = {Ref<GameObject>(a), Ref<GameObject>(root)};
    wb->inner = a;
    wb->peer = wr;
    // Three copies of one original, so anything kept from one copy to the next would show as a
    // pointer into the wrong tree.
    for (int n = 0; n < 3; ++n) {
        GameObject* copy = Instantiate(root);
        ASSERT_TRUE(copy);
        GameObject* a2 = copy->transform()->Find("A")->gameObject();
        GameObject* b2 = copy->transform()->Find("B")->gameObject();
        auto* wr2 = copy->GetComponent<Wiring>();
        auto* wb2 = b2->GetComponent<Wiring>();
        ASSERT_TRUE(wr2 && wb2);
        EXPECT_EQ(wr2->inner.get(), b2) << n;
        EXPECT_EQ(wr2->peer.get(), wb2) << n;
        ASSERT_EQ(wr2->list.size(), 2u);
        EXPECT_EQ(wr2->list[0].get(), a2) << n;
        EXPECT_EQ(wr2->list[1].get(), copy) << n;
        EXPECT_EQ(wb2->inner.get(), a2) << n;
        EXPECT_EQ(wb2->peer.get(), wr2) << n;
    }
}
