/*
 * Checks delayed callbacks and stepped routines by letting time pass and comparing counters, call
 * times and logs. MonoUtility ties its delayed, repeated and frame-counted calls to a host
 * component and drops them with it, while a WaitUtil call outlives its host. CoroutineManager runs
 * coroutines under ids, by which a caller can start, pause and restart them. The routines append
 * to a log owned by the test, so its length tells how far each has come.
 */
#include "CoreTestUtil.h"

#include "game/core/CoroutineManager.h"
#include "game/core/MonoUtility.h"

using namespace game;
using engine::Log;
using engine::Routine;

namespace {

// Gives the pending calls an owner that can be destroyed.
class Host : public engine::Behaviour {};

class Routines : public core_test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        host = engine::GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Logs once at the start, once a frame later and once 1 s after that. It keeps a reference to the
// log, so the log must outlive the routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("1");
    co_yield nullptr;
    log.push_back("2");
    co_yield engine::WaitForSeconds(1);
    log.push_back("3");
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("in");
    co_yield nullptr;
    log.push_back("out");
}

Routine Outer(std::vector<std::string>& log) {
    // The outer routine waits until the inner one ends, then goes on in the same step, so "out"
    // and "after" appear in one frame.
    co_yield Inner(log);
    log.push_back("after");
    co_yield nullptr;
    // Nothing here catches this, so it reaches whatever drives the routine.
    throw std::runtime_error("boom");
}

}  // namespace

TEST_F(Routines, InvokeWithoutADelayCallsWithinTheCallEvenWithNoRepeats) {
    int calls = 0;
    Action a([&] { ++calls; });
    // The last two arguments are the delay and the number of calls. With no delay the callback
    // runs before Invoke returns and nothing is left pending.
    MonoUtility::Invoke(host, a, 0, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(MonoUtility::IsInvoking(host, a));
}

TEST_F(Routines, InvokeRepeatsEveryIntervalOfGameTime) {
    std::vector<double> at;
    MonoUtility::Invoke(host, [&] { at.push_back(engine::Time::timeAsDouble()); }, 2, 3);
    // The calls are due at 2, 4 and 6 s. Frames of 0.25 s are exact in binary and land on those
    // times.
    Run(7, 0.25f);
    EXPECT_EQ(at.size(), 3u);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 2.0 * static_cast<double>(i + 1), 1e-3);
}

TEST_F(Routines, WaitFrameCountsFramesAsGameTime) {
    double at = -1;
    MonoUtility::WaitFrame(host, [&] { at = engine::Time::timeAsDouble(); }, 3);
    // Five frames of 0.01 s have passed and the callback has still not run, although it asked for
    // 3 frames: the wait is measured in time.
    Run(0.05, 0.01f);
    EXPECT_EQ(at, -1);
    Run(0.01, 0.01f);
    EXPECT_NEAR(at, 0.06, 1e-3);  // the first frame at or after 0.051 s
}

TEST_F(Routines, CancelInvokeRemovesEveryPendingCallOfThatCallback) {
    int calls = 0;
    Action a(host, [&] { ++calls; });
    Action other([&] { calls += 100; });
    MonoUtility::Invoke(host, a, 1);
    // Both calls are queued from the one Action, and a single cancel has to remove the two of
    // them.
    MonoUtility::Invoke(host, a, 2);
    MonoUtility::Invoke(host, other, 1);
    EXPECT_TRUE(MonoUtility::IsInvoking(host, a));
    MonoUtility::CancelInvoke(host, a);
    EXPECT_FALSE(MonoUtility::IsInvoking(host, a));
    EXPECT_TRUE(MonoUtility::IsInvoking(host, other));
    Run(3);
    // Only the other callback ran. Each run of the cancelled one would have added 1.
    EXPECT_EQ(calls, 100);
}

TEST_F(Routines, APendingCallEndsWithItsComponent) {
    int calls = 0;
    Action a([&] { ++calls; });
    MonoUtility::Invoke(host, a, 1);
    engine::Object::Destroy(host->gameObject());
    // Destroy is given a frame to take effect before the checks.
    Frames(1);
    EXPECT_FALSE(MonoUtility::IsInvoking(host, a));
    // PendingCount takes no host, so this shows that nothing is left over for any component.
    EXPECT_EQ(MonoUtility::PendingCount(), 0u);
    Run(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(Routines, ADestroyedComponentsCallsAreDroppedWithoutAnyoneAsking) {
    // What a pending call holds is let go once its component is gone; no
    // query runs in between.
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        auto* h = engine::GameObject::Create("caller")->AddComponent<Host>();
        auto held = std::make_shared<int>(0);
        // Both callbacks own a share of the value, so the weak pointer expires only when the two
        // of them have been freed.
        std::weak_ptr<int> watch = held;
        MonoUtility::Invoke(h, [held] { ++*held; }, 5, 3);
        MonoUtility::WaitFrame(h, [held] { ++*held; }, 100);
        // Gives up the test's own share, so that only the pending calls keep the value alive.
        held.reset();
        Frames(1);
        // Proves that the calls still hold the value before the destruction. Neither the 5 s nor
        // the 100 frames are near their end.
        ASSERT_FALSE(watch.expired());
        if (wholeObject) engine::Object::Destroy(h->gameObject());
        else engine::Object::Destroy(h);
        Frames(2);
        EXPECT_TRUE(watch.expired());
    }
    // Asked only after the loop, so that it cannot be this query that drops the calls.
    EXPECT_EQ(MonoUtility::PendingCount(), 0u);
}

TEST_F(Routines, WaitUtilChecksFromTheNextFrameAndSurvivesTheCaller) {
    int calls = 0;
    bool ready = true;
    Frames(1);  // the host has started
    MonoUtility::WaitUtil(host, [&] { return ready; }, [&] { ++calls; });
    // The condition is already true, yet nothing runs within the call itself.
    EXPECT_EQ(calls, 0);
    // The host is gone before the first check, and the callback still runs in the next frame.
    engine::Object::DestroyImmediate(host->gameObject());
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, ExecuteOnceRunsAtOnceAndKeepsTheRoutinesWaits) {
    std::vector<std::string> log;
    CoroutineManager::Instance()->ExecuteOnce(Steps(log));
    // The routine runs up to its first wait inside the call, with no frame in between.
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    // 0.85 s is short of the 1 s wait, and the 0.2 s below bring it to 1.05 s.
    Run(0.85);
    EXPECT_EQ(log.size(), 2u);
    Run(0.2);
    EXPECT_EQ(log.size(), 3u);
}

// Each untracked run takes an id as a kept one does, runs a nested routine
// within the same steps and has its error logged on the runner.
TEST_F(Routines, ExecuteOnceTakesAnIdAndRunsNestedRoutinesAndErrorsAsAnyRoutine) {
    std::vector<std::string> log;
    auto* cm = CoroutineManager::Instance();
    // Reading NextId takes no id: the untracked run gets this value and the Execute at the end
    // gets the next, despite the read in between.
    const int32_t before = CoroutineController::NextId();
    cm->ExecuteOnce(Outer(log));
    EXPECT_EQ(CoroutineController::NextId(), before + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"in"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"in", "out", "after"}));
    Frames(1);
    EXPECT_TRUE(Log::Contains("Exception in CoroutineManager on"));
    EXPECT_TRUE(Log::Contains("a routine: boom"));
    EXPECT_EQ(cm->Execute(Steps(log), false), before + 1);
}

TEST_F(Routines, APausedRoutineEndsAtItsNextStepAndContinueDoesNotReviveIt) {
    std::vector<std::string> log;
    auto* cm = CoroutineManager::Instance();
    int id = cm->Execute(Steps(log));
    cm->Pause(id);
    cm->Continue(id);  // before the next step: nothing changes
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    cm->Pause(id);
    // Longer than the 1 s wait, so the routine's next step falls due while it is paused, and that
    // ends the run. The later Continue finds nothing to resume.
    Run(2);
    cm->Continue(id);
    Run(2);
    EXPECT_EQ(log.size(), 2u);
    // A restart drives the same routine on from where it stood.
    cm->ResetStart(id);
    Run(1.1);
    // A routine begun anew would have logged "1" and "2" again and made the log longer than 3.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Routines, AnUnknownIdIsLoggedAndIgnored) {
    // The call must return normally. The logged text says that there is no controller with this
    // id.
    CoroutineManager::Instance()->Stop(12345);
    EXPECT_TRUE(Log::Contains("没有此id的控制器，id：12345"));
}

TEST_F(Routines, AWaitingControllerStartsOnlyWhenAsked) {
    std::vector<std::string> log;
    auto* cm = CoroutineManager::Instance();
    // With false the routine is only registered: three frames pass without its first line.
    int id = cm->Execute(Steps(log), false);
    Frames(3);
    EXPECT_TRUE(log.empty());
    cm->StartExecute(id);
    // StartExecute runs the first part within the call, as a direct start does.
    EXPECT_EQ(log.size(), 1u);
    auto controller = cm->GetController(id);
    ASSERT_TRUE(controller && controller->item);
    // A routine waiting at its first yield counts as running.
    EXPECT_EQ(controller->item->State, CoroutineItem::CoroutineState::Running);
}
