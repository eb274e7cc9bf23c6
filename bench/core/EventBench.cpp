// A raise of one key with 20 subscribers of mixed signatures; the goal is
// under 2 us per raise.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Statics.h"
#include "game/core/EventManager.h"
#include "game/core/ResEnum.h"

namespace {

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
    std::vector<Listener> listeners(20);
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
    const std::string text = "coin";
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) em->TriggerEvent("UpdateCoin", i, text);
    }
    int64_t total = 0;
    for (auto& l : listeners) total += l.sum;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["time_per_raise"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Statics::ResetAll();
}
BENCHMARK(BM_RaiseTwentyMixedSubscribers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
