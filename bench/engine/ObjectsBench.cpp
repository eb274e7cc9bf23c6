// Costs of the object model at scale: copying live objects, removing many
// siblings, and looking objects and components up.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/AllocCount.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Holds plain numbers, a string, and one reference inside the bullet and one outside it, the two
// cases that a copy has to tell apart.
class BulletBody : public Behaviour {
public:
    float speed = 12;
    int32_t damage = 3;
    std::string kind = "plain";
    Ref<GameObject> trail;       // inside the bullet
    Ref<Transform> shooter;      // outside it
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        v("speed", speed);
        v("damage", damage);
        v("kind", kind);
        v("trail", trail);
        v("shooter", shooter);
    }
    void OnHit() { ++damage; }
};
// Registers OnHit under its name as well, since BM_SendMessage calls it by that string.
ENGINE_REGISTER(BulletBody) { r.Method("OnHit", &BulletBody::OnHit); }

class Spark : public Behaviour {
public:
    float life = 0.5f;
    void VisitFields(Visitor& v) override {
        Behaviour::VisitFields(v);
        v("life", life);
    }
};
ENGINE_REGISTER_CLASS(Spark);

// Bare root objects that are there only to make the world larger.
void Filler(int count) {
    for (int i = 0; i < count; ++i) GameObject::Create("filler");
}

// A bullet: a root with its behaviour, a trail child and a spark under it.
GameObject* MakeBullet(Transform* shooter) {
    // The objects form a chain three deep, with the spark under the trail, so a copy has to go
    // below the first level of children. The shooter stays outside the bullet's tree.
    GameObject* bullet = GameObject::Create("Bullet");
    GameObject* trail = GameObject::Create("Trail");
    trail->transform()->SetParent(bullet->transform(), false);
    GameObject* spark = GameObject::Create("Spark");
    spark->transform()->SetParent(trail->transform(), false);
    spark->AddComponent<Spark>();
    auto* body = bullet->AddComponent<BulletBody>();
    body->trail = trail;
    body->shooter = shooter;
    return bullet;
}

// Copies of a 3-object bullet in a world of state.range(0) other objects.
void BM_CloneBullet(benchmark::State& state) {
    World::Get().Reset();
    // Comparing 0 with 20,000 fillers shows whether the cost of a copy depends on the size of the
    // world.
    Filler(static_cast<int>(state.range(0)));
    GameObject* gun = GameObject::Create("Gun");
    GameObject* bullet = MakeBullet(gun->transform());
    constexpr int kBatch = 100;
    std::vector<GameObject*> made;
    // Room for a whole batch, which clear() keeps, so the list itself allocates nothing while
    // allocations are counted.
    made.reserve(kBatch);
    uint64_t allocs = 0;
    for (auto _ : state) {
        // The count is taken around the copying alone; allocations made by the clean-up below stay
        // out of it.
        const uint64_t before = bench::Allocations();
        for (int i = 0; i < kBatch; ++i) made.push_back(Instantiate(bullet));
        allocs += bench::Allocations() - before;
        state.PauseTiming();
        for (auto* go : made) Object::DestroyImmediate(go);
        made.clear();
        World::Get().Step(1.0f / 60);
        state.ResumeTiming();
    }
    const double clones = static_cast<double>(state.iterations()) * kBatch;
    // Dividing by 1e6 makes the inverted rate come out in microseconds: 100 copies in 0.5 ms give
    // 5.
    state.counters["us_per_clone"] =
        benchmark::Counter(clones / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_clone"] = static_cast<double>(allocs) / clones;
    World::Get().Reset();
}
BENCHMARK(BM_CloneBullet)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

// Destroying 4,000 roots (or 4,000 children of one parent) oldest first, in one frame.
void BM_DestroyOldestFirst(benchmark::State& state) {
    // Argument 0 destroys roots and 1 destroys children of a single parent, to compare the two
    // kinds of sibling list.
    const bool children = state.range(0) != 0;
    World::Get().Reset();
    std::vector<GameObject*> list;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* parent = children ? GameObject::Create("Parent") : nullptr;
        list.clear();
        for (int i = 0; i < 4000; ++i) {
            GameObject* go = GameObject::Create("o");
            if (parent) go->transform()->SetParent(parent->transform(), false);
            list.push_back(go);
        }
        state.ResumeTiming();
        for (auto* go : list) Object::Destroy(go);
        // Inside the timed part, so removal work that Destroy leaves to the frame is counted too.
        World::Get().Step(1.0f / 60);
        state.PauseTiming();
        // The parent is not in the list, so it is removed here, untimed, or parents would add up
        // from round to round.
        if (parent) Object::DestroyImmediate(parent);
        state.ResumeTiming();
    }
    state.SetLabel(children ? "children of one parent" : "roots");
    World::Get().Reset();
}
BENCHMARK(BM_DestroyOldestFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// GetComponentInChildren on a 1,000-object tree whose root holds the component.
void BM_GetComponentInChildrenRootMatches(benchmark::State& state) {
    World::Get().Reset();
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Spark>();
    // Grows the tree level by level with up to ten children per node: 1 + 10 + 100 + 889 = 1,000.
    // The inner loop's test on made stops it partway through the last level.
    std::vector<Transform*> level{root->transform()};
    int made = 1;
    while (made < 1000) {
        std::vector<Transform*> next;
        for (Transform* p : level)
            for (int i = 0; i < 10 && made < 1000; ++i, ++made) {
                GameObject* go = GameObject::Create("n");
                go->transform()->SetParent(p, false);
                go->AddComponent<Spark>();
                next.push_back(go->transform());
            }
        level = next;
    }
    // Every node has a Spark, the root included, so the search can end at the first object; a time
    // that grows with the tree would mean it goes on.
    for (auto _ : state) benchmark::DoNotOptimize(root->GetComponentInChildren<Spark>());
    World::Get().Reset();
}
BENCHMARK(BM_GetComponentInChildrenRootMatches)->Unit(benchmark::kMicrosecond);

// Find by name, by tag and by class in a world of 5,000 objects; the one
// sought was made last.
void LookupWorld() {
    // The 2,500 odd-numbered objects get a Spark. Only the last object has the sought name, the
    // tag and a BulletBody, so a scan in order of creation has to pass all 5,000 others.
    World::Get().Reset();
    for (int i = 0; i < 5000; ++i) {
        GameObject* go = GameObject::Create("obj" + std::to_string(i));
        if (i % 2) go->AddComponent<Spark>();
    }
    GameObject* last = GameObject::Create("Target");
    last->SetTag("Player");
    last->AddComponent<BulletBody>();
}

void BM_FindByName(benchmark::State& state) {
    LookupWorld();
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find("Target"));
    World::Get().Reset();
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
    LookupWorld();
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::FindWithTag("Player"));
    World::Get().Reset();
}
BENCHMARK(BM_FindWithTag)->Unit(benchmark::kMicrosecond);

void BM_FindObjectOfType(benchmark::State& state) {
    LookupWorld();
    // No other object holds this class, so the Sparks are all misses for the search.
    for (auto _ : state) benchmark::DoNotOptimize(World::Get().FindObjectOfType<BulletBody>());
    World::Get().Reset();
}
BENCHMARK(BM_FindObjectOfType)->Unit(benchmark::kMicrosecond);

void BM_SendMessage(benchmark::State& state) {
    World::Get().Reset();
    GameObject* go = GameObject::Create("Target");
    // Spark registers no OnHit, so the message meets one component without the method and one with
    // it.
    go->AddComponent<Spark>();
    auto* body = go->AddComponent<BulletBody>();
    // Made once outside the loop, so building the string is neither timed nor counted as an
    // allocation.
    const std::string method = "OnHit";
    uint64_t allocs = 0;
    for (auto _ : state) {
        // The counter is read twice within each timed iteration, so the time shown includes those
        // two reads.
        const uint64_t before = bench::Allocations();
        go->SendMessage(method);
        allocs += bench::Allocations() - before;
    }
    // Marks the changed field as used, so the compiler has to keep the effect of the calls.
    benchmark::DoNotOptimize(body->damage);
    state.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    World::Get().Reset();
}
BENCHMARK(BM_SendMessage);

}  // namespace
