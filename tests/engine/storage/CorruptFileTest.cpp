// A store file that is not a database is reported by name, kept byte for
// byte beside itself, and replaced by a fresh store.

#include <gtest/gtest.h>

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
