// A frame of the front desk: eight customers walking on the walk mesh to and
// from their spots (one over the landing link), their bubbles, and the
// special, resource and common dispatchers checking the desk every frame.
// Each arrived customer is served at once, so the desk keeps eight walkers.

#include <benchmark/benchmark.h>

#include "bench/economy/EconomyBench.h"
#include "engine/core/Scene.h"
#include "game/core/UserData.h"
#include "game/economy/Customer.h"
#include "game/economy/OrderManager.h"
#include "game/economy/OrderModel.h"
#include "game/ui/HeaderDlg.h"

using namespace engine;

namespace {

void BM_DeskFrameWithEightWalkers(benchmark::State& state) {
    economy_bench::BenchWorld world("desk");
    game::UIManager* ui = world.ui;
    GameObject* headers = GameObject::Create("HeaderDlg");
    headers->transform()->SetParent(ui->rootList[0].get(), false);
    headers->AddComponent<game::HeaderDlg>();
    auto desk = Resources::Load<PrefabAsset>("Prefabs/Scene/FrontDesk");
    if (desk && desk->prefab) Instantiate(*desk->prefab);
    game::UserData* user = game::UserData::Instance();
    user->technologyLevel = 5;
    user->deskMaxCustomerNum = 8;
    user->orderDispatchTime = 0;
    game::OrderManager* manager = game::OrderManager::Instance();
    manager->Init();
    manager->IsStartAddOrder = true;
    game::OrderModel* model = game::OrderModel::Instance();
    int64_t served = 0;
    auto serveArrived = [model, manager, &served] {
        for (size_t i = model->offlineOrderList.size(); i-- > 0;)
            if (model->offlineOrderList[i]->isArriveDesk) {
                manager->CompleteOfflineOrder(model->offlineOrderList[i]);
                ++served;
            }
    };
    // Into the steady flow before measuring.
    for (int i = 0; i < 600; ++i) {
        World::Get().Step(1.0f / 60);
        serveArrived();
    }
    for (auto _ : state) {
        World::Get().Step(1.0f / 60);
        serveArrived();
    }
    state.counters["customers"] = static_cast<double>(manager->personManager->customerDict.size());
    int32_t walking = 0;
    for (const auto& [order, customer] : manager->personManager->customerDict)
        if (customer.get() && customer->isMoving) ++walking;
    state.counters["walking"] = walking;
    state.counters["served"] = static_cast<double>(served);
}
BENCHMARK(BM_DeskFrameWithEightWalkers)->Unit(benchmark::kMicrosecond);

}  // namespace
