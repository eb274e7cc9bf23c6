// The opening steps' hooks that a whole-game run cannot single out: the
// customer's start of the steel works' lesson, and where a step finds the
// object it points at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/economy/Customer.h"
#include "game/guide/BuildSteelGuideStep.h"
#include "game/tasks/MainLineTaskData.h"
#include "tests/game/guide/GuideFixture.h"

using namespace game;
using guide_test::GuideFixture;
using Status = GuideStepData::GuideStepStatus;

namespace {

// A customer whose bubble the test taps.
class TappedCustomer : public Customer {
public:
    using Customer::OnBubbleClick;
};

// Adds a search for one exact event line to the shared guide fixture. The tests need no overlay,
// only records, events and objects built in code.
class OpeningStepsTest : public GuideFixture {
protected:
    // Compares whole lines, so "EventGuideSubStepStart 5,0" is not satisfied by a start of another
    // sub-step.
    static bool SeenLine(const std::string& line) {
        const auto seen = Seen();
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    }
};

// The tap may start (5, 0) only while main step 5 has no record. A running sub-step 1 or a
// completed last sub-step 8 must keep the tap from starting the lesson over.
TEST_F(OpeningStepsTest, ACustomerTapAtTheSecondOrderStartsTheSteelWorksOnlyFromItsFirstSubStep) {
    struct Case {
        const char* what;
        // Records added on top of main steps 1 to 4, which are complete in each case.
        std::vector<GuideStepData> extra;
        bool starts;
    };
    const Case cases[] = {
        {"the lesson pending", {}, true},
        {"inside the lesson", {Rec(5, 0, Status::Complete), Rec(5, 1, Status::Start)}, false},
        {"the lesson done", {Rec(5, 8, Status::Complete, true)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GuideStepData> records = DoneBefore(5);
        records.insert(records.end(), c.extra.begin(), c.extra.end());
        With(records);
        auto task = MainLineTaskData::Instance()->GetMainTaskData(0);
        ASSERT_NE(task, nullptr);
        // Set again in each pass, after the records are in place, to put the task at its second
        // order.
        task->taskCount = 2;
        WatchGuide();
        engine::Log::ClearLines();
        auto* customer = engine::GameObject::Create("Customer")->AddComponent<TappedCustomer>();
        customer->OnBubbleClick();
        EXPECT_EQ(SeenLine("EventGuideSubStepStart 5,0"), c.starts);
        // Removes the customer before the next case creates its own.
        engine::Object::DestroyImmediate(customer->gameObject());
    }
}

// Checks both lookups of a step: the target, by wired reference or by path, and the architecture
// that owns the step.
TEST_F(OpeningStepsTest, AStepUnderAnArchitectureModelFindsItsArchitectureAndItsTargetFromItsOwnPlace) {
    // architecture / build / model / step, with the work header beside the model.
    engine::GameObject* architecture = engine::GameObject::Create("no8");
    auto* own = architecture->AddComponent<BaseArchitecture>();
    engine::Transform* build = Node(architecture->transform(), "build")->transform();
    engine::Transform* header = Node(build, "HeaderPos/BuildWork/Bg")->transform();
    auto* step = Add<BuildSteelGuideStep>(build, "BuildAfter_1/5_5");
    struct Case {
        std::string path;
        engine::Transform* found;
    };
    // From "5_5" the first ".." is BuildAfter_1 and the second is build, so "../.." gives build
    // itself. A path may also begin at the root object's name. A missing node and an empty path
    // both give null.
    const Case cases[] = {
        {"../../HeaderPos/BuildWork/Bg", header},
        {"no8/build/HeaderPos/BuildWork/Bg", header},
        {"../..", build},
        {"../../HeaderPos/CompleteBtn", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        step->targetPath = c.path;
        EXPECT_EQ(step->Target(), c.found);
    }
    // A wired target wins over the path.
    step->target = engine::Ref<engine::Transform>(build);
    EXPECT_EQ(step->Target(), build);
    EXPECT_EQ(step->OwnArchitecture(), own);
    // The owner is looked for at a fixed height. Three levels above "5_5" is no8, which has the
    // component; three levels above "Inner/5_7" is only build, so the result is null.
    auto* deeper = Add<BuildSteelGuideStep>(build, "BuildAfter_1/Inner/5_7");
    EXPECT_EQ(deeper->OwnArchitecture(), nullptr);
}

}  // namespace
