// The store-all: every saved record in one batch. A process killed in the
// middle leaves the previous complete state; a record that cannot be stored
// is logged and the others are still stored.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "tests/common/KillChild.h"
#include "EconomyTestUtil.h"
#include "engine/storage/SaveStore.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/config/RowIds.h"
#include "game/core/App.h"
#include "game/core/AppData.h"
#include "game/core/AutoSave.h"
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

using namespace game;
using engine::SaveStore;
using engine::Storage;

namespace {

// A record after the 17 that can fail to serialise or stop the process
// while the batch is open.
int gPauseFd = -1;
// Makes the probe throw when it is written, which stands for a record that cannot be serialised.
// Loading is not affected.
bool gThrowOnWrite = false;

class StoreAllProbe : public BaseData<StoreAllProbe> {
public:
    int32_t value = 0;
    void VisitFields(engine::Visitor& v) {
        if (v.Writing() && gThrowOnWrite) throw std::runtime_error("the probe cannot be written");
        if (v.Writing() && gPauseFd >= 0) {
            // The generations used here start at 1, so -1 cannot be mistaken for one. The parent's
            // callback waits for it before the kill.
            int32_t midway = -1;
            if (write(gPauseFd, &midway, sizeof midway) != sizeof midway) _exit(3);
            // pause() returns after a handled signal, so the loop keeps the process here, with the
            // batch still open, until it is killed.
            for (;;) pause();
        }
        v("value", value);
    }
};
// Registration puts the probe among AutoSave::Records(), so App::SaveAllRecords writes it along
// with the game's own records.
AUTOSAVE_RECORD(StoreAllProbe);

// One field per record that tells which store-all wrote it.
struct Marker {
    // The key names the record in the store, and the pointer is the JSON path inside that record
    // where the generation is found. The pointer is not used when read is set.
    const char* key;
    const char* pointer;
    std::function<void(int32_t)> set;
    // Reads the generation when it is no single value.
    std::function<int32_t(const engine::Json&)> read = nullptr;
};

// One entry for each of the 17 game records. The first entry gives the generation that
// StoredGeneration compares the others with, and a record left out here would go unchecked by the
// kill tests.
const std::vector<Marker>& Markers() {
    static const std::vector<Marker> markers = {
        {"AppData", "/teachStep", [](int32_t g) { AppData::Instance()->teachStep = g; }},
        {"ArchitectureData", "/architectureInfos/0/index",
         [](int32_t g) { ArchitectureData::Instance()->architectureInfos[0]->index = g; }},
        {"BuildData", "/constructInfos/0/index", [](int32_t g) { BuildData::Instance()->constructInfos[0]->index = g; }},
        {"CollectionData", "/_airShipLv", [](int32_t g) { CollectionData::Instance()->_airShipLv = g; }},
        // Each marker is a value its field's domain keeps: a load that mended
        // it would store a record of no store-all.
        {"ExhibitionData", "/exhibitionBoothList/0",
         [](int32_t g) { ExhibitionData::Instance()->exhibitionBoothList = std::vector<int32_t>{g}; }},
        {"MainLineTaskData", "/mainTaskData/0/taskCount",
         [](int32_t g) {
             auto task = std::make_shared<MainTaskData>();
             task->taskCount = g;
             MainLineTaskData::Instance()->mainTaskData = {task};
         }},
        {"ShipData", "/shipInfoList/0/chipCount",
         [](int32_t g) {
             // The id is taken from the ship table, so the marked entry refers to a row that
             // exists; the generation itself goes into the chip count.
             const int32_t ship = static_cast<int32_t>(RowIds<ShipConfigDatabase>::Ids().front());
             ShipData::Instance()->shipInfoList = {ShipInfo{ship, 1, 0, false, g, {}}};
         }},
        {"TaskData", "/globalTaskDatas/0/layer",
         [](int32_t g) {
             auto task = std::make_shared<GlobalTaskData>();
             task->id = static_cast<int32_t>(RowIds<GlobalTaskConfigDatabase>::Ids().front());
             task->layer = g;
             TaskData::Instance()->globalTaskDatas = {task};
         }},
        // Every district of the table, then one more entry of district 0 per generation.
        {"UnlockDistrictData", "",
         [](int32_t g) {
             // The generation is held as a number of entries. With N rows in the table, generation
             // 5 stores N + 5 entries, and the reader below subtracts N to get 5 back. The list is
             // cleared first, or entries from an earlier generation would add to the count.
             auto& infos = UnlockDistrictData::Instance()->UnlockDistrictInfos;
             infos.clear();
             for (int64_t id : RowIds<UnlockDistrictConfigDatabase>::Ids())
                 infos.push_back({static_cast<int32_t>(id), id == 0 ? 2 : 0});
             infos.insert(infos.end(), static_cast<size_t>(g), UnlockDistrictInfo{0, 2});
         },
         [](const engine::Json& record) {
             return static_cast<int32_t>(record["UnlockDistrictInfos"].size() -
                                         RowIds<UnlockDistrictConfigDatabase>::Ids().size());
         }},
        {"UserData", "/coin", [](int32_t g) { UserData::Instance()->coin = g; }},
        {"WarehouseData", "/paperChip", [](int32_t g) { WarehouseData::Instance()->paperChip = g; }},
        {"WorldData", "/waitAddExp", [](int32_t g) { WorldData::Instance()->waitAddExp = g; }},
        {"OrderModel", "/mainlineOrderIdx", [](int32_t g) { OrderModel::Instance()->mainlineOrderIdx = g; }},
        {"RoleData", "/warScore", [](int32_t g) { RoleData::Instance()->warScore = g; }},
        {"ShieldData", "/shieldProperty/0/id", [](int32_t g) { ShieldData::Instance()->shieldProperty[0].id = g; }},
        {"UIData", "/storyIdx", [](int32_t g) { UIData::Instance()->storyIdx = g; }},
        {"WeaponsData", "/weaponProperty/0/curProperty",
         [](int32_t g) { WeaponsData::Instance()->weaponProperty[0].curProperty = g; }},
    };
    return markers;
}

// Changes only the records in memory. A generation reaches the store with the next
// App::SaveAllRecords, which is why the tests call the two in that order.
void Mark(int32_t gen) {
    for (const auto& m : Markers()) m.set(gen);
}

// Enough goods stacks that a commit takes a while.
void MakeBig() {
    auto& stacks = WarehouseData::Instance()->goodsinfo;
    stacks.clear();
    // The kinds run through 1100 to 1109 and the qualities through 1 to 5, so stack 7 is kind
    // 1107, quality 3, with 7 pieces. A longer commit gives the kill a better chance to land
    // inside it.
    for (int32_t i = 0; i < 3000; ++i) {
        auto stack = std::make_shared<WarehouseGoodsInfo>();
        stack->resEnum = 1100 + i % 10;
        stack->quality = 1 + i % 5;
        stack->num = i;
        stacks.push_back(stack);
    }
}

class StoreAll : public core_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The counter separates the tests of one process and the process id separates test
        // processes running side by side, so no two of them share a store folder.
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() /
               ("station-storeall-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left behind by an earlier run that was
        // cut short is removed before use.
        std::filesystem::remove_all(mDir);
    }
    void TearDown() override {
        // Both switches are globals that outlive the fixture. Left on, they would make the next
        // test's store-all hang or fail.
        gPauseFd = -1;
        gThrowOnWrite = false;
        EconomyFixture::TearDown();
        std::filesystem::remove_all(mDir);
    }

    // The generation every record holds, failing when they differ.
    int32_t StoredGeneration() {
        // Drops the instances in memory and opens the folder anew, so that what is compared comes
        // from the store. The caller must have closed the store if it had it open in this process.
        engine::Statics::ResetAll();
        Storage::Open(mDir);
        // A value that no store-all here writes. If the first record is missing it stays in place,
        // so the records after it fail the comparison too and the caller gets a generation it
        // cannot accept.
        int32_t gen = -100;
        for (size_t i = 0; i < Markers().size(); ++i) {
            auto record = SaveStore::Current().LoadJson(Markers()[i].key);
            if (!record) {
                ADD_FAILURE() << Markers()[i].key << " is missing";
                continue;
            }
            const Marker& m = Markers()[i];
            // Most markers are a single number at a path. at() throws when the path is absent, so
            // a record of the wrong shape fails the test instead of passing as 0.
            int32_t g = m.read ? m.read(*record) : record->at(engine::Json::json_pointer(m.pointer)).get<int32_t>();
            if (i == 0) gen = g;
            EXPECT_EQ(g, gen) << Markers()[i].key << " is from another store-all";
        }
        Storage::Close();
        return gen;
    }

    std::filesystem::path mDir;
};

using test_common::RunAndKill;

// Runs in the child that is to be killed. A short write means that the parent cannot learn the
// generation, so the child leaves at once with _exit, which skips the exit handlers and the
// flushing of stdio.
void Report(int fd, int32_t value) {
    if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
}

TEST_F(StoreAll, EveryRecordTypeIsRegisteredInTheStoreAllOrder) {
    EXPECT_TRUE(AutoSave::Missing().empty());
    auto records = AutoSave::Records();
    // The probe is registered too, so there may be more records than the order lists. The loop
    // then requires the listed ones to come first, each at its own place.
    ASSERT_GE(records.size(), AutoSave::Order().size());
    for (size_t i = 0; i < AutoSave::Order().size(); ++i) EXPECT_EQ(records[i]->name, AutoSave::Order()[i]);
}

// Checking an imported save makes a fresh record of each type; none may load
// another record from the store then, or the game would keep that stale copy.
TEST_F(StoreAll, CheckingEveryRecordTypeLoadsNoRecord) {
    engine::Statics::ResetAll();
    for (const auto* entry : AutoSave::Records()) {
        if (entry->name == "StoreAllProbe") continue;
        std::vector<std::string> errors;
        // An empty object has none of the fields, and each type must still accept it. The check
        // builds a record from it, which is when another record could get loaded by accident.
        EXPECT_TRUE(entry->check(engine::Json::object(), errors)) << entry->name;
    }
    EXPECT_FALSE(ArchitectureData::HasInstance());
    EXPECT_FALSE(UserData::HasInstance());
}

TEST_F(StoreAll, KilledWhileTheBatchIsOpenKeepsThePreviousStoreAll) {
    RunAndKill(
        [&](int fd) {
            Storage::Open(mDir);
            MakeBig();
            Mark(1);
            // Generation 1 has to be complete before the interrupted one starts, since it is the
            // state expected to survive. If it cannot be stored, the child ends with code 4.
            if (!App::SaveAllRecords()) _exit(4);
            Mark(2);
            gPauseFd = fd;  // every record of generation 2 is written, none committed
            // Does not return: the probe reports -1 while it is being written and then waits, so
            // the kill comes before the commit.
            App::SaveAllRecords();
        },
        [](int32_t value) { return value != -1; });
    EXPECT_EQ(StoredGeneration(), 1);
}

TEST_F(StoreAll, KilledAnywhereKeepsOneWholeStoreAll) {
    // The rounds share one folder and ask for the kill at generations 3, 6, 9 and 12, so each
    // later round starts on a store that was left by a killed process.
    for (int round = 0; round < 4; ++round) {
        int32_t committed = 0;
        RunAndKill(
            [&](int fd) {
                Storage::Open(mDir);
                MakeBig();
                auto last = SaveStore::Current().LoadJson("UserData");
                // Goes on from the generation found in the store. If the last round left 4, this
                // one starts at 5; with an empty store it starts at 1.
                for (int32_t gen = last ? (*last)["coin"].get<int32_t>() + 1 : 1;; ++gen) {
                    Mark(gen);
                    // The generation is reported only after the store-all has returned, so a
                    // number that the parent has received stands for finished work.
                    App::SaveAllRecords();
                    Report(fd, gen);
                }
            },
            [&](int32_t gen) {
                committed = gen;
                // Returning false asks for the kill. The child is not stopped by the report itself
                // and may already be storing the next generation when the kill arrives.
                return gen < 3 * (round + 1);
            });
        // More than the last reported generation is allowed, because the child can finish another
        // store-all between its report and its death. Less would mean that a finished one was
        // lost.
        EXPECT_GE(StoredGeneration(), committed) << "a finished store-all was lost";
    }
}

TEST_F(StoreAll, ARecordThatCannotBeWrittenIsLoggedAndTheOthersAreStored) {
    Storage::Open(mDir);
    StoreAllProbe::Instance()->value = 1;
    // Stores the probe with value 1 first, so that the failing store-all has an earlier copy to
    // leave in place.
    ASSERT_TRUE(App::SaveAllRecords());
    StoreAllProbe::Instance()->value = 2;
    Mark(5);
    gThrowOnWrite = true;
    EXPECT_FALSE(App::SaveAllRecords());
    gThrowOnWrite = false;
    EXPECT_TRUE(engine::Log::Contains("AutoSaveDataError:the probe cannot be written"));
    // The probe keeps its old 1 and not 2, while the 17 marked records move on to generation 5. A
    // failed record neither removes its stored copy nor holds back the others.
    EXPECT_EQ((*SaveStore::Current().LoadJson("StoreAllProbe"))["value"], 1);
    // StoredGeneration opens the same folder itself, so the store is closed first.
    Storage::Close();
    EXPECT_EQ(StoredGeneration(), 5);
}

TEST_F(StoreAll, ARecordThatCannotBeHadDoesNotLoseTheRecordsAfterIt) {
    // Without its tables the player record's set-up fails.
    const auto empty = mDir / "no-install";
    std::filesystem::create_directories(empty);
    engine::Resources::SetInstallFolder(empty);
    // The tables already loaded live in this instance. It has to go, or the records would still
    // find their rows and the empty install folder would have no effect.
    ConfigManager::DestroyInstance();
    Storage::Open(mDir);
    EXPECT_FALSE(App::SaveAllRecords());
    EXPECT_TRUE(engine::Log::Contains("AutoSaveDataError:UserData"));
    // SaveAllRecords returned false, yet these records must be in the store: the failure of
    // UserData may not end the walk over the records.
    for (const char* later : {"WarehouseData", "WorldData", "OrderModel", "WeaponsData"})
        EXPECT_TRUE(SaveStore::Current().HasKey(later)) << later;
}

}  // namespace
