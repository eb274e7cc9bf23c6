// One store-all of the 17 saved records of a mid-game save into the save
// store on disk; the goal is under 5 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Statics.h"
#include "engine/storage/Storage.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/core/App.h"
#include "game/core/AppData.h"
#include "game/core/UserData.h"
#include "game/economy/OrderModel.h"
#include "game/economy/WarehouseData.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/hangar/HangarRecords.h"
#include "game/station/BuildData.h"
#include "game/station/RoleData.h"
#include "game/station/WorldData.h"
#include "game/tasks/TaskRecords.h"
#include "game/ui/UIData.h"

namespace {

using namespace game;

// A station some weeks into play.
void FillMidGame() {
    // Lists are appended to and not cleared first, so this counts on freshly reset singletons; run
    // twice without a reset, it would double them.
    UserData* user = UserData::Instance();
    user->coin = 152340;
    user->diamond = 820;
    for (ResEnum r : {ResEnum::Steel, ResEnum::Spar, ResEnum::Titanium, ResEnum::Magnesium, ResEnum::ConverterMaterial,
                      ResEnum::PaperChip})
        user->unlockResList.push_back(r);
    user->gameShopInfo.resize(6);

    AppData* app = AppData::Instance();
    for (int32_t i = 0; i < 12; ++i) app->floatingInfos.push_back(std::make_shared<FloatingsInfo>(FloatingsInfo{FloatingType::Metal1, {i * 1.5f, 0, -i * 2.0f}, "Metal1"}));
    // operator[] creates the list for a type at its first push; the loops give 12 types with
    // levels 0 to 5 each, 72 numbers in all.
    for (int32_t t = 0; t < 12; ++t)
        for (int32_t level = 0; level < 6; ++level) app->showBuildInfoDictionary[static_cast<MachineType>(t)].push_back(level);
    for (int32_t i = 0; i < 36; ++i) {
        // Integer division splits the 36 entries into three groups of twelve: i = 25 gives {3, 1,
        // 0}.
        LevelIdx idx{1 + i / 12, i % 12, 0};
        app->levelResultDict.push_back({idx, {12, 5, 90, 0.75f, 90}});
        app->hasFirstPassLevel.push_back(idx);
    }
    for (int32_t i = 0; i < 10; ++i) app->propDict[i] = i * 3;

    ArchitectureData* arch = ArchitectureData::Instance();
    for (int32_t i = 0; i < 24; ++i) {
        auto info = std::make_shared<ArchitectureInfo>();
        // 24 entries over 15 types, so types 0 to 8 occur twice, while the ids 20 to 43 stay
        // unique.
        info->architectureType = static_cast<ArchitectureType>(i % 15);
        info->id = 20 + i;
        info->districtType = DistrictType::LiveDistrict;
        info->level = 1 + i % 8;
        arch->architectureInfos.push_back(info);
    }
    BuildData* build = BuildData::Instance();
    for (int32_t i = 0; i < 40; ++i) {
        auto info = std::make_shared<ConstructInfo>();
        // Each of the five types gets eight records. As 5 divides 10, type t only has the levels t
        // and t + 5.
        info->type = static_cast<BuildType>(i % 5);
        info->id = i;
        info->level = i % 10;
        info->isComplete = true;
        build->constructInfos.push_back(info);
    }
    RoleData* role = RoleData::Instance();
    for (int32_t i = 0; i < 6; ++i) {
        auto man = std::make_shared<SpacemanInfo>();
        man->id = i;
        // Non-ASCII text, like the order titles below, so the save also covers strings with more
        // bytes than characters.
        man->name = "宇航员" + std::to_string(i);
        man->explain = "勤劳的空间站工作人员，擅长建造与采集。";
        man->isUnlock = i < 4;
        role->spacemanInfoList.push_back(man);
    }
    WarehouseData* warehouse = WarehouseData::Instance();
    for (int32_t i = 0; i < 60; ++i) {
        auto stack = std::make_shared<WarehouseGoodsInfo>();
        // Five stacks in a row share a resource and differ in quality, so no pair of the two
        // repeats. i = 0 to 49 gives 1100 to 1109 and the last ten give 1200 and 1201: i = 52 is
        // resource 1200 with quality 3.
        stack->resEnum = 1100 + (i / 5) % 10 + 100 * (i / 50);
        stack->quality = 1 + i % 5;
        // Every seventh stack, from the first on, holds zero.
        stack->num = i % 7;
        warehouse->goodsinfo.push_back(stack);
    }
    for (int32_t i = 0; i < 30; ++i) {
        auto paper = std::make_shared<PaperInfo>();
        paper->resEnum = 1100 + i;
        paper->star = i % 4;
        warehouse->unlockPaperList.push_back(paper);
    }
    for (int32_t i = 0; i < 4; ++i) {
        auto making = std::make_shared<MakingGoodsInfo>();
        making->resEnum = 1100 + i;
        making->totalTime = 120;
        // Elapsed times of 0, 30, 60 and 90 out of 120, so no item has reached its total.
        making->makeTime = 30.0f * i;
        warehouse->makingGoodsList.push_back(making);
    }
    warehouse->recentlyMakeGoodsIdList = {1100, 1101, 1102, 1103, 1104, 1200, 1201, 1202, 1203, 1204};
    OrderModel* orders = OrderModel::Instance();
    for (int32_t i = 0; i < 8; ++i) {
        auto order = std::make_shared<OrderInfo>();
        order->deskPosIdx = i;
        order->configData.id = 100 + i;
        order->configData.orderTitle = "我需要一些物资";
        order->configData.orderRes = {{1100 + i, 0, 2}};
        order->configData.scienceLevel = {1, 5};
        orders->offlineOrderList.push_back(order);
    }
    MainLineTaskData* main = MainLineTaskData::Instance();
    for (int32_t i = 0; i < 150; ++i) {
        auto task = std::make_shared<MainTaskData>();
        task->id = i;
        task->type = static_cast<TaskType>(i % 10);
        task->status = i < 60 ? TaskStatus::Complete : TaskStatus::None;
        main->mainTaskData.push_back(task);
        // Tasks 60 to 69 go into both lists through the same shared pointer, so a change made
        // through one list shows in the other.
        if (i >= 60 && i < 70) main->curTaskData.push_back(task);
    }
    TaskData* tasks = TaskData::Instance();
    for (int32_t i = 0; i < 80; ++i) {
        auto task = std::make_shared<GlobalTaskData>();
        task->id = i;
        task->layer = i / 10;
        tasks->globalTaskDatas.push_back(task);
    }
    ExhibitionData::Instance()->Init(3);
    for (int32_t i = 0; i < 5; ++i) CollectionData::Instance()->mineralList[i] = 40 * i;
    for (int32_t i = 1; i < 9; ++i) UnlockDistrictData::Instance()->UnlockDistrictInfos.push_back({i, i < 6 ? 2 : 0});
    WorldData::Instance()->worldLevel = 7;
    UIData::Instance()->storyIdx = 4;
    // No fields are set on these three; the calls just make sure that the instances exist before
    // the save.
    ShipData::Instance();
    ShieldData::Instance();
    WeaponsData::Instance();
}

void BM_StoreAllMidGame(benchmark::State& state) {
    // The process id in the folder name keeps runs side by side from sharing a store, and the
    // removal below clears what an earlier run with the same id left.
    const auto dir = std::filesystem::temp_directory_path() / ("station-bench-storeall-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Statics::ResetAll();
    engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    engine::Storage::Open(dir);
    FillMidGame();
    // An untimed save first, so the loop measures saving over records that are already there and
    // not the first write into an empty folder. The data stays the same between iterations.
    App::SaveAllRecords();
    for (auto _ : state) {
        if (!App::SaveAllRecords()) state.SkipWithError("a record was not stored");
    }
    // The store is closed before its folder is deleted, so nothing is removed from under an open
    // store.
    engine::Storage::Close();
    engine::Statics::ResetAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreAllMidGame)->Unit(benchmark::kMillisecond);

}  // namespace
