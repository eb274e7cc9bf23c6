// The main line on the shipped tables: one wallet gain while ten tasks are
// working, each of them re-reading its row's arguments in the counter and
// the check.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/storage/Storage.h"
#include "bench/common/ResetWorld.h"
#include "game/config/ConfigManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/tasks/MainLineTaskData.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

void Reset() { bench::ResetWorld(); }

void BM_WalletGainWithTenWorkingTasks(benchmark::State& state) {
    Reset();
    const fs::path save = fs::temp_directory_path() / ("station-bench-tasks-" + std::to_string(::getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    Application::SetFolders(STATION_INSTALL_DIR, save);
    Resources::SetInstallFolder(STATION_INSTALL_DIR);
    Clock::SetManual(WallClock::now());
    Settings::Set("offline", "true");
    game::UserData::Instance()->technologyLevel = 1;
    game::MainLineTaskData* record = game::MainLineTaskData::Instance();
    // Build and upgrade tasks of later levels: a coin gain walks them all and
    // completes none.
    record->curTaskData.clear();
    for (const auto& task : record->mainTaskData) {
        if (record->curTaskData.size() == 10) break;
        if (task->type != game::TaskType::BuildTask && task->type != game::TaskType::UpLevelTask) continue;
        task->status = game::TaskStatus::Working;
        task->taskCount = 0;
        record->curTaskData.push_back(task);
    }
    game::UserCtrl* wallet = game::UserCtrl::Instance();
    for (auto _ : state) wallet->UpdateRes(game::ResEnum::Coin, 1);
    state.counters["working"] = static_cast<double>(record->curTaskData.size());
    Reset();
    fs::remove_all(save);
}
BENCHMARK(BM_WalletGainWithTenWorkingTasks)->Unit(benchmark::kMicrosecond);

}  // namespace
