#include <gtest/gtest.h>

#include "StorageTestUtil.h"
#include "engine/storage/Database.h"

namespace {

class DatabaseModeTest : public storage_test::TempFolder {};

// What a connection's pragma says.
std::string Pragma(engine::Database& db, const char* sql) {
    auto st = db.Prepare(sql);
    return st.Step() ? st.ColumnText(0) : "";
}

}  // namespace

// A new file is made without syncing its empty state, but it leaves the
// opening as every file does: write-ahead log, commits synced at checkpoints
// (synchronous 1, NORMAL), its tables made; and it reopens the same way.
TEST_F(DatabaseModeTest, NewAndReopenedFilesKeepTheLogAndCheckpointSyncs) {
    std::filesystem::create_directories(mDir);
    const auto file = mDir / "modes.db";
    for (int open = 0; open < 2; ++open) {
        engine::Database db;
        ASSERT_TRUE(db.OpenFile(file, "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY, v TEXT);", "kv"));
        EXPECT_EQ(Pragma(db, "PRAGMA journal_mode"), "wal") << "open " << open;
        EXPECT_EQ(Pragma(db, "PRAGMA synchronous"), "1") << "open " << open;
        EXPECT_EQ(Pragma(db, "SELECT count(*) FROM kv"), open == 0 ? "0" : "1");
        if (open == 0) db.Exec("INSERT INTO kv VALUES ('a', 'b')");
    }
}
