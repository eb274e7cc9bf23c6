// Raises of one key: 20 subscribers of mixed signatures (under 2 us a raise),
// 200 and 1,000 subscribers of one signature (under 2 us at 200, linear
// beyond), and 200 live subscribers among 2,000 whose objects were destroyed.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"

namespace {

// Each handler adds to sum, so every delivery leaves a result that is read after the loop and the
// calls cannot be optimized away.
struct Listener {
    int64_t sum = 0;
    void None() { ++sum; }
    void Int(int32_t v) { sum += v; }
    void IntText(int32_t v, const std::string& s) { sum += v + static_cast<int64_t>(s.size()); }
    void Float(float v) { sum += static_cast<int64_t>(v); }
    void Text(const std::string& s) { sum += static_cast<int64_t>(s.size()); }
    void Res(game::ResEnum r) { sum += static_cast<int32_t>(r); }
};

void BM_RaiseTwentyMixedSubscribers(benchmark::State& state) {
    engine::Statics::ResetAll();
    auto* em = game::EventManager::Instance();
    // Sized once and never grown, because the subscriptions keep pointers to the elements.
    std::vector<Listener> listeners(20);
    // Spreads 20 listeners over six signatures: None and Int get four each, the other four get
    // three each. The IntText ones also ask to be called last, so the raise has to deal with order
    // as well as with differing parameters.
    for (size_t i = 0; i < listeners.size(); ++i) {
        Listener* l = &listeners[i];
        switch (i % 6) {
            case 0: em->AddEvent("UpdateCoin", l, &Listener::None); break;
            case 1: em->AddEvent("UpdateCoin", l, &Listener::Int); break;
            case 2: em->AddEvent("UpdateCoin", l, &Listener::IntText, game::EventOrderEnum::Last); break;
            case 3: em->AddEvent("UpdateCoin", l, &Listener::Float); break;
            case 4: em->AddEvent("UpdateCoin", l, &Listener::Text); break;
            case 5: em->AddEvent("UpdateCoin", l, &Listener::Res); break;
        }
    }
    // Built once outside the loop, so making the string is not part of a raise.
    const std::string text = "coin";
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) em->TriggerEvent("UpdateCoin", i, text);
    }
    int64_t total = 0;
    for (auto& l : listeners) total += l.sum;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * 10000);
    // Inverting the rate gives seconds per raise: one iteration of 20 ms holds 10,000 raises,
    // which is 2 us each.
    state.counters["time_per_raise"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Done while the listeners still exist, since the subscriptions point into this function's
    // vector.
    engine::Statics::ResetAll();
}
BENCHMARK(BM_RaiseTwentyMixedSubscribers)->Unit(benchmark::kMillisecond);

// For loops that raise once per iteration, so the iterations are the raises. It gives the same
// inverted rate as the counter above, without the factor of 10,000.
void RaiseCounter(benchmark::State& state) {
    state.counters["time_per_raise"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N subscribers of one key, each its own object, all taking the raise's int.
void BM_RaiseManySubscribers(benchmark::State& state) {
    engine::Statics::ResetAll();
    auto* em = game::EventManager::Instance();
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    for (auto& l : listeners) em->AddEvent("UpdateCoin", &l, &Listener::Int);
    int32_t i = 0;
    for (auto _ : state) em->TriggerEvent("UpdateCoin", ++i);
    int64_t total = 0;
    for (auto& l : listeners) total += l.sum;
    benchmark::DoNotOptimize(total);
    RaiseCounter(state);
    engine::Statics::ResetAll();
}
// Five times the subscribers, so linear cost shows as about five times the time per raise.
BENCHMARK(BM_RaiseManySubscribers)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A component rather than a plain struct, so that its life ends with its game object and a
// subscription can outlast it.
struct Receiver : engine::Behaviour {
    int64_t sum = 0;
    void Int(int32_t v) { sum += v; }
};

// 200 live receivers and 2,000 whose objects were destroyed without unsubscribing.
void BM_RaiseLiveAmongDestroyed(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::Statics::ResetAll();
    auto* em = game::EventManager::Instance();
    std::vector<engine::GameObject*> dead;
    std::vector<Receiver*> live;
    // Every eleventh receiver stays alive: 2,200 / 11 = 200 live and 2,000 to destroy. Each live
    // one is followed by ten dead ones, so the two kinds are interleaved in order of subscription.
    for (int k = 0; k < 2200; ++k) {
        auto* go = engine::GameObject::Create("r");
        auto* r = go->AddComponent<Receiver>();
        em->AddEvent("UpdateCoin", r, &Receiver::Int);
        if (k % 11 == 0) live.push_back(r);
        else dead.push_back(go);
    }
    // Destroyed only after all have subscribed and before timing starts, so the first timed raise
    // is also the first to meet the dead subscribers.
    for (auto* go : dead) engine::Object::DestroyImmediate(go);
    int32_t i = 0;
    for (auto _ : state) em->TriggerEvent("UpdateCoin", ++i);
    int64_t total = 0;
    // The sums are read before the world is reset, because the receivers go with it.
    for (auto* r : live) total += r->sum;
    benchmark::DoNotOptimize(total);
    RaiseCounter(state);
    engine::Statics::ResetAll();
    engine::World::Get().Reset();
}
BENCHMARK(BM_RaiseLiveAmongDestroyed)->Unit(benchmark::kMicrosecond);

}  // namespace
