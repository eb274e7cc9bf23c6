// One goods delivery (quality roll, capacity check over every stack, store,
// task event) into a warehouse of 200 stacks: the shipped goods at two
// qualities each.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Storage.h"
#include "game/config/ConfigManager.h"
#include "game/core/UserData.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseData.h"
#include "game/economy/WarehouseMgr.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

void Reset() {
    World::Get().Reset();
    Statics::ResetAll();
    Storage::Close();
    game::ConfigManager::DestroyInstance();
}

void BM_DeliveryInto200Stacks(benchmark::State& state) {
    Reset();
    const fs::path save = fs::temp_directory_path() / ("station-bench-delivery-" + std::to_string(::getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    Application::SetFolders(STATION_INSTALL_DIR, save);
    Resources::SetInstallFolder(STATION_INSTALL_DIR);
    Clock::SetManual(WallClock::now());
    Settings::Set("offline", "true");
    GameObject::Create("UIManager")->AddComponent<game::UIManager>();
    World::Get().Step(1.0f / 60);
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
    Reset();
    fs::remove_all(save);
}
BENCHMARK(BM_DeliveryInto200Stacks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
