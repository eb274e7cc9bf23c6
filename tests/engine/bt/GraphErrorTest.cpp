/*
 * Loads faulty graph files and checks that the tree stays unloaded and the log tells where the
 * fault is. Each case gives a graph text and the phrases the log must contain; the case name
 * becomes the file name. A last test uses a sound graph to check that a derived task registered
 * under its base's name is the one created.
 */
#include "engine/bt/BasicTasks.h"
#include "tests/engine/bt/BtTestUtil.h"

using namespace engine;
using namespace engine::bt;
using namespace bttest;

namespace {

struct BadGraph {
    const char* name;
    const char* text;  // nullptr: no file at all
    std::vector<const char*> mentions;
};

class GraphErrors : public BtFixture, public ::testing::WithParamInterface<BadGraph> {};

}  // namespace

TEST_P(GraphErrors, NameTheFileAndTheNodeAndTheTreeDoesNotRun) {
    const std::string file = std::string(GetParam().name) + ".json";
    if (GetParam().text) WriteGraph(file, GetParam().text);
    BehaviorTree* tree = Spawn(file);
    // Two frames give a tree that wrongly loaded the chance to start.
    Frames(2);
    EXPECT_FALSE(tree->Loaded());
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_TRUE(Log::Contains(file)) << "the graph file is named";
    for (const char* m : GetParam().mentions) EXPECT_TRUE(Log::Contains(m)) << m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphErrors,
    ::testing::Values(
        BadGraph{"UnknownClass", R"({"root": {"class": "Selector", "children": [{"class": "Wait"}, {"class": "Nope"}]}})",
                 {"node root/1", "unknown task class \"Nope\""}},
        BadGraph{"WrongType", R"({"variables": {"Speed": "Vector3"},
                 "root": {"class": "Wait", "fields": {"waitTime": {"var": "Speed"}}}})",
                 {"node root (Wait)", "variable \"Speed\" is a Vector3, the field needs a Float"}},
        BadGraph{"MissingVariable", R"({"root": {"class": "Wait", "fields": {"waitTime": {"var": "Later"}}}})",
                 {"node root (Wait)", "no variable \"Later\""}},
        BadGraph{"UnknownField", R"({"root": {"class": "Wait", "fields": {"waitTme": 2}}})",
                 {"node root (Wait)", "\"waitTme\" is not a field of Wait"}},
        BadGraph{"DecoratorChildren", R"({"root": {"class": "Inverter", "children": []}})",
                 {"node root (Inverter)", "takes one child, has 0"}},
        BadGraph{"Malformed", R"({"root": {"class": "Wait",)", {"malformed JSON"}},
        BadGraph{"Missing", nullptr, {"not found"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The game's own task under an engine task's name.
int gMyWaitStarts = 0;
class MyWait : public Wait {
public:
    void OnStart() override {
        // The base call keeps the waiting itself at work; the test still expects the wait to
        // finish.
        Wait::OnStart();
        ++gMyWaitStarts;
    }
};
// Registers before main runs, for the whole test program. The order between source files is
// unspecified, so the test cannot count on this entry coming after the engine's.
TaskRegistrar<MyWait> sMyWait("Wait");

}  // namespace

TEST_F(BtFixture, DerivedTaskTakesOverTheNameOfItsBase) {
    WriteGraph("Pause.json", R"({"root": {"class": "Wait", "fields": {"waitTime": 0.5}}})");
    BehaviorTree* tree = Spawn("Pause.json");
    Frames(1);
    EXPECT_EQ(gMyWaitStarts, 1);
    EXPECT_NE(dynamic_cast<MyWait*>(tree->Root()), nullptr);
    // 41 frames at 1/60 s are about 0.68 s, past the 0.5 s wait.
    Frames(40);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
}
