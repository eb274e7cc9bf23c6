// A frame of 40 bound machine buildings on the shipped tables: 20
// accumulators producing with their countdown headers (collected as each
// cycle ends), 20 granaries, bunkers and rest rooms with their level-up
// headers (every machine has its level-up header). One frame step per iteration.

#include <benchmark/benchmark.h>

#include "bench/common/MachineStage.h"

namespace {

void BM_FrameOfFortyMachines(benchmark::State& state) {
    bench::MachineStage stage("station-bench-machines");
    if (const std::string err = stage.Check(); !err.empty()) state.SkipWithError(err.c_str());
    for (auto _ : state) {
        engine::World::Get().Step(1.0f / 60);
        stage.Collect();
    }
}
BENCHMARK(BM_FrameOfFortyMachines)->Unit(benchmark::kMicrosecond);

}  // namespace
