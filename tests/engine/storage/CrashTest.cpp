// A process killed while storing a batch leaves the old or the new batch,
// never a mix: checked over every key after a real SIGKILL.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/KillChild.h"
#include "StorageTestUtil.h"
#include "engine/storage/SaveStore.h"

using engine::Json;
using engine::SaveStore;
using engine::Storage;

namespace {

// Order matters in two ways: the first key sets the generation the others are compared with, and
// the half-stored batch below covers just the first nine, AppData to UnlockDistrictData. A break
// in atomicity would show there as nine keys of generation 2 beside eight of generation 1.
const char* const kKeys[] = {"AppData",    "ArchitectureData", "BuildData",          "CollectionData",
                             "ExhibitionData", "MainLineTaskData", "ShipData",     "TaskData",
                             "UnlockDistrictData", "UserData",     "WarehouseData", "WorldData",
                             "OrderModel", "RoleData",         "ShieldData",         "UIData",
                             "WeaponsData"};
// Generations start at 1, so this value can't be taken for one.
constexpr int kMidway = -1;

std::string Blob(size_t keyIndex, int gen) {
    // 10 KB that differs per key and per generation.
    std::string blob(10 * 1024, static_cast<char>('a' + keyIndex));
    // A generation digit at every 97th byte spreads the mark through the blob, so a record patched
    // from two generations fails the comparison. The digit repeats after ten generations (1 and 11
    // give the same blob); the separate "gen" field tells those apart.
    for (size_t i = 0; i < blob.size(); i += 97) blob[i] = static_cast<char>('0' + gen % 10);
    return blob;
}

void StoreRecords(int gen, size_t count) {
    for (size_t i = 0; i < count; ++i)
        SaveStore::Current().StoreJson(kKeys[i], Json{{"gen", gen}, {"blob", Blob(i, gen)}});
}

void Report(int fd, int value) {
    // _exit runs no destructors, so an open batch isn't rolled back in an orderly way here.
    if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
}

// Returns the generation every key holds, failing when they differ.
int CheckOneGeneration(const std::filesystem::path& dir) {
    Storage::Open(dir);
    // If the first key is missing, this stays as it is, and it matches no stored generation, so
    // the caller's check fails as well.
    int gen = -100;
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        auto record = SaveStore::Current().LoadJson(kKeys[i]);
        if (!record) {
            ADD_FAILURE() << kKeys[i] << " is missing";
            continue;
        }
        int g = (*record)["gen"].get<int>();
        if (i == 0) gen = g;
        EXPECT_EQ(g, gen) << kKeys[i] << " is from another batch";
        EXPECT_EQ((*record)["blob"], Blob(i, g)) << kKeys[i];
    }
    Storage::Close();
    return gen;
}

using test_common::RunAndKill;

class CrashTest : public storage_test::TempFolder {};

TEST_F(CrashTest, KillMidwayKeepsTheOldBatch) {
    RunAndKill(
        [&](int fd) {
            Storage::Open(mDir);
            SaveStore::Batch first;
            StoreRecords(1, std::size(kKeys));
            first.Commit();
            SaveStore::Batch second;
            StoreRecords(2, 9);
            // Sent after the nine stores and before any commit, so the kill finds the second batch
            // open. The endless pause keeps its destructor from running.
            Report(fd, kMidway);
            for (;;) pause();
        },
        [](int value) { return value != kMidway; });
    EXPECT_EQ(CheckOneGeneration(mDir), 1);
}

// Killed at whatever point it has reached, often inside a commit.
TEST_F(CrashTest, KillAnywhereKeepsOneWholeBatch) {
    for (int round = 0; round < 6; ++round) {
        int committed = 0;
        RunAndKill(
            [&](int fd) {
                Storage::Open(mDir);
                auto last = SaveStore::Current().LoadJson(kKeys[0]);
                for (int gen = last ? (*last)["gen"].get<int>() + 1 : 1;; ++gen) {
                    SaveStore::Batch batch;
                    StoreRecords(gen, std::size(kKeys));
                    batch.Commit();
                    // Reported after the commit, so each number the parent receives is a batch
                    // that must survive.
                    Report(fd, gen);
                }
            },
            [&](int gen) {
                committed = gen;
                // The bound rises per round: 3, 6, up to 18, while the child goes on from the
                // generation it finds stored.
                return gen < 3 * (round + 1);
            });
        // At least, not equal: the child may commit another batch between its last report and the
        // kill.
        EXPECT_GE(CheckOneGeneration(mDir), committed) << "a committed batch was lost";
    }
}

}  // namespace
