/*
 * Checks the registry that loads the config tables together, mostly in a scratch folder and once
 * on the shipped data. The scratch tests first give each table a header without rows, then
 * overwrite the tables under test, and only then call ConfigManager::Instance(), which does the
 * loading. A table that cannot be loaded makes that call throw, while unusable rows are only
 * logged. The manager outlives a call, so a test that needs another load destroys the instance
 * first.
 */
#include "TableFixture.h"

#include "game/config/ConfigManager.h"

#include <functional>

using namespace game;

using RegistryTest = TableFixture;

namespace {
// A header naming the key field of every table, and no rows.
void WriteEmptyTables(RegistryTest& t, const std::function<void(const std::string&, const std::string&)>& write) {
    (void)t;
    // The first field of a table serves as its key; for a field called id the header is "key/id".
    // Writing goes through the callback because WriteTable is a protected member of the fixture,
    // which a free function cannot call.
    for (const auto& table : CreateAllConfigTables())
        write(table->FileName(), std::string("key/") + table->Fields().front().name);
}
}  // namespace

TEST_F(RegistryTest, RegistersAll85ByTypeNumber) {
    WriteEmptyTables(*this, [&](const std::string& f, const std::string& text) { WriteTable(f, text); });
    auto& manager = ConfigManager::Instance();
    ASSERT_TRUE(manager.databaseManager);
    const auto& dbs = manager.databaseManager->databases;
    ASSERT_EQ(dbs.size(), 85u);
    // The list is in order of type number without gaps: entry 0 carries number 1 and entry 84
    // carries 85.
    for (size_t i = 0; i < dbs.size(); ++i) EXPECT_EQ(dbs[i].first, i + 1);
    auto goods = manager.GetDatabase<GoodsConfigDatabase>();
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->TypeID(), 77u);
    EXPECT_EQ(goods->DataPath(), "Config/GoodsConfig");
    // Repeated lookups must hand out the same database object, and Instance the same manager, so
    // callers share one set of loaded rows.
    EXPECT_EQ(goods, ConfigManager::Instance().GetDatabase<GoodsConfigDatabase>());
    EXPECT_EQ(&manager, &ConfigManager::Instance());
}

TEST_F(RegistryTest, OneBrokenTableStopsTheGameWithTheReason) {
    WriteEmptyTables(*this, [&](const std::string& f, const std::string& text) { WriteTable(f, text); });
    WriteTable("MonthSignConfig", "a/Id|*|b/Icon\r\n1|*|x|*|extra");
    const char* expected = "MonthSignConfigDatabase (Config/MonthSignConfig) line 2: the row has 3 cells";
    // The second attempt must throw the same error again instead of returning a half-loaded
    // manager. The count after the loop shows that the repeat adds no second log line.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ConfigManager::Instance();
            FAIL() << "the registry came up";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
            EXPECT_EQ(e.Line(), 2);
        }
    }
    EXPECT_EQ(engine::Log::Count(expected), 1u);
}

TEST_F(RegistryTest, EveryWayATableCannotLoadNamesTheTableAndTheReasonOnce) {
    // The write step spoils one table after the valid ones are in place; the reason is a fragment
    // looked for in the error line.
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* reason;
    };
    const std::string mine = "MonthSignConfig";
    // The false argument stores the text as it stands: needed for a file of zero bytes, and for
    // text already enciphered here with another key, which must not be enciphered twice. The last
    // case passes a length of 10 because its bytes include NULs, at which a string built from the
    // bare literal would end.
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(mRoot / "Resources/Config" / (mine + ".bytes")); },
         "the resource is missing"},
        {"empty", [&] { WriteTable(mine, "", false); }, "the resource is empty"},
        {"row longer than the header", [&] { WriteTable(mine, "a/Id\r\n1|*|2"); },
         "the row has 2 cells but the header has 1"},
        {"bad header cell", [&] { WriteTable(mine, "a/Id|*|/Icon\r\n1"); }, "header cell 2"},
        {"ciphertext that does not decipher",
         [&] { WriteTable(mine, StringEncrypt::EncryptDES("a/Id\r\n1", "otherkey"), false); },
         "the ciphertext does not decipher"},
        {"deciphered bytes that are not a table",
         [&] { WriteTable(mine, std::string("\x89PNG\r\n\x1a\n\0\0", 10)); },
         "the deciphered text is not a table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed load is remembered, so without this the next case would get the error of the
        // case before it.
        ConfigManager::DestroyInstance();
        engine::Log::ClearLines();
        WriteEmptyTables(*this, [&](const std::string& f, const std::string& text) { WriteTable(f, text); });
        c.write();
        EXPECT_THROW(ConfigManager::Instance(), ConfigError);
        EXPECT_TRUE(ConfigManager::LoadFailed());
        size_t errors = 0;
        for (const auto& line : engine::Log::Lines()) {
            // Lines below Error are passed over; what counts is that one error is reported, and
            // that it names this table and the reason.
            if (line.level < engine::LogLevel::Error) continue;
            ++errors;
            EXPECT_NE(line.text.find("MonthSignConfigDatabase"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        }
        EXPECT_EQ(errors, 1u);
    }
}

// Runs without the scratch fixture, so it sets the install folder, drops the old instance and
// clears the log by itself.
TEST(ShippedTablesTest, All85LoadWithoutErrorLines) {
    engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    ConfigManager::DestroyInstance();
    engine::Log::ClearLines();
    auto& manager = ConfigManager::Instance();
    // Stricter than the scratch tests: a mere warning about the shipped tables is a failure too.
    for (const auto& line : engine::Log::Lines())
        if (line.level >= engine::LogLevel::Warn) ADD_FAILURE() << line.text;
    ASSERT_TRUE(manager.databaseManager);
    for (const auto& [id, table] : manager.databaseManager->databases)
        EXPECT_GT(table->GetCount(), 0) << table->ClassName();
    // Drops the shipped tables, so that a later test in the same process does not find them
    // already loaded.
    ConfigManager::DestroyInstance();
}

// Rows the game's readers would take wrongly or not at all: the load goes on
// and names each once, with the table, the line and the key, in the words of
// the table validator.
TEST_F(RegistryTest, RowsTheReadersCannotUseAreLoggedOnceWithTableLineAndKey) {
    WriteEmptyTables(*this, [&](const std::string& f, const std::string& text) { WriteTable(f, text); });
    WriteTable("LevelConfig", "a/levelIdx|*|b/needStamina\r\n1_1|*|5\r\n1_2|*|5\r\n1_1|*|9");
    // One row with two independent faults, a type outside its range and args that are not valid
    // JSON; each must get its own line.
    WriteTable("GlobalTaskConfig", "a/id|*|b/layer|*|c/type|*|d/args\r\n7|*|0|*|9|*|{oops");
    std::string ship = "a/index|*|b/id|*|c/level";
    for (int level = 0; level < 50; ++level)
        if (level != 20) ship += "\r\n" + std::to_string(level) + "|*|0|*|" + std::to_string(level);
    WriteTable("ShipConfig", ship);
    auto& manager = ConfigManager::Instance();
    EXPECT_EQ(manager.GetDatabase<LevelConfigDatabase>()->GetDataByKey("1_1")->needStamina, 5);
    for (const char* line : {
             "LevelConfigDatabase (Config/LevelConfig) line 4: key \"1_1\": [unique-keys] key \"1_1\" again (first at "
             "line 2); this row is dropped",
             "GlobalTaskConfigDatabase (Config/GlobalTaskConfig) line 2: key \"7\": [value-range] type is 9, outside 0 to 3",
             "GlobalTaskConfigDatabase (Config/GlobalTaskConfig) line 2: key \"7\": [task-args] args must be empty or a "
             "JSON object",
             "ShipConfigDatabase (Config/ShipConfig): [required-row] the station ship needs its levels 0 to 49",
             "ShipConfigDatabase (Config/ShipConfig) line 22: key \"21\": [level-ladder] row 20 describes level 21",
         })
        EXPECT_EQ(engine::Log::Count(line), 1u) << line;
}
