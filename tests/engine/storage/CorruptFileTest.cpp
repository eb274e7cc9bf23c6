// A store file that is not a database is reported by name, kept byte for
// byte beside itself, and replaced by a fresh store.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <map>
#include <random>
#include <set>

#include "StorageTestUtil.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"

using engine::Log;
using engine::Preferences;
using engine::SaveStore;
using engine::Storage;

namespace {

std::string Garbage(uint32_t seed) {
    std::mt19937 rng(seed);
    std::string bytes(3000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// The copies beside `file`, from its name plus ".corrupt-".
std::set<std::filesystem::path> CopiesOf(const std::filesystem::path& file) {
    std::set<std::filesystem::path> copies;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            copies.insert(entry.path());
    }
    return copies;
}

class CorruptFileTest : public storage_test::TempFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptFileTest, IsReportedMovedAsideAndReplaced) {
    const std::filesystem::path file = mDir / GetParam();
    std::map<std::filesystem::path, std::string> seen;  // copy -> the bytes it must hold
    // Twice in a row, well within one second: the first copy must survive.
    for (uint32_t round = 1; round <= 2; ++round) {
        std::filesystem::create_directories(mDir);
        const std::string garbage = Garbage(round);
        storage_test::WriteBytes(file, garbage);
        Log::ClearLines();

        EXPECT_TRUE(Storage::Open(mDir));
        ASSERT_TRUE(Log::Contains(file.string())) << "no error names " << file;
        EXPECT_EQ(Log::Lines().back().level, engine::LogLevel::Error);

        std::set<std::filesystem::path> copies = CopiesOf(file);
        ASSERT_EQ(copies.size(), seen.size() + 1);
        std::filesystem::path copy;
        for (const auto& c : copies)
            if (!seen.count(c)) copy = c;
        EXPECT_TRUE(Log::Contains(copy.string()));
        EXPECT_EQ(storage_test::ReadBytes(copy), garbage);
        seen[copy] = garbage;

        // The fresh store works and keeps what it is given.
        Preferences::SetInt("volume", 3);
        SaveStore::Current().StoreJson("UserData", engine::Json{{"round", round}});
        Storage::Close();
        ASSERT_TRUE(Storage::Open(mDir));
        EXPECT_EQ(Preferences::GetInt("volume"), 3);
        EXPECT_EQ((*SaveStore::Current().LoadJson("UserData"))["round"], round);
        Storage::Close();
    }
    for (const auto& [copy, bytes] : seen) EXPECT_EQ(storage_test::ReadBytes(copy), bytes) << copy;
}

INSTANTIATE_TEST_SUITE_P(BothFiles, CorruptFileTest, ::testing::Values("save.db", "prefs.db"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

namespace {

class UnusableFolderTest : public storage_test::TempFolder {};

// A folder that cannot exist (below a plain file): logged, and the run goes on
// in memory.
TEST_F(UnusableFolderTest, RunGoesOnInMemory) {
    std::filesystem::create_directories(mDir);
    storage_test::WriteBytes(mDir / "plain", "x");
    const auto folder = mDir / "plain" / "save";
    EXPECT_FALSE(Storage::Open(folder));
    EXPECT_TRUE(Log::Contains((folder / "save.db").string()));
    EXPECT_TRUE(Log::Contains((folder / "prefs.db").string()));
    Preferences::SetInt("volume", 2);
    SaveStore::Current().StoreJson("UserData", 1);
    EXPECT_EQ(Preferences::GetInt("volume"), 2);
    EXPECT_EQ(*SaveStore::Current().LoadJson("UserData"), 1);
}

}  // namespace

namespace {

class WalAsideTest : public storage_test::TempFolder {};

void Exec(sqlite3* db, const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }

}  // namespace

// A damaged store whose last commits are still in its write-ahead log: the
// copy kept aside has the log beside it, untouched, so those commits are kept.
TEST_F(WalAsideTest, TheLogMovesAsideWithTheFileBeforeAnythingReplaysIt) {
    std::filesystem::create_directories(mDir);
    const auto live = mDir / "live.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
    Exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
             "CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    for (int i = 0; i < 40; ++i)
        Exec(db, "INSERT INTO records VALUES('k" + std::to_string(i) + "', '" + std::string(2000, 'a' + i % 26) + "')");
    Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    Exec(db, "INSERT INTO records VALUES('last', 'the latest commit')");
    // What a killed process leaves: the file and its log, the log not yet checkpointed.
    const auto file = mDir / "save.db";
    std::filesystem::copy_file(live, file);
    std::filesystem::copy_file(live.string() + "-wal", file.string() + "-wal");
    sqlite3_close(db);
    // Damage the main file: its second half is lost.
    std::string bytes = storage_test::ReadBytes(file);
    storage_test::WriteBytes(file, bytes.substr(0, bytes.size() / 2));
    const std::string mainBefore = storage_test::ReadBytes(file);
    const std::string logBefore = storage_test::ReadBytes(file.string() + "-wal");
    ASSERT_FALSE(logBefore.empty());

    ASSERT_TRUE(Storage::Open(mDir));
    auto copies = CopiesOf(file);
    ASSERT_EQ(copies.size(), 1u);
    const auto aside = *copies.begin();
    EXPECT_EQ(storage_test::ReadBytes(aside), mainBefore);
    EXPECT_EQ(storage_test::ReadBytes(aside.string() + "-wal"), logBefore);
    EXPECT_FALSE(SaveStore::Current().HasKey("last"));  // a fresh store
}

namespace {

class OddFileTest : public storage_test::TempFolder {};

}  // namespace

// What stands where a store's file belongs but cannot be one is moved aside by
// name, unopened (a named pipe would block the open), and a fresh store starts.
TEST_F(OddFileTest, IsMovedAsideUnopenedAndAFreshStoreStarted) {
    namespace fs = std::filesystem;
    const struct {
        const char* kind;
        void (*make)(const fs::path&);
        const char* why;
    } cases[] = {
        {"empty", [](const fs::path& f) { storage_test::WriteBytes(f, ""); }, "it is empty"},
        {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "it is not a regular file but a named pipe"},
        {"folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "it is not a regular file but a folder"},
    };
    for (const char* name : {"save.db", "prefs.db"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.kind);
            fs::remove_all(mDir);
            fs::create_directories(mDir);
            c.make(mDir / name);
            Log::ClearLines();
            EXPECT_TRUE(Storage::Open(mDir));
            EXPECT_TRUE(Log::Contains("\"" + (mDir / name).string() + "\" is not a readable store (" + c.why));
            EXPECT_EQ(CopiesOf(mDir / name).size(), 1u);
            EXPECT_TRUE(fs::is_regular_file(mDir / name));
            Storage::Close();
        }
    }
}
