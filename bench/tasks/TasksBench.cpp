// A completed build heard by the global tasks: 30 open tasks of the four
// checker kinds, each tested against the station's records (every test finds
// its row and reads its arguments again), none of them passing.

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
#include "engine/input/Screen.h"
#include "engine/storage/Storage.h"
#include "game/config/ConfigDatabases.h"
#include "bench/common/ResetWorld.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/tasks/TaskRecords.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

void BM_GlobalTaskBuildCompleteScan(benchmark::State& state) {
    bench::ResetWorld();
    const fs::path save = fs::temp_directory_path() / ("bench-tasks-" + std::to_string(::getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    Application::SetFolders(STATION_INSTALL_DIR, save);
    Resources::SetInstallFolder(STATION_INSTALL_DIR);
    Clock::SetManual(WallClock::now());
    Settings::Set("offline", "true");
    GameObject::Create("UIManager")->AddComponent<game::UIManager>();
    World::Get().Step(1.0f / 60);

    // 30 rows that never pass: far more buildings, collections, a level and a research step than any station has.
    const char* args[] = {R"({"type":6,"count":50,"level":1})", R"({"type":0,"count":50})",
                          R"({"levelIdx":"9_9"})", R"({"bigType":0,"smallType":1,"level":50})"};
    std::string table = "编号/id|*|层级/layer|*|类型/type|*|图标/icon|*|标题/title|*|描述/desc|*|前置层级/unlocks|*|"
                        "奖励/rewardInfos|*|参数/args|*|启用/isUse";
    for (int id = 1; id <= 30; ++id) {
        const int type = id % 4;
        table += "\r\n" + std::to_string(id) + "|*|1|*|" + std::to_string(type) + "|*|GlobalTask_0|*|任务|*|描述|*|[]|*|" +
                 R"([{"type":0,"id":0,"count":100}])" + "|*|" + args[type] + "|*|0";
    }
    game::ConfigManager::Instance().GetDatabase<game::GlobalTaskConfigDatabase>()->LoadPlainText(table);
    game::TaskData* record = game::TaskData::Instance();
    if (record->globalTaskDatas.size() != 30) {
        state.SkipWithError("the 30 tasks were not added");
        return;
    }
    game::EventManager* events = game::EventManager::Instance();
    for (auto _ : state) {
        events->TriggerEvent("EventBuildComplete", game::BuildingConfigData{});
        benchmark::DoNotOptimize(record->globalTaskDatas.front()->status);
    }
    World::Get().Reset();
    Statics::ResetAll();
    Storage::Close();
    fs::remove_all(save);
}
BENCHMARK(BM_GlobalTaskBuildCompleteScan)->Unit(benchmark::kMicrosecond);

}  // namespace
