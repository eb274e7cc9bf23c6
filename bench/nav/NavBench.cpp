// One frame of a busy hall and a busy level: 50 walkers roaming the hall
// mesh and 100 monsters whose trees wander, spot the ship and chase it.
// Goal: under 0.3 ms per frame.

#include <benchmark/benchmark.h>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"

using namespace engine;

namespace {

// Centre of the level on x. The hall's floor spans x -30 to 30 and the level's 160 to 240, so the
// two meshes stay 130 units apart.
constexpr float kLevelX = 200.0f;

// Walks to random spots of the hall, one after the other.
class Roamer : public Behaviour {
public:
    // Set by BuildScene right after the component is added; Update uses it unchecked, so it must
    // be set before the first step.
    NavAgent* agent = nullptr;
    void Update() override {
        if (agent->hasPath() && !agent->reachedEndOfPath()) return;
        // The range stays 2 units inside the edges of the 60 by 40 floor.
        agent->SetDestination(glm::vec3(Random::Range(-28.0f, 28.0f), 0, Random::Range(-18.0f, 18.0f)));
    }
};

// The ship circles the level.
class Circler : public Behaviour {
public:
    void Update() override {
        // At 0.3 radians a second on a radius of 25 the ship makes 7.5 units a second and a lap in
        // about 21 s. That is faster than the Seek speed of 5, so a monster behind it drops back.
        const float a = Time::time() * 0.3f;
        transform()->SetPosition(glm::vec3(kLevelX + std::cos(a) * 25.0f, 0, std::sin(a) * 25.0f));
    }
};

// The chase stands before Wander in the Selector, so it is tried first. Both branches need the
// global "Ship", which BuildScene sets before any tree gets the graph.
const char* kMonsterGraph = R"({"root": {"class": "Selector", "children": [
    {"class": "Sequence", "abortType": "Both", "children": [
        {"class": "WithinDistance", "fields": {"targetObject": {"global": "Ship"}, "magnitude": 12}},
        {"class": "Seek", "fields": {"target": {"global": "Ship"}, "speed": 5, "arriveDistance": 1.5}}]},
    {"class": "Wander", "fields": {"speed": 2, "minWanderDistance": 3, "maxWanderDistance": 8}}]}})";

void BuildScene() {
    // The reset, the manual clock and the fixed seed come before any object is made, so that the
    // random choices repeat from run to run.
    World::Get().Reset();
    Clock::SetManual(WallClock::now());
    Random::InitState(7);
    auto* hall = GameObject::Create("Hall")->AddComponent<NavMeshSurface>();
    // The box is 1 high and centred at y -0.5, which puts the walking surface at y 0, where the
    // agents are placed.
    hall->boxes.push_back({glm::vec3(0, -0.5f, 0), glm::vec3(60, 1, 40)});
    for (int i = 0; i < 6; ++i)
        hall->obstacles.push_back({glm::vec3(-20.0f + i * 8.0f, 1, (i % 2) ? 8.0f : -8.0f), glm::vec3(4, 2, 3)});
    auto* level = GameObject::Create("Level")->AddComponent<NavMeshSurface>();
    level->boxes.push_back({glm::vec3(kLevelX, -0.5f, 0), glm::vec3(80, 1, 80)});
    // Built once both surfaces have their boxes and obstacles, and before the first agent exists.
    NavMesh::Rebuild();

    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("Visitor");
        // Ten columns by five rows: visitor 13 is in column 3, row 1, at x -9.5, z -8.
        go->transform()->SetPosition(glm::vec3(-26.0f + (i % 10) * 5.5f, 0, -16.0f + (i / 10) * 8.0f));
        auto* r = go->AddComponent<Roamer>();
        r->agent = go->AddComponent<NavAgent>();
    }
    auto* ship = GameObject::Create("Ship");
    ship->AddComponent<Circler>();
    bt::GlobalVariables::SetVariableValue("Ship", ship);
    // Parsed once and handed to all 100 trees.
    const Json graph = Json::parse(kMonsterGraph);
    for (int i = 0; i < 100; ++i) {
        auto* go = GameObject::Create("Monster");
        go->transform()->SetPosition(glm::vec3(kLevelX - 36.0f + (i % 10) * 8.0f, 0, -36.0f + (i / 10) * 8.0f));
        go->AddComponent<NavAgent>();
        auto* tree = go->AddComponent<bt::BehaviorTree>();
        // Keeps a tree going after its root finishes; one that stopped would drop out of the load
        // being measured.
        tree->restartWhenComplete = true;
        tree->SetGraphData(graph, "Monster.json");
    }
}

void BM_HallAndLevelFrame(benchmark::State& state) {
    BuildScene();
    for (int i = 0; i < 120; ++i) World::Get().Step(1.0f / 60);  // everyone under way
    for (auto _ : state) World::Get().Step(1.0f / 60);
    state.SetLabel("50 walkers, 100 monster trees");
    // Counted after the timing to show the load was real: agents faster than 0.1 out of 150, and
    // running trees out of 100.
    int moving = 0, running = 0;
    for (auto* a : World::Get().FindObjectsOfType<NavAgent>())
        if (glm::length(a->velocity()) > 0.1f) ++moving;
    for (auto* t : World::Get().FindObjectsOfType<bt::BehaviorTree>())
        if (t->IsRunning()) ++running;
    state.counters["moving"] = moving;
    state.counters["trees"] = running;
    World::Get().Reset();
}
BENCHMARK(BM_HallAndLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
