/*
 * Checks tweens and sequences by stepping the world in fixed frames and reading the transforms and
 * callback counts afterwards. A tween is made by a DO... call and needs no further start;
 * World::Step moves it on, and Tweens finds it again by target or id. The fixture clears the world
 * and the tweens around each test, because both are global. With the default step of 0.1 s, frame
 * counts read as tenths of a second, and the expected values follow from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct TweenFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Tweens::KillAll();
        Tweens::Update(0, 0);  // drop the killed ones
        Clock::SetManual(WallClock::now());
    }
    void TearDown() override {
        Tweens::KillAll();
        World::Get().Reset();
    }
    // Ten frames make one second unless dt is given.
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    static Transform* Make(const char* name) { return GameObject::Create(name)->transform(); }
};

TEST_F(TweenFixture, JoinedTweensEndTogetherWithOneCallbackEach) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    int aDone = 0, bDone = 0, seqDone = 0;
    Sequence s = Tweens::NewSequence();
    // Join puts the second tween at the start of the first, so the sequence lasts 3 s, not 6.
    s.Append(DOLocalMoveX(a, 6, 3).OnComplete([&] { ++aDone; }))
        .Join(DOScale(b, 4.0f, 3).OnComplete([&] { ++bDone; }))
        .OnComplete([&] { ++seqDone; });
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    // 2.9 s of 3: one frame before the end nothing may have arrived or called back.
    Frames(29);
    EXPECT_LT(a->localPosition().x, 6.0f);
    EXPECT_LT(b->localScale().x, 4.0f);
    EXPECT_EQ(aDone + bDone + seqDone, 0);

    Frames(1);
    EXPECT_FLOAT_EQ(a->localPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(b->localScale().x, 4.0f);
    // A further second past the end shows that no callback fires twice.
    Frames(10);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(seqDone, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, TimeScaleZeroHoldsScaledTweensOnly) {
    Transform* scaled = Make("scaled");
    Transform* unscaled = Make("unscaled");
    DOLocalMoveX(scaled, 1, 0.5f);
    // SetUpdate(true) makes the tween run on unscaled time.
    DOLocalMoveX(unscaled, 1, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0);
    // One second, twice the tween's length: enough for the unscaled one to finish while the other
    // stays at 0.
    Frames(10);
    EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->localPosition().x, 1.0f);
    Time::SetTimeScale(1);
    // Exactly the tween's 0.5 s, so the time spent at scale zero must not have shortened or
    // lengthened it.
    Frames(5);
    EXPECT_FLOAT_EQ(scaled->localPosition().x, 1.0f);
}

TEST_F(TweenFixture, KillByTargetIsSilentCompleteByTargetCallsBack) {
    Transform* killed = Make("killed");
    Transform* completed = Make("completed");
    int killedDone = 0, killedKill = 0, completedDone = 0;
    Tweener k = DOLocalMoveY(killed, 10, 2).OnComplete([&] { ++killedDone; }).OnKill([&] { ++killedKill; });
    DOLocalMoveY(completed, 10, 2).OnComplete([&] { ++completedDone; });
    Frames(5);

    EXPECT_TRUE(Tweens::IsTweening(killed));
    // Kill and Complete return how many tweens they matched. Kill leaves the value where it is and
    // calls OnKill but not OnComplete; Complete jumps to the end value and calls OnComplete.
    EXPECT_EQ(Tweens::Kill(killed), 1);
    EXPECT_EQ(Tweens::Complete(completed), 1);
    EXPECT_FALSE(Tweens::IsTweening(killed));
    EXPECT_FALSE(Tweens::IsTweening(completed));
    float stoppedAt = killed->localPosition().y;
    EXPECT_GT(stoppedAt, 0.0f);
    EXPECT_LT(stoppedAt, 10.0f);
    EXPECT_FLOAT_EQ(completed->localPosition().y, 10.0f);
    EXPECT_EQ(completedDone, 1);

    // The killed handle is inert.
    k.Complete();
    k.Restart();
    // Three seconds, longer than the whole tween, so a revived one would have moved the transform.
    Frames(30);
    EXPECT_FLOAT_EQ(killed->localPosition().y, stoppedAt);
    EXPECT_EQ(killedDone, 0);
    EXPECT_EQ(killedKill, 1);
}

TEST_F(TweenFixture, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // at 0.5 s, 1 s, 1.5 s, 2 s
    } cases[] = {
        {LoopType::Restart, {0.5f, 1.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
        {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const auto& c : cases) {
        // The fixture runs this once per test, not per case, so the loop calls it to get rid of
        // the previous looper.
        SetUp();
        Transform* t = Make("looper");
        int steps = 0, done = 0;
        DOLocalMoveX(t, 1, 1)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++done; });
        for (float want : c.expected) {
            Frames(5);
            EXPECT_NEAR(t->localPosition().x, want, 1e-4f) << static_cast<int>(c.type);
        }
        // The last loop counts as a step too, in addition to the single completion.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenFixture, OutBackOvershootsAndSettles) {
    Transform* t = Make("pop");
    t->SetLocalScale(glm::vec3(0));
    DOScale(t, 1.0f, 0.5f).SetEase(Ease::OutBack);
    float peak = 0;
    // Thirty frames at 60 per second cover the 0.5 s.
    for (int i = 0; i < 30; ++i) {
        World::Get().Step(1.0f / 60);
        peak = std::max(peak, t->localScale().x);
    }
    // OutBack passes its target before settling, so the highest scale seen must exceed 1, although
    // the tween ends there.
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
}

TEST_F(TweenFixture, ZeroLengthTweenAppliesOnTheNextUpdate) {
    Transform* t = Make("snap");
    int done = 0;
    DOLocalMove(t, glm::vec3(1000, 0, 0), 0).OnComplete([&] { ++done; });
    // Making the tween changes nothing yet, even with no length; the first step applies the value
    // and completes it.
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1000.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, DestroyedTargetStopsWithoutCallingBack) {
    GameObject* go = GameObject::Create("doomed");
    int done = 0;
    Tweener tw = DOMove(go->transform(), glm::vec3(5), 1).OnComplete([&] { ++done; });
    Frames(2);
    Object::DestroyImmediate(go);
    // Two seconds, well past the tween's 1 s end, so a late callback would have been counted.
    Frames(20);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenFixture, SequenceTimelineWithIntervalsCallbacksAndLoops) {
    std::vector<std::string> log;
    auto mark = [&](const char* what) {
        // Notes the callback's name with the time in tenths of a second; "mid@7" means it ran at
        // 0.7 s.
        return [&log, what] { log.push_back(std::string(what) + "@" + std::to_string(std::lround(Time::time() * 10))); };
    };
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(mark("start"))
        .AppendInterval(1)
        .AppendCallback(mark("end"))
        .InsertCallback(0.5f, mark("mid"))
        .PrependInterval(0.2f)
        .SetLoops(2);
    // False asks for the length of one loop, without the repeat.
    EXPECT_FLOAT_EQ(s.Duration(false), 1.2f);
    Frames(25);
    EXPECT_EQ(log, (std::vector<std::string>{"start@2", "mid@7", "end@12", "start@14", "mid@19", "end@24"}));
}

TEST_F(TweenFixture, SequencedTweensStartWhereTheyAreReached) {
    Transform* t = Make("steps");
    Sequence s = Tweens::NewSequence();
    // Both tweens are made while x is 0. The second must take its start value when the sequence
    // reaches it, so it runs from 1 to 3 and not from 0.
    s.Append(DOLocalMoveX(t, 1, 1).SetEase(Ease::Linear))
        .Append(DOLocalMoveX(t, 3, 1).SetEase(Ease::Linear))
        .SetLoops(2)
        .SetDelay(0.5f);
    int started = 0;
    s.OnStart([&] { ++started; });
    // 0.4 s, still inside the 0.5 s delay, so OnStart has to wait.
    Frames(4);
    EXPECT_EQ(started, 0);
    Frames(16);  // 1.5 s into the timeline: halfway from 1 to 3
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-4f);
    Frames(10);  // the second loop starts over from 0
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    // 4.5 s in total: the delay plus two loops of 2 s, which ends the sequence at 3.
    Frames(15);
    EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, FromJumpsAtOnceAndReturns) {
    Transform* t = Make("from");
    t->SetLocalPosition(glm::vec3(3, 0, 0));
    // From swaps the ends: x is set to 10 at once and then moves back to the 3 it had.
    DOLocalMoveX(t, 10, 1).From();
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
}

TEST_F(TweenFixture, PathKeepsAnEvenSpeedAndJumpArcs) {
    Transform* p = Make("path");
    // The path starts at the current position, so its legs are 10 and 30 units long. Over 4 s that
    // makes 10 units per second; sharing the time equally between legs would put x at 5 after one
    // second.
    DOLocalPath(p, {{10, 0, 0}, {10, 30, 0}}, 4, PathType::Linear).SetEase(Ease::Linear);
    Frames(10);  // a quarter of the way: 10 of 40 units
    EXPECT_NEAR(p->localPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(p->localPosition().y, 0.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(p->localPosition().y, 30.0f, 1e-3f);

    Transform* j = Make("jump");
    // One jump of height 2 in 1 s: halfway along, x is 2 and y is at its peak of 2, then y returns
    // to 0.
    DOLocalJump(j, glm::vec3(4, 0, 0), 2, 1, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(j->localPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(j->localPosition().y, 2.0f, 1e-3f);
    Frames(5);
    EXPECT_NEAR(j->localPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(j->localPosition().x, 4.0f, 1e-3f);
}

}  // namespace

TEST_F(TweenFixture, NothingOfADestroyedOwnerCallsBack) {
    struct Dialog : Behaviour {};
    auto* dialog = GameObject::Create("dialog")->AddComponent<Dialog>();
    Transform* panel = Make("panel");
    panel->SetParent(dialog->transform());
    // Not a child of the dialog, so it outlives it. Only SetOwner ties the first tween to the
    // dialog.
    Transform* elsewhere = Make("elsewhere");
    std::vector<std::string> calls;
    // A tween of something else, bound to the dialog.
    DOLocalMoveX(elsewhere, 5, 1).SetOwner(dialog).OnComplete([&] { calls.push_back("owned tween"); });
    // A sequence whose only tween animates the dialog's panel.
    Sequence s = Tweens::NewSequence();
    s.Append(DOScale(panel, 2.0f, 0.5f)).AppendCallback([&] { calls.push_back("sequence callback"); });
    s.AppendInterval(0.5f).OnComplete([&] { calls.push_back("sequence done"); });
    // The same, after the panel's part has played.
    Sequence late = Tweens::NewSequence();
    // Its panel tween is over after 0.1 s, before the dialog goes at 0.3 s. The sequence must stop
    // all the same, though just an interval and a callback are left.
    late.Append(DOScale(panel, 1.0f, 0.1f)).AppendInterval(1).AppendCallback([&] { calls.push_back("late callback"); });
    // The control: it has no link to the dialog, so its callback must still come at 2 s.
    Tweener free = DOLocalMoveX(elsewhere, 1, 2).OnComplete([&] { calls.push_back("free tween"); });
    Frames(3);
    Object::Destroy(dialog->gameObject());
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"free tween"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(late.IsActive());
}

TEST_F(TweenFixture, ByTargetAndIdFindTheTopLevelTweensInTheOrderTheyWereMade) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    std::vector<std::string> done;
    // Hands the tween back, so the calls below can go on to set its target or id.
    auto track = [&](Tweener t, const char* name) { return t.OnComplete([&done, name] { done.push_back(name); }); };
    track(DOLocalMoveX(a, 1, 1), "a1");
    track(DOLocalMoveY(b, 1, 1), "b1").SetId("shared");
    track(DOLocalMoveZ(a, 1, 1), "a2").SetId("shared");
    // The later target replaces the earlier one, so this tween counts for a and no longer for b.
    track(Tweens::Timer(1), "retargeted").SetTarget(b).SetTarget(a);
    // Here a is both target and id, so a search for a matches it twice but may count it once.
    track(Tweens::Timer(1), "same").SetTarget(a).SetId(a);
    Sequence s = Tweens::NewSequence();
    s.Append(track(DOScale(a, 2.0f, 1), "nested"));
    Tweens::Update(0, 0);
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_FALSE(Tweens::IsTweening("nobody"));
    // Just b1: "retargeted" has left b.
    EXPECT_EQ(Tweens::Complete(b), 1);
    EXPECT_EQ(Tweens::Complete("shared"), 1);  // b1 is gone already
    // With true the tweens are completed before they go, so a1, "retargeted" and "same" still call
    // back, in the order they were made.
    EXPECT_EQ(Tweens::Kill(a, true), 3);       // "same" counts once; the nested tween not at all
    EXPECT_EQ(Tweens::Kill("nobody"), 0);
    EXPECT_EQ(done, (std::vector<std::string>{"b1", "a2", "a1", "retargeted", "same"}));
    // The nested tween scales a but belongs to its sequence, so killing by target a leaves the
    // sequence running, and IsTweening(a) doesn't see it.
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
}
