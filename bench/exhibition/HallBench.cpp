// A frame of a busy exhibition hall: three booths showing goods with their
// coin piles ticking (without counters built they award nothing), 27 strollers walking the hall's waypoints on the walk mesh and
// talking, and three buyers standing at the sale points with their bubbles,
// each with its state machine and walking agent. Nobody leaves and nobody
// new comes while it is measured.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/common/ResetWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/ExhibitionCoin.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/exhibition/MyRVOAgent.h"
#include "game/exhibition/ShopErFsm.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

void Step() { World::Get().Step(1.0f / 60); }

void BM_BusyHallFrame(benchmark::State& state) {
    const auto save = bench::FreshWorld("station-bench-hall");
    Random::InitState(7);
    auto* ui = GameObject::Create("UIManager")->AddComponent<game::UIManager>();
    GameObject* headers = GameObject::Create("ExhibitionHeaderDlg");
    headers->transform()->SetParent(ui->rootList[0].get(), false);
    headers->AddComponent<game::ExhibitionHeaderDlg>();
    Step();

    game::WarehouseMgr* store = game::WarehouseMgr::Instance();
    store->Init();
    game::ExhibitionData::Instance()->Init(3);
    game::ExhibitionMgr* hall = game::ExhibitionMgr::Instance();
    hall->Init();
    Step();
    const int32_t goods[] = {1100, 1101, 1102};
    for (int32_t i = 0; i < 3; ++i) {
        (*game::ExhibitionData::Instance()->boothList)[i].isUnlock = true;
        store->AddGoodsItem(goods[i], 1, 1);
        hall->selectIndex = i;
        hall->RefreshExhibitionShow(goods[i], 1);
    }
    // Nobody new during the measurement.
    for (const auto& booth : *hall->boothInfos) booth->ShopErShowTime = 1e9;
    hall->buyCousterShowTime = 1e9f;
    auto keep = [](game::ShopEr* v) {
        auto* fsm = v->GetComponent<game::ShopErFsm>();
        if (auto* s = fsm->State<game::ShopErStrollState>(game::EShopErState::Stroll)) s->strollCD = 1e9f;
        return fsm;
    };
    for (int32_t i = 0; i < 27; ++i) hall->CreateShopEr(i % 3);
    for (auto& [id, v] : hall->normalDic) keep(v.get());
    for (int32_t i = 0; i < 3; ++i) {
        hall->CreatBuyShopEr(i);
        game::ShopErFsm* fsm = keep(hall->shopDic[goods[i]].get());
        fsm->Enter(game::EShopErState::Buy);
        fsm->State<game::ShopErBuyState>(game::EShopErState::Buy)->waitCD = 1e9f;
    }
    // Into the steady walk: paths found, buyers at their booths.
    for (int i = 0; i < 1800; ++i) Step();
    for (auto _ : state) Step();

    int32_t walking = 0, buying = 0;
    for (auto& [id, v] : hall->normalDic)
        if (v && v->rvoAgent && v->rvoAgent->isCanMove) ++walking;
    for (auto& [id, v] : hall->shopDic)
        if (v && v->buyItem) ++buying;
    state.counters["visitors"] = static_cast<double>(hall->normalDic.size() + hall->shopDic.size());
    state.counters["walking"] = walking;
    state.counters["buying"] = buying;
    int32_t piles = 0;
    for (const auto& booth : *hall->boothInfos)
        if (booth->coinBnt && booth->coinBnt->isVisible) ++piles;
    state.counters["piles"] = piles;
    bench::ResetWorld();
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_BusyHallFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
