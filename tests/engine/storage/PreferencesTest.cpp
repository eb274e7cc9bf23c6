/*
 * Checks the key-value preferences both in memory and in a file under the test's own folder. The
 * calls are static and act on whichever store is current: before Storage::Open and after
 * Storage::Close that is an in-memory one, in between it is the file. So the tests write, close,
 * open the same folder again and read, which proves that a value came from disk. A default unlike
 * the stored value is passed wherever a read is expected to miss.
 */
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include <limits>

#include "StorageTestUtil.h"

using engine::Preferences;
using engine::Storage;

namespace {

class PreferencesTest : public storage_test::TempFolder {};

// Before any Open the in-memory store answers, with the phone engine's rules:
// a key holds one type, and reading another type gives the default.
TEST_F(PreferencesTest, TypesAndDefaults) {
    ASSERT_FALSE(Storage::IsOpen());
    // The store is shared by the whole process, so the test empties it before relying on missing
    // keys.
    Preferences::DeleteAll();

    EXPECT_FALSE(Preferences::HasKey("volume"));
    EXPECT_EQ(Preferences::GetInt("volume"), 0);
    EXPECT_EQ(Preferences::GetInt("volume", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.0f);
    EXPECT_EQ(Preferences::GetString("volume"), "");
    EXPECT_EQ(Preferences::GetString("volume", "x"), "x");

    Preferences::SetInt("isMusicOn", 1);
    Preferences::SetFloat("volume", 0.75f);
    Preferences::SetString("ad_id", "广告");
    EXPECT_EQ(Preferences::GetInt("isMusicOn", 9), 1);
    // No conversion takes place: the stored int 1 read as a float gives the default 2.5, not 1.0.
    EXPECT_EQ(Preferences::GetFloat("isMusicOn", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("isMusicOn", "d"), "d");
    EXPECT_EQ(Preferences::GetFloat("volume", 9), 0.75f);
    EXPECT_EQ(Preferences::GetInt("volume", 9), 9);
    EXPECT_EQ(Preferences::GetString("ad_id"), "广告");
    EXPECT_EQ(Preferences::GetInt("ad_id", 9), 9);

    // Setting another type replaces the value and its type.
    Preferences::SetString("isMusicOn", "on");
    EXPECT_EQ(Preferences::GetInt("isMusicOn", 9), 9);
    EXPECT_EQ(Preferences::GetString("isMusicOn"), "on");

    Preferences::DeleteKey("isMusicOn");
    EXPECT_FALSE(Preferences::HasKey("isMusicOn"));
    EXPECT_TRUE(Preferences::HasKey("volume"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("volume"));
    EXPECT_FALSE(Preferences::HasKey("ad_id"));
}

TEST_F(PreferencesTest, ReopenSeesEveryValueExactly) {
    ASSERT_TRUE(Storage::Open(mDir));
    // The lowest 32-bit value shows that sign and full range survive the file.
    Preferences::SetInt("dateTick", std::numeric_limits<int32_t>::min());
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetFloat("whole", 3.0f);  // must stay a float, not turn into an int
    Preferences::SetString("ExchangeCode_新年", "用过");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    // Left in the file on purpose, so that DeleteAll after the reopen has a value to remove that
    // this session did not set.
    Preferences::SetInt("cleared", 5);
    Storage::Close();
    EXPECT_FALSE(Preferences::HasKey("volume"));  // back to an empty in-memory store

    ASSERT_TRUE(Storage::Open(mDir));
    EXPECT_EQ(Preferences::GetInt("dateTick"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetFloat("whole"), 3.0f);
    // The type is stored along with the value: 3.0 is a whole number, yet reading it as an int
    // still gives the default.
    EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
    EXPECT_EQ(Preferences::GetString("ExchangeCode_新年"), "用过");
    EXPECT_FALSE(Preferences::HasKey("gone"));

    Preferences::DeleteAll();
    // The next open has to find the deletions in the file, not just in the current session.
    Preferences::Save();
    Storage::Close();
    ASSERT_TRUE(Storage::Open(mDir));
    EXPECT_FALSE(Preferences::HasKey("cleared"));
    EXPECT_FALSE(Preferences::HasKey("volume"));
}

// Keys are data: text that looks like SQL is stored and found like any other.
TEST_F(PreferencesTest, SqlLookingKeysAreJustKeys) {
    // Pasted into a statement, the second key would end the value list and empty the table; the
    // fourth is made of pattern wildcards that could match other keys.
    const std::string keys[] = {"a'b", "x'); DELETE FROM prefs; --", "\"; DROP TABLE prefs; --", "%_*?", ""};
    ASSERT_TRUE(Storage::Open(mDir));
    // Stored first as a witness: a key that ran as SQL and cleared the table would take this one
    // with it.
    Preferences::SetInt("plain", 42);
    int32_t n = 0;
    // Values run from 1 to 5 in array order, and the loop after the reopen counts the same way, so
    // two keys sharing one row would show up.
    for (const auto& key : keys) Preferences::SetInt(key, ++n);
    Storage::Close();

    ASSERT_TRUE(Storage::Open(mDir));
    EXPECT_EQ(Preferences::GetInt("plain"), 42);
    n = 0;
    for (const auto& key : keys) EXPECT_EQ(Preferences::GetInt(key), ++n) << key;
    Preferences::DeleteKey(keys[1]);
    EXPECT_EQ(Preferences::GetInt("plain"), 42);
}

}  // namespace
