// Callbacks and their owners: what runs after Destroy, whose routines stop,
// and that one failing callback never ends the frame or the others.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Gives the tests one behaviour that can count, be pinged or fail on demand; Ping is reached by
// its registered name, the string the Invoke calls use.
class Worker : public Behaviour {
public:
    int32_t ticks = 0;
    int32_t pings = 0;
    bool throwInUpdate = false;
    // Counts before it yields, so StartCoroutine itself gives the first tick and each frame one
    // more: 4 after three frames.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_yield nullptr;
        }
    }
    // The first yield puts the throw into a later frame's routine pass, where it has to be caught,
    // rather than into StartCoroutine.
    Routine Fail() {
        co_yield nullptr;
        throw std::runtime_error("routine broke");
    }
    void Update() override {
        if (throwInUpdate) throw std::runtime_error("update broke");
    }
    void Ping() { ++pings; }
};
ENGINE_REGISTER(Worker) { r.Method("Ping", &Worker::Ping); }

struct CallbackFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Clock::SetManual(WallClock::now());
        Log::ClearLines();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(1.0f / 60);
    }
    static Worker* MakeWorker(const char* name) { return GameObject::Create(name)->AddComponent<Worker>(); }
};

}  // namespace

TEST_F(CallbackFixture, DestroyMarksTheWholeTreeAtOnceADelayedOneWhenDue) {
    GameObject* root = GameObject::Create("dialog");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto* part = child->AddComponent<Worker>();
    GameObject* later = GameObject::Create("later");
    Object::Destroy(root);
    // At 60 frames a second 0.5 s is 30 frames: the object outlives the first frame below and is
    // gone after 41.
    Object::Destroy(later, 0.5f);
    for (Object* o : std::initializer_list<Object*>{root, child, part}) {
        EXPECT_TRUE(o->IsDestroying()) << o->name();
        EXPECT_TRUE(o->IsAlive()) << o->name();
        EXPECT_FALSE(o->Life()->Lives()) << o->name();
    }
    EXPECT_FALSE(later->IsDestroying());
    // Raw pointers dangle once a frame has removed the objects, so the checks after it go through
    // Refs, which then read as null.
    Ref<Worker> partRef(part);
    Ref<GameObject> laterRef(later);
    Frames(1);
    EXPECT_FALSE(partRef);
    EXPECT_TRUE(laterRef);
    Frames(40);
    EXPECT_FALSE(laterRef);
}

TEST_F(CallbackFixture, SwitchingABehaviourOffStopsOnlyItsOwnRoutinesAndCalls) {
    Worker* a = MakeWorker("a");
    Worker* b = MakeWorker("b");
    a->StartCoroutine(a->Tick());
    b->StartCoroutine(b->Tick());
    a->InvokeRepeating("Ping", 0.1f, 0.1f);
    b->InvokeRepeating("Ping", 0.1f, 0.1f);
    Frames(10);
    a->gameObject()->SetActive(false);
    // Only a's Ping is cancelled; b's repeating call has the same name and must go on, so a name
    // counts only within its own behaviour.
    a->CancelInvoke("Ping");
    const int32_t aTicks = a->ticks, aPings = a->pings, bTicks = b->ticks, bPings = b->pings;
    EXPECT_FALSE(a->IsInvoking());
    EXPECT_TRUE(b->IsInvoking("Ping"));
    Frames(30);
    EXPECT_EQ(a->ticks, aTicks);
    EXPECT_EQ(a->pings, aPings);
    EXPECT_EQ(b->ticks, bTicks + 30);
    EXPECT_GT(b->pings, bPings);
    b->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(b->ticks, bTicks + 30);
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

TEST_F(CallbackFixture, AFailingHookOrRoutineIsLoggedWithItsOwnerAndTheOthersGoOn) {
    Worker* bad = MakeWorker("bad");
    Worker* good = MakeWorker("good");
    bad->throwInUpdate = true;
    bad->StartCoroutine(bad->Fail());
    good->StartCoroutine(good->Tick());
    Frames(3);
    EXPECT_TRUE(Log::Contains("Exception in Worker on bad Update: update broke"));
    EXPECT_TRUE(Log::Contains("Exception in Worker on bad a routine: routine broke"));
    EXPECT_EQ(good->ticks, 4);
}

TEST_F(CallbackFixture, SceneLoadNotificationsAreGuardedAndBoundToTheirOwners) {
    const auto dir = std::filesystem::temp_directory_path() / "station-callback-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Next.json") << R"({"objects": [{"name": "thing"}]})";
    SceneManager::SetScenesFolder(dir);

    Worker* owner = MakeWorker("owner");
    Worker* gone = MakeWorker("gone");
    std::vector<std::string> heard;
    // Throws ahead of the listeners added after it, which are still heard only if each call is
    // guarded on its own.
    SceneManager::AddSceneLoaded([](Scene*, LoadSceneMode) { throw std::runtime_error("listener broke"); });
    SceneManager::AddSceneLoaded(owner, [&](Scene* s, LoadSceneMode) { heard.push_back("owner " + s->name()); });
    SceneManager::AddSceneLoaded(gone, [&](Scene*, LoadSceneMode) { heard.push_back("gone"); });
    auto op = SceneManager::LoadSceneAsync("Next", LoadSceneMode::Additive);
    op->completed = [](AsyncOperation&) { throw std::runtime_error("completion broke"); };
    auto other = SceneManager::LoadSceneAsync("Next", LoadSceneMode::Additive);
    other->OnCompleted(gone, [&](AsyncOperation&) { heard.push_back("gone done"); });
    // Destroyed before any frame has finished the loads, so neither its listener nor its
    // completion callback may run: heard ends with two owner entries, one for each load.
    Object::Destroy(gone->gameObject());

    int32_t after = 0;
    // The counter comes in as a parameter, not a capture: the lambda object dies at the end of
    // this statement, while the coroutine frame keeps the reference. The counter itself has to
    // outlive the routine's last resume, which Frames brings about below.
    owner->StartCoroutine([](int32_t& n) -> Routine {
        for (;;) {
            co_yield WaitForEndOfFrame();
            ++n;
        }
    }(after));
    Frames(12);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(other->isDone());
    EXPECT_EQ(heard, (std::vector<std::string>{"owner Next", "owner Next"}));
    EXPECT_TRUE(Log::Contains("Exception in a scene-loaded listener: listener broke"));
    EXPECT_TRUE(Log::Contains("Exception in a scene load's completion: completion broke"));
    EXPECT_EQ(after, 12);  // every frame reached its end
    std::filesystem::remove_all(dir);
}

TEST_F(CallbackFixture, WorkersPostToTheMainThreadsNextFrame) {
    const auto main = std::this_thread::get_id();
    std::vector<bool> onMain;
    std::thread worker([&] {
        // Only the posted call touches onMain, and it runs on the main thread, so the vector needs
        // no lock; the captured locals outlive the Frames call that runs it.
        for (int i = 0; i < 3; ++i) World::Get().Post([&] { onMain.push_back(std::this_thread::get_id() == main); });
        World::Get().Post([] { throw std::runtime_error("posted call broke"); });
    });
    worker.join();
    EXPECT_TRUE(onMain.empty());
    Frames(1);
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Log::Contains("Exception in a posted call: posted call broke"));
}

namespace {

class PassWatcher : public Behaviour {
public:
    // Borrowed. Update skips a null log, but AtEnds and AtFixedSteps write to it unchecked, so it
    // must be set before they resume and stay set until they finish.
    std::vector<std::string>* log = nullptr;
    // Taken in Update, so it shows what the passes earlier in the frame have already let go.
    size_t routinesInUpdate = 0;
    void Update() override {
        routinesInUpdate = World::Get().RoutineCount();
        if (log) log->push_back("update");
    }
    Routine AtEnds(int n) {
        for (int i = 0; i < n; ++i) {
            co_yield WaitForEndOfFrame();
            log->push_back("end");
        }
    }
    Routine AtFixedSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_yield WaitForFixedUpdate();
            log->push_back("fixed");
        }
    }
    Routine Long() { co_yield WaitForSeconds(100); }
    // A new identity leaves the victim's routine without its owner but does not stop it; the long
    // wait afterwards keeps this routine in the count.
    Routine RenewAtTheEnd(Behaviour* victim) {
        co_yield WaitForEndOfFrame();
        victim->RenewIdentity();
        co_yield WaitForSeconds(100);
    }
};
ENGINE_REGISTER_CLASS(PassWatcher);

}  // namespace

// The end-of-frame and fixed-step passes pass over frames where no routine
// waits for them; a routine that starts waiting after such frames is met,
// and a routine whose owner went without stopping it is let go at the next
// pass of any kind.
TEST_F(CallbackFixture, RoutinePassesMeetNewWaitsAfterQuietFramesAndLetGoOfOrphans) {
    // One fixed delta a frame gives one fixed step a frame, which the log order below depends on.
    const auto step = [] { World::Get().Step(Time::fixedDeltaTime()); };
    PassWatcher* m = GameObject::Create("marker")->AddComponent<PassWatcher>();
    m->StartCoroutine(m->Long());
    for (int i = 0; i < 3; ++i) step();
    std::vector<std::string> log;
    m->log = &log;
    m->StartCoroutine(m->AtFixedSteps(2));
    m->StartCoroutine(m->AtEnds(2));
    for (int i = 0; i < 3; ++i) step();
    // Two waits each fill the first two frames in the order fixed, update, end; both routines are
    // then done, so the third frame logs only its update.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "update", "end", "fixed", "update", "end", "update"}));
    m->log = nullptr;

    World::Get().Reset();
    PassWatcher* victim = GameObject::Create("victim")->AddComponent<PassWatcher>();
    PassWatcher* killer = GameObject::Create("killer")->AddComponent<PassWatcher>();
    victim->StartCoroutine(victim->Long());
    killer->StartCoroutine(killer->RenewAtTheEnd(victim));
    step();
    // Both routines are counted, since the victim changes only at the end of this frame.
    EXPECT_EQ(killer->routinesInUpdate, 2u);
    step();
    // The fixed-step pass, first in the frame, let go of the victim's.
    EXPECT_EQ(killer->routinesInUpdate, 1u);
}
