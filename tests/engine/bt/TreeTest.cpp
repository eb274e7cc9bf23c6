/*
 * Checks how behaviour trees tick, wake, abort and talk to game code, using small JSON graphs
 * whose leaves are mostly probe tasks. The status table hands its graph straight to a BehaviorTree
 * component, while the other tests write a graph file and spawn a tree from it. Frames drives the
 * ticks, and most tests then compare the counts kept in Probes() under a probe's name. Those
 * counts add up over a test, so the expected numbers cover everything since the spawn.
 */
#include "tests/engine/bt/BtTestUtil.h"

using namespace engine;
using namespace engine::bt;
using namespace bttest;

BT_REGISTER_TASK(Probe);
BT_REGISTER_TASK(Flag);

namespace {

using BtTest = BtFixture;

Json Leaf(const char* result, const char* name = nullptr) {
    Json j = {{"class", "Probe"}, {"fields", {{"result", result}}}};
    if (name) j["name"] = name;
    return j;
}
Json Node(const char* cls, std::vector<Json> children) {
    return Json{{"class", cls}, {"children", children}};
}

struct StatusCase {
    const char* name;
    Json root;
    TaskStatus expected;
};

class Statuses : public BtFixture, public ::testing::WithParamInterface<StatusCase> {};

}  // namespace

TEST_P(Statuses, AfterOneTick) {
    auto* go = GameObject::Create("Tree");
    auto* tree = go->AddComponent<BehaviorTree>();
    ASSERT_TRUE(tree->SetGraphData(Json{{"root", GetParam().root}}, "table.json"));
    Frames(1);
    // A tree still at work counts as Running whatever ExecutionStatus holds, so waiting cases can
    // sit in the same table as finished ones.
    const TaskStatus got = tree->IsRunning() ? TaskStatus::Running : tree->ExecutionStatus();
    EXPECT_EQ(StatusName(got), std::string(StatusName(GetParam().expected)));
}

// Siblings are picked so that a wrong order shows: a third child that ran would leave
// SequenceStopsAtFailure Running. The repeater needs three rounds and one tick gives it one, so it
// is still Running. The case name becomes the test's suffix, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Composites, Statuses,
    ::testing::Values(
        StatusCase{"SelectorFirstSuccess", Node("Selector", {Leaf("Failure"), Leaf("Success")}), TaskStatus::Success},
        StatusCase{"SelectorAllFail", Node("Selector", {Leaf("Failure"), Leaf("Failure")}), TaskStatus::Failure},
        StatusCase{"SelectorWaitsOnRunning", Node("Selector", {Leaf("Running"), Leaf("Success")}), TaskStatus::Running},
        StatusCase{"SequenceAllSucceed", Node("Sequence", {Leaf("Success"), Leaf("Success")}), TaskStatus::Success},
        StatusCase{"SequenceStopsAtFailure", Node("Sequence", {Leaf("Success"), Leaf("Failure"), Leaf("Running")}),
                   TaskStatus::Failure},
        StatusCase{"SequenceWaitsOnRunning", Node("Sequence", {Leaf("Success"), Leaf("Running")}), TaskStatus::Running},
        StatusCase{"InverterOfSuccess", Node("Inverter", {Leaf("Success")}), TaskStatus::Failure},
        StatusCase{"InverterOfFailure", Node("Inverter", {Leaf("Failure")}), TaskStatus::Success},
        StatusCase{"InverterOfRunning", Node("Inverter", {Leaf("Running")}), TaskStatus::Running},
        StatusCase{"SequenceOfInvertedFailure", Node("Sequence", {Node("Inverter", {Leaf("Failure")}), Leaf("Success")}),
                   TaskStatus::Success},
        StatusCase{"ParallelAllSucceed", Node("Parallel", {Leaf("Success"), Leaf("Success")}), TaskStatus::Success},
        StatusCase{"ParallelFailsOnAnyFailure", Node("Parallel", {Leaf("Running"), Leaf("Failure")}), TaskStatus::Failure},
        StatusCase{"RepeaterRunsItsChildOncePerTick",
                   Json{{"class", "Repeater"}, {"fields", {{"count", 3}}}, {"children", {Leaf("Success")}}},
                   TaskStatus::Running}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BtTest, WakeHookRunsOnceWhenTheTreeLoadsAfterTheGameSetItUp) {
    WriteGraph("Probe.json", R"({"variables": {"self": "GameObject"}, "root": {"class": "Probe", "name": "p"}})");
    BehaviorTree* tree = Spawn("Probe.json");
    ASSERT_TRUE(tree->Loaded());
    tree->SetVariableValue("self", tree->gameObject());  // the game's Init, before the first frame
    // Loading alone must not wake the task: the variable set above has to be in place when the
    // first frame does, which sawSelf then confirms.
    EXPECT_EQ(Probes()["p"].awake, 0);
    Frames(2);
    EXPECT_EQ(Probes()["p"].awake, 1);
    EXPECT_TRUE(Probes()["p"].sawSelf);

    tree->SetEnabled(false);
    tree->SetEnabled(true);
    Frames(1);
    // Starts add up to 3: the first frame, the switch off and on, and this restart; the wake count
    // stays at 1.
    tree->RestartBehavior();
    Frames(1);
    EXPECT_EQ(Probes()["p"].awake, 1);
    EXPECT_EQ(Probes()["p"].start, 3);
}

TEST_F(BtTest, NamedEventReachesItsCallback) {
    WriteGraph("Attack.json", R"({"root": {"class": "Sequence", "children": [
        {"class": "SendEvent", "fields": {"eventName": "attack"}}, {"class": "Probe", "name": "idle"}]}})");
    BehaviorTree* tree = Spawn("Attack.json");
    int attacks = 0;
    const int32_t id = tree->RegisterEvent("attack", [&] { ++attacks; });
    // The event goes out in the first frame; a sequence that began again each frame would have
    // counted 3 here.
    Frames(3);
    EXPECT_EQ(attacks, 1);  // the sequence waits on its second child
    tree->SendEvent("attack");
    EXPECT_EQ(attacks, 2);
    tree->UnregisterEvent("attack", id);
    tree->SendEvent("attack");
    EXPECT_EQ(attacks, 2);
}

TEST_F(BtTest, DisablingTheTreeAbortsTheRunningTask) {
    WriteGraph("Run.json", R"({"root": {"class": "Sequence", "children": [{"class": "Probe", "name": "walk"}]}})");
    BehaviorTree* tree = Spawn("Run.json");
    Frames(3);
    // A reference, so the checks below read the live counts, including those DisableBehavior
    // changes at once, without a frame in between.
    Counts& c = Probes()["walk"];
    EXPECT_EQ(c.update, 3);
    EXPECT_EQ(c.end, 0);
    tree->DisableBehavior();
    EXPECT_EQ(c.abort, 1);
    EXPECT_EQ(c.end, 1);
    EXPECT_EQ(c.complete, 1);
    Frames(3);
    EXPECT_EQ(c.update, 3);
    EXPECT_FALSE(tree->IsRunning());

    tree->EnableBehavior();  // starts again from the root
    Frames(1);
    EXPECT_EQ(c.start, 2);
    EXPECT_EQ(c.update, 4);
}

TEST_F(BtTest, ConditionalAbortsSwitchBranchesBothWays) {
    WriteGraph("Alert.json", R"({"variables": {"Alert": {"type": "Bool", "value": false}},
        "root": {"class": "Selector", "children": [
            {"class": "Sequence", "abortType": "Both", "children": [
                {"class": "Flag", "fields": {"value": {"var": "Alert"}}}, {"class": "Probe", "name": "chase"}]},
            {"class": "Probe", "name": "wander"}]}})");
    BehaviorTree* tree = Spawn("Alert.json");
    // Alert is false, so the first branch fails at Flag and the selector falls through to wander.
    Frames(2);
    EXPECT_EQ(Probes()["wander"].update, 2);
    EXPECT_EQ(Probes()["chase"].start, 0);

    tree->SetVariableValue("Alert", true);  // a lower-priority branch gives way
    Frames(1);
    EXPECT_EQ(Probes()["wander"].abort, 1);
    EXPECT_EQ(Probes()["chase"].update, 1);

    tree->SetVariableValue("Alert", false);  // the branch itself gives up
    Frames(1);
    EXPECT_EQ(Probes()["chase"].abort, 1);
    // The second start is a fresh one: wander was aborted above, not paused, and the selector
    // comes back to it in the same frame.
    EXPECT_EQ(Probes()["wander"].start, 2);
    EXPECT_TRUE(tree->IsRunning());
}
