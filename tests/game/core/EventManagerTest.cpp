/*
 * Checks how EventManager picks and orders the callbacks of a raise, and how it copes when
 * subscriptions change while the raise runs. Callbacks under one key are grouped by parameter
 * list; a raise goes from the newest group to the oldest and calls the groups whose parameters
 * match its leading arguments. Handlers append to a shared list or count their hits, so the tests
 * can compare who was called, in what order and with what. The later tests remove, add, intercept,
 * nest or destroy from inside a handler.
 */
#include "CoreTestUtil.h"

#include <functional>
#include <memory>
#include <utility>

#include "game/core/EventKey.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"

using namespace game;

namespace {

// Shared by the listeners, so one list shows the call order across objects. Tests that raise
// several times clear it in between.
std::vector<std::string> gCalls;

// The methods differ in parameter list, so subscribing them under one key puts them in separate
// groups. The tag tells the objects apart in gCalls, and the text in brackets tells which overload
// of arguments arrived.
struct Listener {
    std::string tag;
    explicit Listener(std::string t) : tag(std::move(t)) {}
    void None() { gCalls.push_back(tag + "()"); }
    void Int(int32_t v) { gCalls.push_back(tag + "(int " + std::to_string(v) + ")"); }
    void Float(float v) { gCalls.push_back(tag + "(float " + std::to_string(static_cast<int>(v)) + ")"); }
    void Text(const std::string& s) { gCalls.push_back(tag + "(text " + s + ")"); }
    void IntText(int32_t v, std::string s) { gCalls.push_back(tag + "(int,text " + std::to_string(v) + s + ")"); }
    void Res(ResEnum r) { gCalls.push_back(tag + "(res " + std::to_string(static_cast<int>(r)) + ")"); }
    // Takes the argument in its wrapped form, so it accepts values of different types;
    // Is<int32_t>() shows whether the exact type survived the wrapping.
    void Any(const EventArg& a) { gCalls.push_back(tag + (a.Is<int32_t>() ? "(object int)" : "(object)")); }
};

struct Shape {
    virtual ~Shape() = default;
    // Stays 0 in a plain Shape and is 4 in a Square, so a handler that records it shows that it
    // received the real object.
    int32_t sides = 0;
};
struct Square : Shape {
    Square() { sides = 4; }
};
struct Row {
    int32_t id = 3;
};

class EventBus : public core_test::CoreFixture {
protected:
    void SetUp() override {
        // The base set-up resets the engine's statics, so the manager is fetched after it, not
        // before.
        CoreFixture::SetUp();
        gCalls.clear();
        em = EventManager::Instance();
    }
    EventManager* em = nullptr;
};

}  // namespace

TEST_F(EventBus, GroupsAreCalledNewestFirstAndWithinAGroupFirstNewestThenLastOldest) {
    Listener a("A"), b("B"), c("C"), d("D"), x("X"), y("Y");
    em->AddEvent("K", &a, &Listener::None);                          // group 1 ()
    em->AddEvent("K", &x, &Listener::Int);                           // group 2 (int)
    em->AddEvent("K", &b, &Listener::None);                          // group 1
    em->AddEvent("K", &c, &Listener::None, EventOrderEnum::Last);    // group 1
    em->AddEvent("K", &d, &Listener::None, EventOrderEnum::Last);    // group 1
    em->AddEvent("K", &y, &Listener::Int, EventOrderEnum::Last);     // group 2
    // The raised int matches group 2 directly and group 1 because an empty parameter list fits any
    // arguments. Think of a group as a list walked from its back: a normal add goes to the back, a
    // Last add to the front. Group 1 is then D, C, A, B and is called B, A, C, D; group 2 is Y, X
    // and is called X, Y.
    em->TriggerEvent("K", 1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"X(int 1)", "Y(int 1)", "B()", "A()", "C()", "D()"}));
}

TEST_F(EventBus, ArgumentsMatchByExactTypeAndLeadingPosition) {
    Listener l("L");
    em->AddEvent("K", &l, &Listener::None);
    em->AddEvent("K", &l, &Listener::Int);
    em->AddEvent("K", &l, &Listener::Float);
    em->AddEvent("K", &l, &Listener::Text);
    em->AddEvent("K", &l, &Listener::IntText);
    em->AddEvent("K", &l, &Listener::Res);
    em->AddEvent("K", &l, &Listener::Any);
    struct Case {
        std::function<void()> raise;
        std::vector<std::string> calls;
    };
    // Nothing is converted between number types: 5.0 is a double and misses the float handler,
    // int64_t misses the int32_t one, and an enum does not count as an int. A string literal does
    // reach the std::string handler. With two arguments, Int still matches on the first alone. A
    // null first argument matches no typed handler, not even the wrapped one, which leaves the
    // handler without parameters.
    const std::vector<Case> cases = {
        {[&] { em->TriggerEvent("K"); }, {"L()"}},
        {[&] { em->TriggerEvent("K", 5); }, {"L(object int)", "L(int 5)", "L()"}},
        {[&] { em->TriggerEvent("K", 5.0f); }, {"L(object)", "L(float 5)", "L()"}},
        {[&] { em->TriggerEvent("K", 5.0); }, {"L(object)", "L()"}},
        {[&] { em->TriggerEvent("K", int64_t{5}); }, {"L(object)", "L()"}},
        {[&] { em->TriggerEvent("K", "hi"); }, {"L(object)", "L(text hi)", "L()"}},
        {[&] { em->TriggerEvent("K", 2, std::string("x")); }, {"L(object int)", "L(int,text 2x)", "L(int 2)", "L()"}},
        {[&] { em->TriggerEvent("K", ResEnum::Steel); }, {"L(object)", "L(res 2)", "L()"}},
        {[&] { em->TriggerEvent("K", nullptr); }, {"L()"}},
        {[&] { em->TriggerEvent("K", static_cast<const char*>(nullptr), 1); }, {"L()"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        gCalls.clear();
        cases[i].raise();
        EXPECT_EQ(gCalls, cases[i].calls) << "case " << i;
    }
}

TEST_F(EventBus, ClassPointersMatchTheirBaseClassesAndNullsNothing) {
    // Lambdas have no object of their own, so the address of a local serves as the owner of the
    // subscriptions.
    int owner = 0;
    std::vector<std::string> seen;
    em->AddEvent("Shape", &owner, [&](Shape* s) { seen.push_back("shape " + std::to_string(s->sides)); });
    em->AddEvent("Shape", &owner, [&](Square* s) { seen.push_back("square " + std::to_string(s->sides)); });
    em->AddEvent("Shape", &owner, [&](std::shared_ptr<Shape> s) { seen.push_back("shared " + std::to_string(s->sides)); });
    em->AddEvent("Shape", &owner, [&](const Row& r) { seen.push_back("row " + std::to_string(r.id)); });
    Square sq;
    // A raw pointer reaches the handlers of its class and of its base, newest first, but not the
    // shared_ptr handler, as no shared ownership comes with it.
    em->TriggerEvent("Shape", &sq);
    EXPECT_EQ(seen, (std::vector<std::string>{"square 4", "shape 4"}));
    seen.clear();
    // A shared_ptr is also offered as a raw pointer, so all three shape handlers are called.
    em->TriggerEvent("Shape", std::make_shared<Square>());
    EXPECT_EQ(seen, (std::vector<std::string>{"shared 4", "square 4", "shape 4"}));
    seen.clear();
    // These nulls have a type, yet they match neither that type nor its base, so a handler taking
    // a pointer is not called with null here.
    em->TriggerEvent("Shape", static_cast<Square*>(nullptr));
    em->TriggerEvent("Shape", std::shared_ptr<Shape>());
    EXPECT_TRUE(seen.empty());
    em->TriggerEvent("Shape", Row{});
    EXPECT_EQ(seen, (std::vector<std::string>{"row 3"}));
}

TEST_F(EventBus, EngineObjectsMatchByTheirRunTimeClass) {
    struct Probe : engine::Behaviour {};
    int owner = 0;
    int hits = 0;
    em->AddEvent("Obj", &owner, [&](Probe* p) { hits += p ? 1 : 0; });
    auto* probe = engine::GameObject::Create("p")->AddComponent<Probe>();
    engine::Component* asComponent = probe;
    // The argument is declared as a Component, but the handler asks for a Probe; the match follows
    // the class of the object itself. The Ref raised next is unwrapped to the same object, giving
    // the second hit.
    em->TriggerEvent("Obj", asComponent);
    em->TriggerEvent("Obj", engine::Ref<Probe>(probe));
    EXPECT_EQ(hits, 2);
}

TEST_F(EventBus, ACallbackAddedTwiceIsCalledOnceAndNeedsTwoRemovals) {
    Listener a("A");
    em->AddEvent("K", &a, &Listener::None);
    em->AddEvent("K", &a, &Listener::None);
    // Both entries are kept, but one raise calls the same callback once. The first removal takes
    // out one entry, so the next raise still reaches A; the second takes out the other, and the
    // count stays at 2.
    em->TriggerEvent("K");
    EXPECT_EQ(gCalls.size(), 1u);
    em->DelEvent("K", &a, &Listener::None);
    em->TriggerEvent("K");
    EXPECT_EQ(gCalls.size(), 2u);
    em->DelEvent("K", &a, &Listener::None);
    em->TriggerEvent("K");
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(EventBus, AnEmptiedGroupIsReusedInItsOldPlace) {
    Listener a("A"), b("B"), t("T");
    em->AddEvent("K", &a, &Listener::None);  // group 1
    em->AddEvent("K", &b, &Listener::Int);   // group 2
    em->DelEvent("K", &a, &Listener::None);
    em->AddEvent("K", &t, &Listener::Text);  // takes the emptied group 1
    // An emptied group is not dropped: it keeps its place in the order and accepts a new parameter
    // list. The order of groups therefore need not follow the order in which their parameter lists
    // were first used.
    EXPECT_EQ(em->GroupCount("K"), 2u);
    em->AddEvent("K", &a, &Listener::None);  // a new group 3, called first
    em->TriggerEvent("K", 1);
    // Group 3 is the newest and calls A, then group 2 calls B. T is silent because a text handler
    // does not take an int.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A()", "B(int 1)"}));
}

TEST_F(EventBus, FreeCallbacksAreTheSameWhenOwnerAndClosureAreTheSame) {
    int owner = 0;
    int calls = 0;
    // Kept in a variable because two lambda expressions have different types even when written
    // alike; passing the same one gives the manager the same closure to compare. The second add
    // then counts as a repeat, and two removals are needed to clear it.
    auto cb = [&calls] { ++calls; };
    em->AddEvent("K", &owner, cb);
    em->AddEvent("K", &owner, cb);
    em->TriggerEvent("K");
    EXPECT_EQ(calls, 1);
    em->DelEvent("K", &owner, cb);
    em->DelEvent("K", &owner, cb);
    em->TriggerEvent("K");
    EXPECT_EQ(calls, 1);
}

TEST_F(EventBus, InterceptStopsTheNextRaiseOnlyAndWaitsForAnEntry) {
    Listener a("A");
    em->AddInterceptKey("K");
    em->TriggerEvent("K");  // no entry yet: the intercept stays
    EXPECT_EQ(em->InterceptKeys().size(), 1u);
    em->AddEvent("K", &a, &Listener::None);
    // Now that the key has an entry, the waiting intercept is used up by this raise: A is not
    // called, and the next raise goes through.
    em->TriggerEvent("K");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(em->InterceptKeys().empty());
    em->TriggerEvent("K");
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(EventBus, CalleesMayChangeTheSubscribersMidRaise) {
    Listener a("A"), b("B"), late("Late");
    int owner = 0;
    em->AddEvent("K", &b, &Listener::None);
    em->AddEvent("K", &a, &Listener::None);
    // Called first (newest): removes B before its turn and appends Late.
    em->AddEvent("K", &owner, [&] {
        em->DelEvent("K", &b, &Listener::None);
        em->AddEvent("K", &late, &Listener::None);
        gCalls.push_back("changer");
    });
    em->TriggerEvent("K");
    // The group is B, A, changer and is walked from the back. B is gone before its turn, and Late
    // lands behind the point already reached, so this raise misses it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"changer", "A()"}));
    gCalls.clear();
    em->TriggerEvent("K");
    // The changer runs again here. Removing the absent B does nothing, and a second entry for Late
    // again lands behind the walk.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Late()", "changer", "A()"}));
}

TEST_F(EventBus, ACalleeThatInterceptsItsKeyStopsTheRestOfTheRaise) {
    Listener a("A");
    int owner = 0;
    em->AddEvent("K", &a, &Listener::None);
    bool once = true;
    em->AddEvent("K", &owner, [&] {
        // The owner subscribed last and is called first, so the intercept is in place before A's
        // turn. The raise under way uses it up, which is why the second raise reaches A.
        if (once) em->AddInterceptKey("K");
        once = false;
    });
    em->TriggerEvent("K");
    EXPECT_TRUE(gCalls.empty());
    em->TriggerEvent("K");
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(EventBus, RaisesNestAndAFailureReachesTheRaiser) {
    int owner = 0;
    int depth = 0, maxDepth = 0;
    em->AddEvent("K", &owner, [&](int32_t n) {
        maxDepth = std::max(maxDepth, ++depth);
        if (n > 0) em->TriggerEvent("K", n - 1);
        --depth;
    });
    em->TriggerEvent("K", 3);
    // The raises carry 3, 2, 1 and 0, so four calls of one callback are open at once; being in the
    // middle of a call does not keep a callback from being called by a nested raise.
    EXPECT_EQ(maxDepth, 4);
    em->AddEvent("Boom", &owner, [] { throw std::runtime_error("boom"); });
    // The exception passes through TriggerEvent, so code that raises an event must expect failures
    // from its handlers.
    EXPECT_THROW(em->TriggerEvent("Boom"), std::runtime_error);
}

TEST_F(EventBus, ASubscriberWhoseObjectWasDestroyedIsSkipped) {
    struct Probe : engine::Behaviour {
        // Points to a counter outside the probe, so the count can still be read after the probe is
        // destroyed.
        int* hits = nullptr;
        void OnHit() { ++*hits; }
    };
    int hits = 0;
    auto* p = engine::GameObject::Create("p")->AddComponent<Probe>();
    p->hits = &hits;
    em->AddEvent(EventKey::UpdateRes, p, &Probe::OnHit);
    em->TriggerEvent(EventKey::UpdateRes);
    Frames(1);  // started, so it leaves the engine's start queue
    engine::Object::DestroyImmediate(p->gameObject());
    // No DelEvent was made for the probe; the manager itself has to notice that the receiver is
    // gone. From here on p must not be used.
    em->TriggerEvent(EventKey::UpdateRes);
    EXPECT_EQ(hits, 1);
}

TEST_F(EventBus, ANestedRaiseLeavesTheOuterRaiseKnowingWhomItCalled) {
    // One group, walked from the back: A (again), N, A. N raises the key once more.
    Listener a("A");
    int owner = 0;
    bool nested = false;
    em->AddEvent("K", &a, &Listener::None);
    em->AddEvent("K", &owner, [&] {
        gCalls.push_back("N");
        if (nested) return;
        nested = true;
        em->TriggerEvent("K");
    });
    em->AddEvent("K", &a, &Listener::None);
    em->TriggerEvent("K");
    // The outer raise calls A and N; the raise inside N calls A and N afresh, since it has its own
    // record of whom it called. Back in the outer raise, the front entry for A is a repeat and is
    // skipped. If the nested raise had wiped the outer record, a third "A()" would follow.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A()", "N", "A()", "N"}));
}

TEST_F(EventBus, ReceiversBeingDestroyedAreSkippedAndDroppedAsARaisePassesThem) {
    struct Probe : engine::Behaviour {
        int hits = 0;
        void OnHit(int32_t) { ++hits; }
    };
    std::vector<Probe*> probes;
    for (int i = 0; i < 4; ++i) {
        probes.push_back(engine::GameObject::Create("p")->AddComponent<Probe>());
        em->AddEvent("K", probes.back(), &Probe::OnHit);
    }
    em->TriggerEvent("K", 1);
    engine::Object::Destroy(probes[1]->gameObject());       // goes at the end of the frame
    engine::Object::DestroyImmediate(probes[2]->gameObject());
    em->TriggerEvent("K", 2);
    // Probe 1 is still in memory until the frame ends, so its count may be read, and it shows that
    // waiting for destruction is enough to be skipped. Probe 2 is already gone and is not read.
    EXPECT_EQ(probes[0]->hits, 2);
    EXPECT_EQ(probes[1]->hits, 1);
    EXPECT_EQ(probes[3]->hits, 2);
    // The second raise dropped the two entries it skipped, leaving those of probes 0 and 3.
    EXPECT_EQ(em->CallbackCount("K"), 2u);
}

namespace {
// A subscriber that does something to the subscriptions the first time it is called.
struct Changer {
    std::function<void()> change;
    void Change() {
        gCalls.push_back("changer");
        // std::exchange empties the member before the function runs, so the change happens once
        // even if it raises the key again. The running function lives in a temporary and does not
        // depend on the member.
        if (change) std::exchange(change, nullptr)();
    }
};
}  // namespace

TEST_F(EventBus, HandlersRemovingOrAddingSubscribersMidRaise) {
    // One group of A, B, the changer and C, walked from its last position.
    Listener a("A"), b("B"), c("C"), n("N");
    Changer changer;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> first, second;
    };
    // `first` is the raise during which the change happens, `second` the one after it. Removals
    // count at once for those not yet called, while additions wait for the next raise. N in a new
    // group stays silent in both, because it wants an int and the raises carry nothing. The
    // changer added again has a newer entry, so the second raise calls it first and skips its
    // older one.
    const std::vector<Case> cases = {
        {"removes itself", [&] { em->DelEvent("K", &changer, &Changer::Change); }, {"C()", "changer", "B()", "A()"},
         {"C()", "B()", "A()"}},
        {"removes one not yet called", [&] { em->DelEvent("K", &b, &Listener::None); }, {"C()", "changer", "A()"},
         {"C()", "changer", "A()"}},
        {"removes the last not yet called", [&] { em->DelEvent("K", &a, &Listener::None); },
         {"C()", "changer", "B()"}, {"C()", "changer", "B()"}},
        {"removes one already called", [&] { em->DelEvent("K", &c, &Listener::None); },
         {"C()", "changer", "B()", "A()"}, {"changer", "B()", "A()"}},
        {"removes two, one called and one not",
         [&] {
             em->DelEvent("K", &c, &Listener::None);
             em->DelEvent("K", &a, &Listener::None);
         },
         {"C()", "changer", "B()"}, {"changer", "B()"}},
        {"adds one", [&] { em->AddEvent("K", &n, &Listener::None); }, {"C()", "changer", "B()", "A()"},
         {"N()", "C()", "changer", "B()", "A()"}},
        {"adds one in a new group", [&] { em->AddEvent("K", &n, &Listener::Int); }, {"C()", "changer", "B()", "A()"},
         {"C()", "changer", "B()", "A()"}},
        {"adds itself again", [&] { em->AddEvent("K", &changer, &Changer::Change); },
         {"C()", "changer", "B()", "A()"}, {"changer", "C()", "B()", "A()"}},
    };
    for (const auto& one : cases) {
        // The cases share one manager, so what the last one left is taken out before the group is
        // built again. Removing a callback that is not there has no effect.
        for (auto* l : {&a, &b, &c, &n}) {
            em->DelEvent("K", l, &Listener::None);
            em->DelEvent("K", l, &Listener::Int);
        }
        // One removal takes out one entry, so two are made in case the changer was added twice.
        for (int twice = 0; twice < 2; ++twice) em->DelEvent("K", &changer, &Changer::Change);
        em->AddEvent("K", &a, &Listener::None);
        em->AddEvent("K", &b, &Listener::None);
        em->AddEvent("K", &changer, &Changer::Change);
        em->AddEvent("K", &c, &Listener::None);
        // Set anew for each case, since Change() empties it when it runs.
        changer.change = one.change;
        gCalls.clear();
        em->TriggerEvent("K");
        EXPECT_EQ(gCalls, one.first) << one.what;
        gCalls.clear();
        em->TriggerEvent("K");
        EXPECT_EQ(gCalls, one.second) << one.what;
    }
}

TEST_F(EventBus, AGroupEmptiedAndRefilledMidRaiseIsMatchedAgain) {
    // The older group holds X(); the newer, called first, holds the changer
    // taking an int, which empties the older group and refills it with text
    // and int callbacks. Only those that take the raised int are called.
    Listener x("X"), t("T"), i("I");
    int owner = 0;
    bool once = true;
    em->AddEvent("K", &x, &Listener::None);
    em->AddEvent("K", &owner, [&](int32_t) {
        gCalls.push_back("changer");
        if (!once) return;
        once = false;
        em->DelEvent("K", &x, &Listener::None);
        em->AddEvent("K", &t, &Listener::Text);  // takes the emptied older group
        em->AddEvent("K", &i, &Listener::Int);   // joins the changer's group, behind the walk
    });
    // By the time the walk reaches the older group, it holds a text handler. Had its match been
    // settled before the changer ran, T would be called with an int.
    em->TriggerEvent("K", 7);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"changer"}));
    gCalls.clear();
    em->TriggerEvent("K", 8);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"I(int 8)", "changer"}));
    gCalls.clear();
    em->TriggerEvent("K", std::string("s"));
    EXPECT_EQ(gCalls, (std::vector<std::string>{"T(text s)"}));
}

TEST_F(EventBus, AHandlerThatDestroysAnotherSubscribersObjectMidRaise) {
    struct Probe : engine::Behaviour {
        int hits = 0;
        std::function<void()> then;
        void OnHit(int32_t) {
            ++hits;
            if (then) std::exchange(then, nullptr)();
        }
    };
    std::vector<Probe*> probes;
    for (int k = 0; k < 4; ++k) {
        probes.push_back(engine::GameObject::Create("p")->AddComponent<Probe>());
        em->AddEvent("K", probes.back(), &Probe::OnHit);
    }
    Frames(1);
    // Called newest first: 3 destroys 1 now and 0 at the end of the frame.
    probes[3]->then = [&] {
        engine::Object::DestroyImmediate(probes[1]->gameObject());
        engine::Object::Destroy(probes[0]->gameObject());
    };
    // Probe 3 is called, then 2; 1 is already destroyed and 0 is marked for destruction, so both
    // are passed over and dropped within this same raise, taking the count from 4 to 2.
    em->TriggerEvent("K", 1);
    EXPECT_EQ(probes[3]->hits, 1);
    EXPECT_EQ(probes[2]->hits, 1);
    EXPECT_EQ(probes[0]->hits, 0);
    EXPECT_EQ(em->CallbackCount("K"), 2u);
    // Ends the frame, which destroys probe 0 for good, so the checks below read just probes 3 and
    // 2.
    Frames(1);
    em->TriggerEvent("K", 2);
    EXPECT_EQ(probes[3]->hits, 2);
    EXPECT_EQ(probes[2]->hits, 2);
}
