// One goods delivery (quality roll, capacity check over every stack, store,
// task event) into a warehouse of 200 stacks: the shipped goods at two
// qualities each.

#include <benchmark/benchmark.h>

#include "bench/economy/EconomyBench.h"
#include "game/core/UserData.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"

namespace {

void BM_DeliveryInto200Stacks(benchmark::State& state) {
    economy_bench::BenchWorld world("delivery");
    game::UserData::Instance()->propAccommodate = 1 << 30;
    game::WarehouseMgr* warehouse = game::WarehouseMgr::Instance();
    warehouse->Init();
    for (const auto& row : warehouse->GetCfgAllGoods()) {
        warehouse->AddGoodsItem(row->id, 2, 1);
        warehouse->AddGoodsItem(row->id, 1, 1);
    }
    const auto rows = warehouse->GetCfgAllGoods();
    const int32_t last = rows.back()->id;
    game::MakeManager* make = game::MakeManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(make->DeliverOne(last, glm::vec3(0), true));
    state.counters["stacks"] = static_cast<double>(game::WarehouseData::Instance()->goodsinfo.size());
}
BENCHMARK(BM_DeliveryInto200Stacks)->Unit(benchmark::kMicrosecond);

}  // namespace
