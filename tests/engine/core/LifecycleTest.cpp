/*
 * Checks the order in which components get their hooks, and how messages, coroutines, timed calls,
 * look-ups, world poses, handles and destruction behave around them. The probe components append a
 * line to the shared gCalls for each hook or method that runs, and the tests compare that list
 * with the expected order. Time passes only in World's Step, which the fixture's Frames calls with
 * 1/60 s by default, so 60 frames make one second. The fixture resets the world and empties gCalls
 * before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> gCalls;

class Probe : public Behaviour {
public:
    // Read at the moment of each call. AddComponent on an active object runs Awake and OnEnable
    // before it returns, so a name set afterwards shows only from the next hook on.
    std::string tagName = "p";
    void Awake() override { gCalls.push_back(tagName + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tagName + ".OnEnable"); }
    void Start() override { gCalls.push_back(tagName + ".Start"); }
    void Update() override { gCalls.push_back(tagName + ".Update"); }
    void LateUpdate() override { gCalls.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tagName + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { gCalls.push_back(tagName + (f ? ".Focus(true)" : ".Focus(false)")); }
    void OnApplicationQuit() override { gCalls.push_back(tagName + ".Quit"); }
    void Ping() { gCalls.push_back(tagName + ".Ping"); }
    void Say(const std::string& s) { gCalls.push_back(tagName + ".Say(" + s + ")"); }
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        v("tagName", tagName);
    }
};
// Methods listed here can be called by their name as text, which SendMessage, PostMessage and
// InvokeRepeating rely on.
ENGINE_REGISTER(Probe) {
    r.Method("Ping", &Probe::Ping);
    r.Method("Say", &Probe::Say);
}

class RoutineProbe : public Behaviour {
public:
    // Has three stretches, split by the yields: the first runs inside StartCoroutine, the second
    // in the next frame, and the third once a second of game time has passed.
    Routine Body() {
        gCalls.push_back("r.begin");
        co_yield nullptr;
        gCalls.push_back("r.frame");
        co_yield WaitForSeconds(1.0f);
        gCalls.push_back("r.after1s");
    }
    void Update() override { gCalls.push_back("r.Update"); }
};
ENGINE_REGISTER_CLASS(RoutineProbe);

struct CoreFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Clock::SetManual(WallClock::now());
        gCalls.clear();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
};

}  // namespace

TEST_F(CoreFixture, LifecycleOrderOverALife) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Frames(1);
    // Switching off and on again gives only OnDisable and OnEnable; Awake and Start do not come a
    // second time.
    go->SetActive(false);
    go->SetActive(true);
    World::Get().SetFocus(false);
    p->SetEnabled(false);
    // The component is already disabled, so the destruction adds OnDestroy but no second
    // OnDisable, and the frame gives it no Update.
    Object::Destroy(go);
    EXPECT_TRUE(go->IsAlive());  // until the end of the frame
    Frames(1);
    // The probe is gone by now, so the expected list has no Quit.
    World::Get().Quit();
    const std::vector<std::string> expected = {
        "p.Awake",    "p.OnEnable", "p.Start",      "p.Update",         "p.LateUpdate",
        "p.OnDisable", "p.OnEnable", "p.Focus(false)", "p.OnDisable", "p.OnDestroy",
    };
    EXPECT_EQ(gCalls, expected);
}

TEST_F(CoreFixture, InactiveObjectAwakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>();
    // The child was never switched off itself; its inactive parent alone holds back Awake.
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // Both hooks run inside SetActive, without a frame in between.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(CoreFixture, HandlesReadNullAfterDestroy) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Ref<Probe> comp(go->AddComponent<Probe>());
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
    // Access through a dead handle throws instead of reaching the destroyed component.
    EXPECT_THROW(comp->Ping(), NullReferenceError);
}

TEST_F(CoreFixture, MessagesByNameReachEveryComponent) {
    GameObject* go = GameObject::Create("Target");
    go->AddComponent<Probe>()->tagName = "a";
    go->AddComponent<Probe>()->tagName = "b";
    go->AddComponent<RoutineProbe>();
    // Drops the Awake and OnEnable lines, which were written as "p" before the names were set.
    gCalls.clear();
    go->SendMessage("Ping");
    World::Get().PostMessage("Target", "Say", std::string("hi"));
    // An unknown target is no failure; it only leaves a line in the log. nullopt stands for a
    // message without an argument.
    World::Get().PostMessage("Nobody", "Say", std::nullopt);
    Frames(1);
    EXPECT_EQ(gCalls[0], "a.Ping");
    EXPECT_EQ(gCalls[1], "b.Ping");
    // The posted message comes ahead of the Start and Update calls of the frame. RoutineProbe
    // registers no such method and is passed over.
    EXPECT_EQ(gCalls[2], "a.Say(hi)");
    EXPECT_EQ(gCalls[3], "b.Say(hi)");
    EXPECT_TRUE(Log::Contains("no active object named \"Nobody\""));
}

TEST_F(CoreFixture, UpdatesRunBeforeRoutinesAndWaitsUseScaledTime) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<RoutineProbe>();
    r->StartCoroutine(r->Body());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.begin"}));
    Frames(1);
    // Within one frame the component's Update comes first and the coroutine goes on after it. The
    // wait of one second starts here.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.begin", "r.Update", "r.frame"}));
    Time::SetTimeScale(0);
    // Ten seconds of frames at time scale 0 add nothing to the game time, so the wait does not
    // move.
    Frames(600);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.after1s"), 0);
    Time::SetTimeScale(1);
    // 59 frames fall one short of the second; the sixtieth below completes it.
    Frames(59);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.after1s"), 0);
    Frames(1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.after1s"), 1);
}

TEST_F(CoreFixture, RoutinesStopWithTheirOwner) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<RoutineProbe>();
    r->StartCoroutine(r->Body());
    // Switching the object off ends the coroutine for good. Switching it on again does not resume
    // it, or "r.frame" would appear in the first of the frames below.
    go->SetActive(false);
    go->SetActive(true);
    Frames(120);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.frame"), 0);
}

TEST_F(CoreFixture, InvokeByNameAtGameTime) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    // Gets Start out of the way and shifts the count, so the 180 frames below stand for exactly
    // three seconds.
    Frames(1);
    gCalls.clear();
    p->InvokeRepeating("Ping", 1.0f, 1.0f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Frames(180);
    size_t updates = std::count(gCalls.begin(), gCalls.end(), "p.Update");
    EXPECT_EQ(updates, 180u);
    // The calls fall due at one, two and three seconds; the last of them is in the final frame.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p.Ping"), 3);
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
}

TEST_F(CoreFixture, FindByPathAndDeepSearchIncludeInactive) {
    GameObject* root = GameObject::Create("UIManager");
    GameObject* layer = GameObject::Create("NormalLayer");
    layer->transform()->SetParent(root->transform());
    GameObject* dlg = GameObject::Create("SetDlg");
    dlg->transform()->SetParent(layer->transform());
    dlg->SetActive(false);
    // A path given to a Transform starts below it, so the root's own name is left out, whereas
    // GameObject::Find and GetPath start with the root.
    EXPECT_EQ(root->transform()->Find("NormalLayer/SetDlg"), dlg->transform());
    EXPECT_EQ(root->transform()->FindDeep("SetDlg"), dlg->transform());
    EXPECT_EQ(GameObject::Find("UIManager/NormalLayer"), layer);
    // The search over the world passes over inactive objects, unlike the two searches from a
    // Transform above.
    EXPECT_EQ(GameObject::Find("UIManager/NormalLayer/SetDlg"), nullptr);  // inactive
    EXPECT_EQ(dlg->transform()->GetPath(), "UIManager/NormalLayer/SetDlg");
    GameObject* second = GameObject::Create("Other");
    second->transform()->SetParent(layer->transform());
    // Moving the later child to the front pushes SetDlg from index 0 to 1.
    second->transform()->SetSiblingIndex(0);
    EXPECT_EQ(layer->transform()->GetChild(0), second->transform());
    EXPECT_EQ(dlg->transform()->GetSiblingIndex(), 1);
}

TEST_F(CoreFixture, WorldPoseFollowsParent) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetParent(a->transform(), false);
    b->transform()->SetLocalPosition({1, 0, 0});
    // The parent's scale applies to the local position before its own position is added: 10 + 2 *
    // 1 = 12.
    EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5);
    // With true the world pose is kept, so the parent's scale of 2 moves into the local scale;
    // with false the local values stay and the world pose changes.
    b->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5);
    EXPECT_NEAR(b->transform()->localScale().x, 2.0f, 1e-5);

    // World poses read before a change of an ancestor follow that change.
    GameObject* c = GameObject::Create("c");
    a->transform()->SetParent(c->transform(), false);
    b->transform()->SetParent(a->transform(), false);
    b->transform()->SetLocalPosition({1, 0, 0});
    // Read on purpose before the changes to c: a world pose that had been stored and not renewed
    // would give wrong values below.
    EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5);
    c->transform()->SetPosition({0, 5, 0});
    EXPECT_NEAR(b->transform()->position().y, 5.0f, 1e-5);
    EXPECT_NEAR(b->transform()->InverseTransformPoint({12, 5, 0}).x, 0.0f, 1e-5);
    // A quarter turn about y takes the x axis to minus z, so the 12 along x becomes -12 along z.
    c->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(b->transform()->position().z, -12.0f, 1e-4);
    b->transform()->SetPosition({0, 0, 0});
    // Worked backwards through the parents: c's position and rotation turn the world origin into
    // 0, -5, 0. For a, x is then (0 - 10) / 2 = -5.
    EXPECT_NEAR(b->transform()->localPosition().x, -5.0f, 1e-4);
    EXPECT_NEAR(b->transform()->TransformPoint({0, 0, 0}).y, 0.0f, 1e-4);
}

// Not a component itself, so it can only be found as the second base of one.
struct Tagged {
    virtual ~Tagged() = default;
    int mark = 7;
};
// Not registered, yet objects can be asked for it, as its derived class is.
class BaseProbe : public Behaviour {};
class DerivedProbe : public BaseProbe, public Tagged {};
ENGINE_REGISTER_CLASS(DerivedProbe);

TEST_F(CoreFixture, ComponentsAreFoundByTheirClassABaseOrASecondBase) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    auto* d = go->AddComponent<DerivedProbe>();
    for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
        EXPECT_EQ(go->GetComponent<Probe>(), p);
        EXPECT_EQ(go->GetComponent<DerivedProbe>(), d);
        EXPECT_EQ(go->GetComponent<BaseProbe>(), static_cast<BaseProbe*>(d));
        // The Tagged part does not lie at the start of the object, so the pointer has to be
        // adjusted. Reading mark as 7 shows that it lands on the right part.
        ASSERT_EQ(go->GetComponent<Tagged>(), static_cast<Tagged*>(d));
        EXPECT_EQ(go->GetComponent<Tagged>()->mark, 7);
        // Counts Probe and DerivedProbe; the object's Transform is no Behaviour.
        EXPECT_EQ(go->GetComponents<Behaviour>().size(), 2u);
        EXPECT_EQ(go->GetComponent<RoutineProbe>(), nullptr);
    }
}

TEST_F(CoreFixture, ARenewedObjectIsANewObjectToItsHandles) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> before(go);
    const int32_t id = go->GetInstanceID();
    // The object lives on under a new id, while handles taken earlier read null, as if it had been
    // destroyed.
    go->RenewIdentity();
    EXPECT_FALSE(before);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_NE(go->GetInstanceID(), id);
    Ref<GameObject> after(go);
    EXPECT_EQ(after.get(), go);
    go->RenewIdentity();
    EXPECT_FALSE(after);
    const int32_t second = go->GetInstanceID();
    // Both handles are already dead here, so this covers a renewal with nothing left to cut off; a
    // new id is still due.
    go->RenewIdentity();  // no handle out this time
    EXPECT_NE(go->GetInstanceID(), second);
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(CoreFixture, DestroyedBeforeItsFirstFrameNeverStarts) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    Object::DestroyImmediate(go);
    Frames(2);
    // OnDisable still comes before OnDestroy, as the component had been enabled. Start would have
    // come with the first frame, and Update with it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

namespace {

// Makes a parent with a child from its OnDestroy, as a singleton asked for
// while the world goes does.
class MakesOnDestroy : public Behaviour {
public:
    void OnDestroy() override {
        GameObject* parent = GameObject::Create("MadeLate");
        GameObject::Create("MadeLateChild")->transform()->SetParent(parent->transform(), false);
    }
};
ENGINE_REGISTER_CLASS(MakesOnDestroy);

}  // namespace

TEST_F(CoreFixture, AResetTakesObjectsMadeWhileTheScenesGoWithTheirChildren) {
    GameObject::Create("Maker")->AddComponent<MakesOnDestroy>();
    Frames(1);
    World::Get().Reset();
    // Objects have a Transform from their creation, so an empty list means that none is left, the
    // late parent and its child included.
    EXPECT_TRUE(World::Get().FindObjectsOfType<Transform>(true).empty());
}

namespace {
// Writes down what its object looked like when it was switched off; may add
// a component to its object from the hook.
class SwitchProbe : public Probe {
public:
    bool addOnDisable = false;
    uint64_t versionBefore = 0;
    bool sawVersionBumped = false;
    bool sawStillActive = false;
    void OnDisable() override {
        Probe::OnDisable();
        // Both flags record the state in the middle of the walk: the version has already gone up,
        // but the object still counts as active.
        sawVersionBumped = Object::StateVersion() > versionBefore;
        sawStillActive = gameObject()->activeInHierarchy();
        if (addOnDisable) {
            // Cleared first, so a later switch-off, such as the one at the end of the test, adds
            // nothing more.
            addOnDisable = false;
            gameObject()->AddComponent<Probe>();  // wakes as "p" at once
        }
    }
};
ENGINE_REGISTER_CLASS(SwitchProbe);
}  // namespace

TEST_F(CoreFixture, WideTreesSwitchTopDownOnAndBottomUpOffOverTheComponentsThereBefore) {
    // More components and more children than an object usually has, so the
    // walk's longer lists are used too; one child has children of its own.
    GameObject* root = GameObject::Create("root");
    // Filled in the order of creation, so entries 0 to 9 are the root's own probes and probes[3]
    // is r3.
    std::vector<SwitchProbe*> probes;
    auto probe = [&probes](GameObject* go, const std::string& name) {
        auto* p = go->AddComponent<SwitchProbe>();
        p->tagName = name;
        probes.push_back(p);
        return p;
    };
    for (int i = 0; i < 10; ++i) probe(root, "r" + std::to_string(i));
    for (int i = 0; i < 10; ++i) {
        GameObject* child = GameObject::Create("c" + std::to_string(i));
        child->transform()->SetParent(root->transform(), false);
        probe(child, "c" + std::to_string(i));
        if (i == 4)
            for (int k = 0; k < 2; ++k) {
                GameObject* grand = GameObject::Create("g" + std::to_string(k));
                grand->transform()->SetParent(child->transform(), false);
                probe(grand, "g" + std::to_string(k));
            }
    }
    // Added from a hook of the walk: not one of the components walked.
    probes[3]->addOnDisable = true;
    gCalls.clear();
    // Taken after the whole tree is built, so only the switch-off itself can raise the version
    // above it.
    for (auto* p : probes) p->versionBefore = Object::StateVersion();

    root->SetActive(false);
    std::vector<std::string> off;
    for (int i = 0; i < 10; ++i) {
        // The children of c4 come before c4 itself, and all children before the root's own
        // components.
        if (i == 4) off.insert(off.end(), {"g0.OnDisable", "g1.OnDisable"});
        off.push_back("c" + std::to_string(i) + ".OnDisable");
    }
    for (int i = 0; i < 10; ++i) {
        off.push_back("r" + std::to_string(i) + ".OnDisable");
        // The object still counts as active inside r3's hook, so the added Probe wakes at once,
        // between r3 and r4. It gets no OnDisable, since the walk covers only the components that
        // were there when it began.
        if (i == 3) off.insert(off.end(), {"p.Awake", "p.OnEnable"});
    }
    EXPECT_EQ(gCalls, off);
    for (auto* p : probes) {
        EXPECT_TRUE(p->sawVersionBumped) << p->tagName;
        EXPECT_TRUE(p->sawStillActive) << p->tagName;
    }
    EXPECT_EQ(root->Components().size(), 12u);  // the transform, ten probes and the added one

    gCalls.clear();
    root->SetActive(true);
    // The added one was never switched off, so it is not switched on again.
    std::vector<std::string> on;
    // The reverse of the way down the tree: the root's components first, and c4 ahead of its own
    // children. Among siblings the order stays the same in both directions.
    for (int i = 0; i < 10; ++i) on.push_back("r" + std::to_string(i) + ".OnEnable");
    for (int i = 0; i < 10; ++i) {
        on.push_back("c" + std::to_string(i) + ".OnEnable");
        if (i == 4) on.insert(on.end(), {"g0.OnEnable", "g1.OnEnable"});
    }
    EXPECT_EQ(gCalls, on);
}
