// The step base: the record's status follows the guide events, the
// statistics, the end of a main step and the chaining into the next step.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/guide/BaseGuideStep.h"
#include "tests/game/guide/GuideFixture.h"

using namespace game;
using guide_test::GuideFixture;
using guide_test::Status;

namespace {

using M = GuideMainStep;
using Lines = std::vector<std::string>;

// Builds a step on its own object. The ids and flags are set before InitData because the set-up
// carries them into the guide record, where the first test reads isLastStep back.
BaseGuideStep* Step(M main, int32_t index, bool last = false, bool autoNext = false) {
    engine::GameObject* go = engine::GameObject::Create("step");
    auto* step = go->AddComponent<BaseGuideStep>();
    step->mainId = main;
    step->stepIndex = index;
    step->isLastStep = last;
    step->autoNext = autoNext;
    step->isInit = false;
    step->InitData();
    return step;
}

TEST_F(GuideFixture, TheEndOfALastChainedStepEndsItsMainStepThenCountsThenStartsTheNext) {
    GuideManager* g = With({});
    WatchGuide();
    Step(M::FirstCustomer, 4, true, true);
    Step(M::FirstMake, 0);
    EXPECT_TRUE(g->GetGuideStepData(M::FirstCustomer, 4).isLastStep);
    // Seen() starts afresh from here, so nothing from the set-up enters the comparison.
    engine::Log::ClearLines();

    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", M::FirstCustomer, 4);
    // The event triggered here is listed last: the other four are raised while it is still being
    // handled. FirstCustomer prints as 2 and FirstMake as 3, so the chain from the last sub-step
    // 2,4 leads to 3,0.
    EXPECT_EQ(Seen(), (Lines{"EventGuideMainStepOver 2,4", "Guide_Complete_Novice_2", "Guide_Enter_Novice_3",
                             "EventGuideSubStepStart 3,0", "EventGuideSubStepOver 2,4"}));
    EXPECT_TRUE(g->IsCompleteMainGuide(M::FirstCustomer));
    EXPECT_EQ(g->GetMinStepStatus(M::FirstMake, 0), Status::Start);
}

TEST_F(GuideFixture, AStartCountsOnlyASubStepZeroAndAChainInsideAStepLogsItsPair) {
    GuideManager* g = With({});
    WatchGuide();
    BaseGuideStep* counter = Step(M::BuildCounter, 0);
    Step(M::BuildCounter, 2);
    Step(M::FirstMake, 1, false, true);
    Step(M::FirstMake, 2);
    // A second set-up adds no second subscription.
    counter->InitData();
    auto* events = EventManager::Instance();
    engine::Log::ClearLines();

    events->TriggerEvent("EventGuideSubStepStart", M::BuildCounter, 0);
    events->TriggerEvent("EventGuideSubStepStart", M::BuildCounter, 2);
    // Guide_Enter_Novice_1 appears once: sub-step 2 adds none, and a doubled subscription of the
    // counter step would have repeated it.
    EXPECT_EQ(Seen(), (Lines{"Guide_Enter_Novice_1", "EventGuideSubStepStart 1,0", "EventGuideSubStepStart 1,2"}));
    EXPECT_EQ(g->GetMinStepStatus(M::BuildCounter, 2), Status::Start);
    EXPECT_FALSE(counter->IsComplete());

    engine::Log::ClearLines();
    events->TriggerEvent("EventGuideSubStepOver", M::FirstMake, 1);
    EXPECT_TRUE(engine::Log::Contains("OnEventGuideSubStepOver:FirstMake,1"));
    // Step 1 isn't the last, so the chain stays within FirstMake and no main step end or
    // Guide_Complete line appears. Starting 3,2 gives no Guide_Enter line either, as it isn't
    // sub-step zero.
    EXPECT_EQ(Seen(), (Lines{"EventGuideSubStepStart 3,2", "EventGuideSubStepOver 3,1"}));
    EXPECT_EQ(g->GetMinStepStatus(M::FirstMake, 1), Status::Complete);
    EXPECT_EQ(g->GetMinStepStatus(M::FirstMake, 2), Status::Start);

    // A destroyed step hears nothing more.
    engine::Object::DestroyImmediate(counter->gameObject());
    // The status is put back to None so that a handler still alive would be noticed, as it would
    // turn it to Complete.
    g->GetGuideStepData(M::BuildCounter, 0).status = Status::None;
    events->TriggerEvent("EventGuideSubStepOver", M::BuildCounter, 0);
    EXPECT_EQ(g->GetMinStepStatus(M::BuildCounter, 0), Status::None);
}

TEST_F(GuideFixture, StepsCompareByMainStepThenSubStep) {
    BaseGuideStep* a = Step(M::FirstCustomer, 1);
    // The main step decides first: BuildCounter 9 sorts before FirstCustomer 1 despite its higher
    // index, giving 1. Equal ids give 0 even for two separate objects.
    struct Case {
        M main;
        int32_t step;
        int32_t result;
    } cases[] = {{M::FirstCustomer, 3, -1}, {M::BuildCounter, 9, 1}, {M::FirstCustomer, 1, 0}, {M::FirstMake, 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(a->CompareTo(*Step(c.main, c.step)), c.result) << c.step;
    EXPECT_FALSE(a->CheckTrigger());
    EXPECT_NE(a->ToString().find("\"autoNext\":false"), std::string::npos) << a->ToString();
}

}  // namespace
