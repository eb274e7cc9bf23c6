/*
 * Checks how records are saved, loaded and grouped into batches. A record type lists its fields in
 * VisitFields, and Store and Load turn it into JSON and back under a string key; StoreJson and
 * LoadJson skip the record type. Most tests write through SaveStore::Current(), close the storage,
 * open it again and fetch Current() anew, so the answers come from the file. Batches nest, and
 * writes inside one last only if the batches around it commit too.
 */
#include "engine/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "StorageTestUtil.h"

using engine::Json;
using engine::Log;
using engine::SaveStore;
using engine::Storage;
using engine::StorageError;

namespace {

struct Record {
    // These initial values are what a field keeps when the stored JSON lacks it or holds the wrong
    // shape.
    int32_t level = 1;
    std::string name = "station";
    float ratio = 0.5f;
    std::vector<int32_t> items;
    std::map<int32_t, std::string> names;

    // One list serves both saving and loading, since the visitor gets the fields by reference. The
    // strings are the JSON names, so changing one makes existing records lose that field on load.
    void VisitFields(engine::Visitor& v) {
        v("level", level);
        v("name", name);
        v("ratio", ratio);
        v("items", items);
        v("names", names);
    }
};

class SaveStoreTest : public storage_test::TempFolder {};

TEST_F(SaveStoreTest, RecordRoundTripsThroughReopen) {
    ASSERT_TRUE(Storage::Open(mDir));
    auto& store = SaveStore::Current();
    Record r;
    // A missing key makes Load return false rather than throw.
    EXPECT_FALSE(store.Load("UserData", r));
    r.level = 12;
    r.name = "空间站";
    r.ratio = 0.1f;
    // Out of order on purpose: a list must come back in its stored order, whereas the map sorts
    // itself by key.
    r.items = {3, 1, 2};
    r.names = {{2, "b"}, {1, "a"}};
    store.Store("UserData", r);
    Storage::Close();
    EXPECT_FALSE(SaveStore::Current().HasKey("UserData"));

    ASSERT_TRUE(Storage::Open(mDir));
    Record back;
    ASSERT_TRUE(SaveStore::Current().Load("UserData", back));
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.name, "空间站");
    EXPECT_EQ(back.ratio, 0.1f);
    EXPECT_EQ(back.items, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(back.names, r.names);
    EXPECT_EQ(SaveStore::Current().Keys(), std::vector<std::string>{"UserData"});
}

// An older record lacks newer fields; one field of the wrong shape is
// reported with the file, key and field, and the rest still loads.
TEST_F(SaveStoreTest, MissingFieldsKeepDefaultsAndBadFieldsAreNamed) {
    ASSERT_TRUE(Storage::Open(mDir));
    auto& store = SaveStore::Current();
    // One record with three cases: text where an int belongs, a field that Record doesn't have,
    // and no ratio, items or names at all.
    store.StoreJson("ShipData", Json{{"level", "high"}, {"name", "舰"}, {"unknown", 1}});
    Record r;
    // Still true: a bad field costs that field alone, not the record.
    ASSERT_TRUE(store.Load("ShipData", r));
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.name, "舰");
    EXPECT_EQ(r.ratio, 0.5f);
    EXPECT_TRUE(r.items.empty());
    ASSERT_FALSE(Log::Lines().empty());
    // The fixture clears the log before each test, and the last line is the one this Load has just
    // added.
    const std::string& line = Log::Lines().back().text;
    EXPECT_EQ(Log::Lines().back().level, engine::LogLevel::Error);
    EXPECT_NE(line.find((mDir / "save.db").string()), std::string::npos) << line;
    EXPECT_NE(line.find("\"ShipData\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"level\""), std::string::npos) << line;
}

TEST_F(SaveStoreTest, SqlLookingKeysAreJustKeys) {
    const std::vector<std::string> keys = {"", "%_*?", "AppData", "a'b", "x'); DELETE FROM records; --",
                                           "\"; DROP TABLE records; --", "键"};
    ASSERT_TRUE(Storage::Open(mDir));
    auto& store = SaveStore::Current();
    for (size_t i = 0; i < keys.size(); ++i) store.StoreJson(keys[i], Json{{"i", i}});
    // Read as SQL, this condition would match every row. As a key it matches none, so the full
    // list is still expected below.
    store.DeleteKey("x' OR '1'='1");
    Storage::Close();

    ASSERT_TRUE(Storage::Open(mDir));
    std::vector<std::string> sorted = keys;
    // Keys() is expected in byte order, which is how std::string compares, so the Chinese key
    // comes after the ASCII ones.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(SaveStore::Current().Keys(), sorted);
    for (size_t i = 0; i < keys.size(); ++i) {
        auto j = SaveStore::Current().LoadJson(keys[i]);
        ASSERT_TRUE(j) << keys[i];
        EXPECT_EQ((*j)["i"], i) << keys[i];
    }
}

TEST_F(SaveStoreTest, BatchCommitsOrRollsBackWhole) {
    ASSERT_TRUE(Storage::Open(mDir));
    auto& store = SaveStore::Current();
    {
        SaveStore::Batch batch;
        store.StoreJson("a", 1);
        store.StoreJson("b", 1);
        batch.Commit();
    }
    try {
        // The exception destroys this batch before Commit. The inner commit doesn't save its
        // write: a = 2, b = 2 and the deletion of b are all undone, and both keys are back at 1.
        SaveStore::Batch batch;
        store.StoreJson("a", 2);
        {
            SaveStore::Batch inner;
            store.StoreJson("b", 2);
            inner.Commit();
        }
        store.DeleteKey("b");
        throw std::runtime_error("record failed");
    } catch (const std::runtime_error&) {
    }
    // Unwinding must also close the batch, or later writes would land in one that nobody commits.
    EXPECT_FALSE(store.InBatch());
    // An inner rollback drops only its own writes.
    store.BeginBatch();
    // Belongs to the outer batch, so it outlives the inner rollback: after the commit c is 3,
    // while a goes back from 3 to 1.
    store.StoreJson("c", 3);
    store.BeginBatch();
    store.StoreJson("a", 3);
    store.RollbackBatch();
    store.CommitBatch();
    Storage::Close();

    ASSERT_TRUE(Storage::Open(mDir));
    EXPECT_EQ(*SaveStore::Current().LoadJson("a"), 1);
    EXPECT_EQ(*SaveStore::Current().LoadJson("b"), 1);
    EXPECT_EQ(*SaveStore::Current().LoadJson("c"), 3);
}

// A record that cannot be written fails loudly and keeps the stored value.
TEST_F(SaveStoreTest, UnwritableRecordThrowsAndKeepsOldValue) {
    ASSERT_TRUE(Storage::Open(mDir));
    auto& store = SaveStore::Current();
    Record r;
    r.name = "ok";
    store.Store("UIData", r);
    r.name = "\xff\xfe";  // not UTF-8
    try {
        store.Store("UIData", r);
        // Reached only if Store accepted the bad text.
        FAIL() << "expected a StorageError";
    } catch (const StorageError& e) {
        // The message has to name the key, so a failed save can be traced to its record.
        EXPECT_NE(std::string(e.what()).find("\"UIData\""), std::string::npos) << e.what();
    }
    Record back;
    ASSERT_TRUE(store.Load("UIData", back));
    EXPECT_EQ(back.name, "ok");
}

}  // namespace
