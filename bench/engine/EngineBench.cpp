// Frame loop and prefab costs of the object model.

#include <benchmark/benchmark.h>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The hook only adds one to a counter, so nearly all of the measured time is the engine's cost of
// reaching it.
class Ticker : public Behaviour {
public:
    int64_t ticks = 0;
    void Update() override { ++ticks; }
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        // The same name as the field in the JSON that MakeTree writes.
        v("ticks", ticks);
    }
};
ENGINE_REGISTER_CLASS(Ticker);

// One frame with 10,000 active components that each have a per-frame hook.
void BM_FrameWith10kUpdates(benchmark::State& state) {
    World::Get().Reset();
    // Only the children carry a Ticker: 10,000 of the 10,100 objects.
    for (int i = 0; i < 100; ++i) {
        GameObject* parent = GameObject::Create("p" + std::to_string(i));
        for (int j = 0; j < 100; ++j) {
            GameObject* go = GameObject::Create("c");
            go->transform()->SetParent(parent->transform(), false);
            go->AddComponent<Ticker>();
        }
    }
    // Takes the first-frame work of the new components out of the timing.
    World::Get().Step(1.0f / 60);
    for (auto _ : state) World::Get().Step(1.0f / 60);
    // An inverted rate is time per item: 1,000 frames in 0.1 s are ten million updates, which
    // gives 10 ns each.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Get().Reset();
}
BENCHMARK(BM_FrameWith10kUpdates)->Unit(benchmark::kMicrosecond);

// Builds a node and its subtree depth first. left is shared by all the calls and falls by one per
// node, so it limits the total and makes each name unique. Nodes at depth 3 get no children.
Json MakeTree(int& left, int depth) {
    Json o = Json::object();
    o["name"] = "n" + std::to_string(left);
    o["position"] = Json::array({1, 2, 3});
    o["components"] = Json::array({Json{{"class", "Ticker"}, {"fields", Json{{"ticks", 5}}}}});
    --left;
    Json children = Json::array();
    for (int i = 0; i < 9 && left > 0 && depth < 3; ++i) children.push_back(MakeTree(left, depth + 1));
    if (!children.empty()) o["children"] = children;
    return o;
}

// Instantiating a 1,000-object prefab (and destroying it again, untimed).
void BM_Instantiate1000ObjectPrefab(benchmark::State& state) {
    World::Get().Reset();
    int left = 1000;
    // Nine children on each of three levels give 1 + 9 + 81 + 729 = 820 nodes. The loop below
    // hangs the other 180 under the root as leaves, since depth 3 stops them from branching.
    Json root = MakeTree(left, 0);
    while (left > 0) root["children"].push_back(MakeTree(left, 3));
    Prefab prefab(root, "bench");
    for (auto _ : state) {
        GameObject* go = Instantiate(prefab);
        benchmark::DoNotOptimize(go);
        state.PauseTiming();
        Object::DestroyImmediate(go);
        state.ResumeTiming();
    }
    World::Get().Reset();
}
BENCHMARK(BM_Instantiate1000ObjectPrefab)->Unit(benchmark::kMillisecond);

// The routine has no end and sleeps 1000 s, or 60,000 frames, at a time, so it stays alive while
// doing almost nothing.
class Runner : public Behaviour {
public:
    Routine Loop() {
        for (;;) co_yield WaitForSeconds(1000);
    }
};
ENGINE_REGISTER_CLASS(Runner);

// Returning 200 pooled objects (switching them off) while N routines run on
// other behaviours; each pooled object runs a routine of its own as well.
void BM_Return200PooledAmongRoutines(benchmark::State& state) {
    World::Get().Reset();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* r = GameObject::Create("busy")->AddComponent<Runner>();
        r->StartCoroutine(r->Loop());
    }
    std::vector<Runner*> pooled;
    for (int i = 0; i < 200; ++i) pooled.push_back(GameObject::Create("bullet")->AddComponent<Runner>());
    World::Get().Step(1.0f / 60);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto* r : pooled) {
            // Switching off stopped the routine, so every round turns the object on first and then
            // starts a new one.
            r->gameObject()->SetActive(true);
            r->StartCoroutine(r->Loop());
        }
        World::Get().Step(1.0f / 60);  // drops the routines stopped last time
        state.ResumeTiming();
        for (auto* r : pooled) r->gameObject()->SetActive(false);
    }
    World::Get().Reset();
}
BENCHMARK(BM_Return200PooledAmongRoutines)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Destroying 4,000 behaviours that each run a routine.
void BM_Destroy4000RoutineOwners(benchmark::State& state) {
    World::Get().Reset();
    std::vector<GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        // These pointers are to objects destroyed in the last round.
        objects.clear();
        for (int i = 0; i < 4000; ++i) {
            auto* r = GameObject::Create("r")->AddComponent<Runner>();
            r->StartCoroutine(r->Loop());
            objects.push_back(r->gameObject());
        }
        state.ResumeTiming();
        for (auto* go : objects) Object::DestroyImmediate(go);
        state.PauseTiming();
        // An untimed frame, so that leftovers of the stopped routines do not pile up from round to
        // round.
        World::Get().Step(1.0f / 60);
        state.ResumeTiming();
    }
    World::Get().Reset();
}
BENCHMARK(BM_Destroy4000RoutineOwners)->Unit(benchmark::kMillisecond);

}  // namespace
