/*
 * Checks single tables from stored resource to typed rows, without going through the registry.
 * Each test writes a resource, calls Load on a database object of its own and reads the rows back
 * by key, by list or by condition. Cells that do not fit cost only their own field and leave a log
 * line, whereas a broken header or an overlong row makes Load throw. Several tests load twice,
 * because a reload must replace the rows without disturbing what callers already hold.
 */
#include "TableFixture.h"

#include "game/config/ConfigDatabases.h"

using namespace game;

namespace {
// The last line has no line end on purpose, as one would add a row; the test appends it later to
// show that. Row 2 has all three cells, the last two empty.
const char* kBoxText =
    "int/Id|*|int/TargetNums|*|GoodsInfo[]/RewardInfos\r\n"
    "1|*|40|*|[{\"type\":1,\"id\":0,\"count\":20}]\r\n"
    "2|*||*|";
}  // namespace

using TableTest = TableFixture;

TEST_F(TableTest, WorkedBoxTaskExample) {
    WriteTable("BoxTaskConfig", kBoxText);
    BoxTaskConfigDatabase db;
    db.Load();
    // The label is kept as written, while the field name gets a lower-case first letter.
    EXPECT_EQ(db.heads, (std::vector<ExcelConverter::Head>{{"int", "id"}, {"int", "targetNums"}, {"GoodsInfo[]", "rewardInfos"}}));
    ASSERT_EQ(db.GetCount(), 2);
    auto first = db.GetDataByKey("1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(first->targetNums, 40);
    EXPECT_EQ(first->rewardInfos, (std::vector<GoodsInfo>{{1, 0, 20}}));
    auto second = db.GetDataByKey("2");
    ASSERT_TRUE(second);
    // Empty cells leave the defaults, 0 and an empty list, and the check for an empty log further
    // down shows that this is no error.
    EXPECT_EQ(second->targetNums, 0);
    EXPECT_TRUE(second->rewardInfos.empty());
    // Keys are compared as text and not as numbers, so "01" and "1.0" do not find row 1.
    for (const char* miss : {"01", " 1", "1.0", ""}) EXPECT_FALSE(db.GetDataByKey(miss)) << miss;
    // The search by condition returns the very row object that the lookup by key gave, or null
    // when no row fits.
    EXPECT_EQ(db.GetConfigData([](const BoxTaskConfigData& r) { return r.targetNums == 40; }), first);
    EXPECT_FALSE(db.GetConfigData([](const BoxTaskConfigData& r) { return r.targetNums == 41; }));
    // Saved states keep whole rows under the same field names.
    EXPECT_EQ(engine::WriteFields(*first).dump(),
              R"({"id":1,"targetNums":40,"rewardInfos":[{"type":1,"id":0,"count":20}]})");
    EXPECT_TRUE(engine::Log::Lines().empty());

    // A line end after the last row adds a row keyed by the empty text.
    WriteTable("BoxTaskConfig", std::string(kBoxText) + "\r\n");
    db.Load();
    EXPECT_EQ(db.GetCount(), 3);
    // The added row holds one empty cell, so its key is the empty text and its id stays at the
    // default 0.
    ASSERT_TRUE(db.GetDataByKey(""));
    EXPECT_EQ(db.GetDataByKey("")->id, 0);
}

TEST_F(TableTest, HeaderNamesBindIgnoringCaseAndUnknownColumnsAreSkipped) {
    // The field name ID becomes iD in the header and still binds to the member id, since case is
    // ignored. No member matches Nothing, so its cell zz is dropped without shifting the columns
    // after it.
    WriteTable("GuideTalkConfig", "编号/ID|*|x/Nothing|*|文本/DESC|*|r/role\r\n5|*|zz|*| 你好 |*|true");
    GuideTalkConfigDatabase db;
    db.Load();
    auto row = db.GetDataByKey("5");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, 5);
    EXPECT_EQ(row->desc, " 你好 ");
    // A cell of the wrong shape is logged and leaves its field at the default.
    EXPECT_EQ(row->role, 0);
    EXPECT_TRUE(engine::Log::Contains("ConvertToObject 出错:int, true,"));
    EXPECT_TRUE(engine::Log::Contains("GuideTalkConfigDatabase (Config/GuideTalkConfig) line 2"));
}

TEST_F(TableTest, DuplicateKeysKeepTheFirstRow) {
    WriteTable("RoleTalkConfig", "a/Id|*|b/Role|*|c/Talk\r\n5|*|1|*|first\r\n6|*|1|*|x\r\n5|*|2|*|second");
    RoleTalkConfigDatabase db;
    db.Load();
    // The repeated key 5 removes the whole third row, so it appears neither in the lookup nor in
    // the list, and the others keep their order from the text.
    EXPECT_EQ(db.GetCount(), 2);
    ASSERT_TRUE(db.GetDataByKey("5"));
    EXPECT_EQ(db.GetDataByKey("5")->talk, "first");
    auto all = db.GetAllDataArray();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->talk, "first");
    EXPECT_EQ(all[1]->talk, "x");
}

TEST_F(TableTest, ReloadRefillsTheListAndLeavesHeldRows) {
    WriteTable("RoleTalkConfig", "a/Id|*|c/Talk\r\n1|*|old");
    RoleTalkConfigDatabase db;
    db.Load();
    // A reference to the database's own list, in contrast to the array below, which is a separate
    // copy of the row handles. The reload affects the two differently.
    const auto& live = db.GetAllDataList();
    auto array = db.GetAllDataArray();
    auto held = db.GetDataByKey("1");
    ASSERT_TRUE(held);

    WriteTable("RoleTalkConfig", "a/Id|*|c/Talk\r\n1|*|new\r\n2|*|more");
    db.Load();
    // The list object stays the same and is refilled, so a reference taken before the reload sees
    // the new rows.
    EXPECT_EQ(&live, &db.GetAllDataList());
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->talk, "new");
    // The copied array and the held row still show the old text: a reload makes new row objects
    // and does not write into those already handed out.
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0]->talk, "old");
    EXPECT_EQ(held->talk, "old");
    EXPECT_NE(held, db.GetDataByKey("1"));
}

TEST_F(TableTest, ReloadOfAnUnchangedTextGivesNewRowsAsReadFromIt) {
    // Enciphered and plain, with a cell that does not fit: each reload logs
    // what the first load logged and makes new rows with the text's values.
    for (bool encipher : {true, false}) {
        WriteTable("GuideTalkConfig", "编号/ID|*|文本/DESC|*|r/role\r\n5|*|hello|*|true\r\n6|*|again|*|2", encipher);
        GuideTalkConfigDatabase db;
        engine::Log::ClearLines();
        db.Load();
        auto firstLines = engine::Log::Lines();
        // The cell "true" in the integer column role gives one line; the plain resource adds a
        // second line because it is not enciphered.
        ASSERT_EQ(firstLines.size(), encipher ? 1u : 2u);
        auto held = db.GetDataByKey("5");
        ASSERT_TRUE(held);
        // A change made through a held row must stay in that row. If a reload of the same text
        // handed out the earlier objects again, this text would show up below.
        held->desc = "changed by a reader";
        for (int reload = 0; reload < 2; ++reload) {
            engine::Log::ClearLines();
            db.Load();
            ASSERT_EQ(engine::Log::Lines().size(), firstLines.size());
            // The repeat must log the same words in the same order, so a reload may not skip
            // reporting the bad cell.
            for (size_t i = 0; i < firstLines.size(); ++i) EXPECT_EQ(engine::Log::Lines()[i].text, firstLines[i].text);
            ASSERT_EQ(db.GetCount(), 2);
            auto row = db.GetDataByKey("5");
            ASSERT_TRUE(row);
            EXPECT_NE(row, held);
            EXPECT_EQ(row->desc, "hello");
            EXPECT_EQ(row->role, 0);
            EXPECT_EQ(db.GetDataByKey("6")->role, 2);
            EXPECT_EQ(db.GetAllDataList()[1]->desc, "again");
        }
        EXPECT_EQ(held->desc, "changed by a reader");

        // Rows from another text in between, then the resource again.
        db.LoadPlainText("a/ID|*|b/DESC\r\n9|*|other");
        EXPECT_EQ(db.GetCount(), 1);
        db.Load();
        EXPECT_EQ(db.GetCount(), 2);
        EXPECT_EQ(db.GetDataByKey("5")->desc, "hello");
        EXPECT_FALSE(db.GetDataByKey("9"));
    }
}

TEST_F(TableTest, LoadStopsWithAClearError) {
    // The expected text is a part of the message: the table, then the line where one applies, then
    // the reason.
    struct Case {
        const char* name;
        const char* text;  // null: no resource at all
        const char* expected;
    };
    const Case cases[] = {
        {"row longer than its header", "a/Id|*|b/TargetNums\r\n1|*|2\r\n2|*|3|*|4",
         "BoxTaskConfigDatabase (Config/BoxTaskConfig) line 3: the row has 3 cells but the header has 2"},
        {"header cell without field", "a/Id|*|/TargetNums\r\n1|*|2",
         "BoxTaskConfigDatabase (Config/BoxTaskConfig) line 1: header cell 2 \"/TargetNums\""},
        {"missing resource", nullptr, "BoxTaskConfigDatabase (Config/BoxTaskConfig): the resource is missing"},
    };
    for (const auto& c : cases) {
        // Removes what the previous case wrote; otherwise the missing-resource case would find a
        // file and load it.
        std::filesystem::remove(mRoot / "Resources" / "Config" / "BoxTaskConfig.bytes");
        if (c.text) WriteTable("BoxTaskConfig", c.text);
        BoxTaskConfigDatabase db;
        try {
            db.Load();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST_F(TableTest, PlainTextTableLoadsWithOneErrorLine) {
    // Stored without enciphering: the table is still usable, but one log line reports it.
    WriteTable("RoleTalkConfig", "a/Id|*|c/Talk\r\n1|*|plain", false);
    RoleTalkConfigDatabase db;
    db.Load();
    ASSERT_TRUE(db.GetDataByKey("1"));
    EXPECT_EQ(db.GetDataByKey("1")->talk, "plain");
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    // A backward search limited to position 0 finds a match only there, so this checks how the
    // line begins.
    EXPECT_EQ(engine::Log::Lines()[0].text.rfind("StringEncrypt/DecryptDES()/ Decrypt error! RoleTalkConfigDatabase", 0), 0u)
        << engine::Log::Lines()[0].text;
}

TEST_F(TableTest, ARowShorterThanItsHeaderLoadsItsDefaultsWithALine) {
    WriteTable("LevelConfig",
               "关卡/levelIdx|*|科技等级/scienveLevel|*|体力/needStamina|*|奖励/rewardGoods\r\n"
               "1_1|*|3|*|4|*|[{\"type\":0,\"id\":0,\"count\":110}]\r\n"
               "1_2|*|3\r\n"
               "\r\n"
               "1_3|*|3|*|4|*|[]");
    LevelConfigDatabase db;
    // The second pass shows that a reload reports the same two lines again.
    for (int load = 0; load < 2; ++load) {
        engine::Log::ClearLines();
        db.Load();
        ASSERT_EQ(db.GetCount(), 4);
        auto cut = db.GetDataByKey("1_2");
        ASSERT_TRUE(cut);
        // The cells that are present are still read; only the fields after the cut keep their
        // defaults.
        EXPECT_EQ(cut->scienveLevel, 3);
        EXPECT_EQ(cut->needStamina, 0);
        EXPECT_TRUE(cut->rewardGoods.empty());
        ASSERT_EQ(engine::Log::Lines().size(), 2u);
        // With 2 cells present, the missing columns are numbered from 2 + 1 = 3 up to the header's
        // 4.
        EXPECT_EQ(engine::Log::Lines()[0].text,
                  "LevelConfigDatabase (Config/LevelConfig) line 3: key \"1_2\": [row-short] the row has 2 cells but the "
                  "header has 4: the fields of columns 3 to 4 keep their defaults");
        // An empty line gets a message of its own without a key, and is not also reported as a
        // short row.
        EXPECT_EQ(engine::Log::Lines()[1].text,
                  std::string("LevelConfigDatabase (Config/LevelConfig) line 4: [empty-row] ") + ConfigTableBase::kEmptyRow);
    }
}

TEST_F(TableTest, RandomPick) {
    WriteTable("RoleTalkConfig", "a/Id\r\n");  // header only, then one empty row
    RoleTalkConfigDatabase db;
    db.Load();
    // With a single row in the table the random pick has one possible result, so it can be
    // compared exactly.
    EXPECT_EQ(db.GetRandomConfigData(), db.GetDataByKey(""));
    WriteTable("RoleTalkConfig", "a/Id");
    db.Load();
    EXPECT_EQ(db.GetCount(), 0);
    // With no rows at all the pick is null, so callers have to check the result.
    EXPECT_FALSE(db.GetRandomConfigData());
}

TEST_F(TableTest, CellsBeyondTheirTypeKeepTheDefaultWithALogLine) {
    // Each cell that does not fit is named in a log line; the cells beside it still load.
    WriteTable("GalaxyTaskConfig",
               "a/Id|*|b/IsRepeat|*|c/Time|*|d/Unlocks|*|e/ConsumeInfos|*|f/Galaxy\r\n"
               "1|*|1|*|2147483648|*|[1,4294967297]|*|[{\"type\":1,\"id\":0,\"count\":5000000000}]|*|7\r\n"
               "2|*|true|*|-2147483648|*|[1,2]|*|[{\"type\":1,\"id\":0,\"count\":5}]|*|8");
    GalaxyTaskConfigDatabase db;
    db.Load();
    auto bad = db.GetDataByKey("1");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->isRepeat);
    EXPECT_EQ(bad->time, 0);
    // 4294967297 is 2 to the power 32 plus 1 and would wrap to 1 in 32 bits. The whole array is
    // refused because of it, so the valid first element is not kept either.
    EXPECT_TRUE(bad->unlocks.empty());
    // The range check reaches into objects within an array: the count of 5000000000 makes the
    // whole list stay empty.
    EXPECT_TRUE(bad->consumeInfos.empty());
    // The last column comes after four bad cells and is still read.
    EXPECT_EQ(bad->galaxy, 7);
    for (const char* logged : {"ConvertToObject 出错:bool, 1,", "ConvertToObject 出错:int, 2147483648,",
                               "ConvertToObject 出错:array, [1,4294967297],", "ConvertToObject 出错:array, [{\"type\":1,"})
        EXPECT_TRUE(engine::Log::Contains(logged)) << logged;
    // One line for each of the four bad cells, so no fault hides another in the same row.
    EXPECT_EQ(engine::Log::Count("GalaxyTaskConfigDatabase (Config/GalaxyTaskConfig) line 2"), 4u);

    auto good = db.GetDataByKey("2");
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->isRepeat);
    // The smallest 32-bit value is accepted. It is written as a subtraction because 2147483648
    // without its sign does not fit an int.
    EXPECT_EQ(good->time, -2147483647 - 1);
    EXPECT_EQ(good->unlocks, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(good->consumeInfos, (std::vector<GoodsInfo>{{1, 0, 5}}));
    EXPECT_EQ(engine::Log::Count("line 3"), 0u);
}
