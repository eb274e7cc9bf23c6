/*
 * Runs a monster's behaviour tree on a nav mesh, frame by frame: a sight check on the global ship
 * gates a seek, so the tree first fails out of range, then, after a wider view distance and a
 * restart, walks there and succeeds.
 */
#include "engine/bt/MovementTasks.h"
#include "engine/nav/NavSurface.h"
#include "tests/engine/bt/BtTestUtil.h"

using namespace engine;
using namespace engine::bt;
using namespace bttest;

TEST_F(BtFixture, MonsterSeeksTheGlobalShipOnceItIsInView) {
    auto* floor = GameObject::Create("Floor")->AddComponent<NavMeshSurface>();
    floor->boxes.push_back({glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 40)});
    floor->SetDirty();
    auto* ship = GameObject::Create("Ship");
    // (8, 0, 6) lies 10 units from the origin, beyond a ViewDistance of 5 but within 20.
    ship->transform()->SetPosition(glm::vec3(8, 0, 6));

    WriteGraph("Monster.json", R"({"variables": {"ViewDistance": "Float"},
        "root": {"class": "Sequence", "children": [
            {"class": "WithinDistance", "fields": {"targetObject": {"global": "Ship"}, "magnitude": {"var": "ViewDistance"}}},
            {"class": "Seek", "fields": {"target": {"global": "Ship"}, "speed": 6, "arriveDistance": 0.5}}]}})");
    BehaviorTree* tree = Spawn("Monster.json");
    GameObject* monster = tree->gameObject();
    monster->AddComponent<NavAgent>();
    tree->SetVariableValue("ViewDistance", 5.0f);
    GlobalVariables::SetVariableValue("Ship", ship);
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Failure);  // too far to see

    tree->SetVariableValue("ViewDistance", 20.0f);
    tree->RestartBehavior();
    // The cap of 600 frames turns a seek that never arrives into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 600 && tree->IsRunning(); ++i) Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    EXPECT_LT(glm::distance(monster->transform()->position(), ship->transform()->position()), 0.6f);
    auto* agent = monster->GetComponent<NavAgent>();
    ASSERT_TRUE(agent);
    EXPECT_TRUE(agent->isStopped);  // stopped as the task ended
}
