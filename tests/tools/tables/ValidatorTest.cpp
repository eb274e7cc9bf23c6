#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/core/StringEncrypt.h"
#include "tools/tables/TableTool.h"
#include "tools/tables/TableValidator.h"

namespace {

std::vector<tools::Finding> Validate(const std::filesystem::path& folder) {
    return tools::TableValidator(folder).Run();
}

// Gives one formatted line per finding; the tests append it to their failure messages, so that a
// missed expectation shows what was found instead.
std::string Describe(const std::vector<tools::Finding>& findings) {
    std::string all;
    for (const auto& f : findings) all += tools::FormatFinding(f) + "\n";
    return all;
}

// The build hands in the source folder as a macro. Tests that edit tables work on copies, never on
// this folder.
const std::filesystem::path kShipped = std::filesystem::path(STATION_SOURCE_DIR) / "data" / "tables";

// Binary mode keeps CR LF as it stands, which the row searches and the byte comparisons depend on.
// A file that cannot be opened reads as empty text, and the row searches then answer 0.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces `from` by `to` in the row keyed `key` of a table; answers the row's
// line, or 0 when the row or the text is not there.
int32_t EditRow(const std::filesystem::path& file, const std::string& key, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    // Skips the header. If there is no CR LF at all, npos + 2 wraps round to 1, and the start > 1
    // test in the loop turns that away.
    size_t start = text.find("\r\n") + 2;
    for (int32_t line = 2; start > 1 && start <= text.size(); ++line) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        // The whole first cell is compared, so key 1 does not match the row of 1100. A row without
        // a separator counts as one cell.
        if (row.substr(0, row.find("|*|")) == key) {
            // Only the first match within the row is replaced. Where a number occurs more than
            // once, the caller has to include neighbouring cells in the text to pin down the right
            // one.
            size_t at = row.find(from);
            if (at == std::string::npos) return 0;
            text.replace(start + at, from.size(), to);
            // The unnamed stream is closed at the end of the statement, so the validator that runs
            // next reads the complete file.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
            return line;
        }
        // After a last row without a line end this steps past the size of the text, which ends the
        // loop.
        start = end + 2;
    }
    return 0;
}

// One edit of a row in a copy of the shipped tables, and the finding it must give.
struct EditCase {
    // The table's name without its extension; the helper adds .txt.
    const char* file;
    const char* key;  // the row edited
    // The text must stand in that row, and the replacement must hold no line end, or the line
    // number noted by EditRow would no longer fit the rows below.
    const char* from;
    const char* to;
    const char* rule;
    bool wholeTable = false;  // the finding names the table, not the row
    const char* file2 = nullptr;  // a further finding, in this table's row `key2`, whose message holds `says2`
    const char* key2 = nullptr;
    const char* says2 = nullptr;
};

// The line of the row keyed `key` in a table, or 0.
int32_t LineOfKey(const std::filesystem::path& file, const std::string& key) {
    std::string text = ReadText(file);
    int32_t line = 1;
    for (size_t start = 0; start <= text.size(); ++line) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (line >= 2 && text.compare(start, key.size() + 3, key + "|*|") == 0) return line;
        start = end + 2;
    }
    return 0;
}

// Taking the array by reference lets the compiler work out the number of cases. For each one it
// makes a fresh copy of the shipped tables, edits a row, validates the folder and looks for the
// expected finding.
template <size_t N>
void ExpectFindingsOfEdits(const EditCase (&cases)[N]) {
    auto folder = std::filesystem::temp_directory_path() / ("station_edits_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        // Without a new copy per case the edits would pile up, and a finding could stem from an
        // earlier case. The copy also needs the old files gone, because by default it fails on a
        // file that already exists.
        std::filesystem::remove_all(folder);
        std::filesystem::copy(kShipped, folder);
        auto file = folder / (std::string(c.file) + ".txt");
        int32_t line = EditRow(file, c.key, c.from, c.to);
        // An edit that changed nothing would test nothing, so it ends the helper at once, with the
        // row and the text that were not found.
        ASSERT_GT(line, 0) << c.file << " row " << c.key << " holds no " << c.from;
        int32_t wantLine = c.wholeTable ? 0 : line;
        std::string wantKey = c.wholeTable ? "" : c.key;
        auto findings = Validate(folder);
        bool found = false;
        // One matching finding is enough and others may stand beside it, because a single edit can
        // break several rules. File, rule, line and key must all agree within the same finding.
        for (const auto& f : findings)
            found = found || (f.file == file.string() && f.rule == c.rule && f.line == wantLine && f.key == wantKey);
        EXPECT_TRUE(found) << c.file << " " << c.key << ": " << c.from << " -> " << c.to << " should give [" << c.rule
                           << "] at line " << wantLine << "; got:\n" << Describe(findings);
        if (!c.file2) continue;
        auto file2 = folder / (std::string(c.file2) + ".txt");
        // The second table is not edited, so its line is looked up by key. Here the message text
        // is compared instead of the rule, to show that the knock-on effect is explained with the
        // right cause.
        int32_t line2 = LineOfKey(file2, c.key2);
        bool found2 = false;
        for (const auto& f : findings)
            found2 = found2 || (f.file == file2.string() && f.line == line2 && f.message.find(c.says2) != std::string::npos);
        EXPECT_TRUE(found2) << c.file << " " << c.key << ": " << c.from << " -> " << c.to << " should give a finding at "
                            << c.file2 << ":" << line2 << " saying \"" << c.says2 << "\"; got:\n" << Describe(findings);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

// The tests on edited copies rest on this one: a fault already present in the shipped tables could
// pass for the one an edit is meant to cause.
TEST(ValidatorTest, ShippedTablesPass) {
    auto findings = Validate(kShipped);
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << Describe(findings);
}

TEST(ValidatorTest, FindsFaultsWithFileLineAndRule) {
    struct Case {
        const char* file;
        std::string text;
        const char* rule;
        // Counted from 1 with the header as the first line; 0 means the finding concerns the whole
        // table.
        int32_t line;
    };
    const Case cases[] = {
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*|\r\n\r\n2|*|20|*|", "empty-row", 3},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\n1|*|10|*|\n\n2|*|20|*|\n", "empty-row", 3},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*||*|x", "row-length", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10", "row-short", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\n1|*|10|*|\n2\n", "row-short", 3},
        {"BoxTaskConfig", "a/Id|*|/TargetNums|*|c/RewardInfos\r\n1|*|10|*|", "header", 1},
        {"BoxTaskConfig", "a/Id|*|b/Target|*|c/RewardInfos\r\n1|*|10|*|", "header-field", 1},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*|\r\n1|*|20|*|", "unique-keys", 3},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n01|*|10|*|", "key-text", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|1.5|*|", "cell-shape", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|1|*|[{\"typ\":1}]", "cell-shape", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|2147483648|*|", "cell-shape", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|1|*|[{\"type\":1,\"id\":0,\"count\":4294967296}]", "cell-shape", 2},
        {"GalaxyTaskConfig", "a/Id|*|b/IsRepeat\r\n1|*|1", "cell-shape", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*|", "box-count", 0},
        {"BeginResConfig", "a/Id|*|b/Coin\r\n1|*|100", "required-row", 0},
        {"CropConfig", "a/Level|*|b/ExpendGoods\r\n0|*|[]\r\n2|*|[]", "level-ladder", 3},
        {"MainTaskConfig", "a/Id|*|b/Type|*|c/Args\r\n1|*|1|*|{\"type\":1}", "task-args", 2},
    };
    for (const auto& c : cases) {
        auto folder = std::filesystem::temp_directory_path() / ("station_validator_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        {
            // The inner block closes the stream before the folder is validated, so the table is
            // not read half written.
            std::ofstream out(folder / (std::string(c.file) + ".txt"), std::ios::binary);
            out << c.text;
        }
        auto findings = Validate(folder);
        std::string file = (folder / (std::string(c.file) + ".txt")).string();
        bool found = false;
        // The key is left out of the comparison; file, rule and line are enough to place the
        // fault.
        for (const auto& f : findings) found = found || (f.file == file && f.rule == c.rule && f.line == c.line);
        EXPECT_TRUE(found) << c.file << " should give [" << c.rule << "] at line " << c.line << "; got:\n" << Describe(findings);
        // Every other table of the catalogue is missing.
        size_t missing = 0;
        for (const auto& f : findings) missing += f.rule == "missing-table";
        // The folder holds one table and 84 others are reported, which makes a catalogue of 85.
        // Adding a table to the catalogue or removing one changes this number.
        EXPECT_EQ(missing, 84u);
        std::filesystem::remove_all(folder);
    }
}

TEST(ValidatorTest, EncipheredTablesDecipherToTheirText) {
    auto folder = std::filesystem::temp_directory_path() / ("station_tool_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "in");
    // The text ends without a line end, so the comparison below also shows that none is added on
    // the way.
    const std::string text = "编号/Id|*|文本/Talk\r\n1|*|你好";
    {
        std::ofstream out(folder / "in" / "RoleTalkConfig.txt", std::ios::binary);
        out << text;
    }
    std::ostringstream log, err, shown;
    EXPECT_EQ(tools::EncipherFolder(folder / "in", folder / "out", log, err), 0) << err.str();
    // With true the deciphered text comes out byte for byte, CR LF included. The tests that edit
    // pass false and get the LF form instead.
    EXPECT_EQ(tools::DecipherFile(folder / "out" / "RoleTalkConfig.bytes", true, shown, err), 0) << err.str();
    EXPECT_EQ(shown.str(), text);
    // Plain text is not a cipher, and the tool has to answer with the error code 1 instead of
    // printing what it was given.
    EXPECT_EQ(tools::DecipherFile(folder / "in" / "RoleTalkConfig.txt", true, shown, err), 1);
    std::filesystem::remove_all(folder);
}

// What decipher shows (LF line ends, a final line end), edited and enciphered
// again, is the table in its own CR LF form; CR LF in stays CR LF.
TEST(ValidatorTest, DecipherEditEncipherRoundTrips) {
    auto folder = std::filesystem::temp_directory_path() / ("station_tool_rt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string text = "编号/Id|*|文本/Talk\r\n1|*|你好\r\n2|*|再见";
    std::filesystem::create_directories(folder / "edited");
    std::ofstream(folder / "RoleTalkConfig.txt", std::ios::binary) << text;
    std::ostringstream err;
    ASSERT_EQ(tools::EncipherFile(folder / "RoleTalkConfig.txt", folder / "RoleTalkConfig.bytes", err), 0) << err.str();
    std::ostringstream shown;
    ASSERT_EQ(tools::DecipherFile(folder / "RoleTalkConfig.bytes", false, shown, err), 0) << err.str();
    // The CR LF of the table has become LF, and a line end has been added after the last row, as
    // text editors expect.
    EXPECT_EQ(shown.str(), "编号/Id|*|文本/Talk\n1|*|你好\n2|*|再见\n");
    std::string edited = shown.str();
    edited.replace(edited.find("再见"), std::string("再见").size(), "回头见");
    // The edited table goes into a folder of its own because its file name has to stay: the
    // resource's name tells the tool which table of the game it is dealing with.
    std::ofstream(folder / "edited" / "RoleTalkConfig.txt", std::ios::binary) << edited;
    ASSERT_EQ(tools::EncipherFile(folder / "edited" / "RoleTalkConfig.txt", folder / "edited" / "RoleTalkConfig.bytes", err), 0)
        << err.str();
    std::ostringstream raw;
    ASSERT_EQ(tools::DecipherFile(folder / "edited" / "RoleTalkConfig.bytes", true, raw, err), 0) << err.str();
    // Enciphering undoes both changes: LF turns back into CR LF, and the final line end is
    // dropped. Had it been kept, the table would end in an empty row.
    EXPECT_EQ(raw.str(), "编号/Id|*|文本/Talk\r\n1|*|你好\r\n2|*|回头见");
    std::filesystem::remove_all(folder);
}

// Each case breaks one rule that leaves the game unwinnable in a copy of the
// shipped tables, and the finding names the file, the row's line and its key.
TEST(ValidatorTest, FindsWhatMakesTheGameUnwinnable) {
    // Where two rules guard the same cell, the same text is replaced in two ways: order 40 breaks
    // order-reachable with [2,5] and gate with [11,12], and the floor's [1] breaks reference with
    // [3] and floor-unlock with [2]. The guide talk case renames the key of a required row, so no
    // row is left to point at and the finding names the table. Neighbouring cells are included in
    // many of the texts so that the first match is the intended cell.
    const EditCase cases[] = {
        // Main-line targets at their technology level.
        {"MainTaskConfig", "24", "\"type\":8,\"count\":3", "\"type\":8,\"count\":4", "task-reachable"},           // a fourth turret
        {"MainTaskConfig", "34", "\"level\":10", "\"level\":11", "task-reachable"},          // past the booth table
        {"MainTaskConfig", "5", "\"level\":2", "\"level\":5", "task-reachable"},             // counter level 5 at 3
        {"MainTaskConfig", "12", "\"count\":2", "\"count\":100", "task-reachable"},          // more levels than exist
        {"MainTaskConfig", "4", "\"type\":2,", "\"type\":4,", "task-reachable"},             // titanium at 2
        {"MainTaskConfig", "4", "\"type\":2,", "\"type\":1,", "never-completes"},            // diamonds are not reported
        {"MainTaskConfig", "11", "\"level\":1,", "\"level\":24,", "task-reachable"},         // level 1_24 at 4
        {"MainTaskConfig", "2", "{\"count\":1}", "{\"count\":100}", "task-reachable"},          // blueprints
        // Orders.
        {"OrderConfig", "40", "[3,5]", "[2,5]", "order-reachable"},
        {"OrderConfig", "40", "[3,5]", "[11,12]", "gate"},
        {"OrderConfig", "2", "[{\"type\":1100,", "[{\"type\":1200,", "mainline-goods"},
        {"OrderConfig", "1", "|*|1100|*|0|*|0|*|", "|*|2100|*|0|*|0|*|", "mainline-goods"},
        // Gates above the highest level.
        {"TechnologyDistrictConfig", "9", "|*|8|*|[0,12]", "|*|11|*|[0,12]", "gate"},
        {"UnlockDistrictConfig", "7", "|*|6", "|*|11", "gate"},
        {"LimitTimeConfig", "7", "|*|0|*|9|*|", "|*|0|*|11|*|", "gate"},
        {"LevelConfig", "1_24", "1_24|*|8|*|", "1_24|*|11|*|", "gate"},
        {"ShipConfig", "49", "|*|255|*|9", "|*|255|*|10", "gate"},
        {"FloorBuildingConfig", "floor_xudianchi2", "\"technologyLevel\":5", "\"technologyLevel\":10", "gate"},
        {"ShipWeaponConfig", "1520", "|*|15|*|", "|*|20|*|", "research-unlock"},
        // Ids one table hands another.
        {"FloorBuildingConfig", "floor_taikongcang0", "|*|[1]|*|", "|*|[3]|*|", "reference"},
        {"FloorBuildingConfig", "floor_taikongcang0", "|*|[1]|*|", "|*|[2]|*|", "floor-unlock"},
        {"EnergyBuildingConfig", "taikongcang0", "\"count\":300}],\"expendTime\":90.0", "\"count\":300}],\"expendTime\":91.0", "build-info"},
        {"EnergyBuildingConfig", "taikongcang0", "\"level\":1,", "\"level\":7,", "build-info"},
        {"GuideTalkConfig", "1015", "1015|*|", "1016|*|", "required-row", true},
        {"GoodsConfig", "1109", "|*|10|*|[{\"type\":0,", "|*|11|*|[{\"type\":0,", "goods-level"},
        {"GoodsConfig", "1103", "{\"type\":2,\"id\":2,", "{\"type\":2,\"id\":4,", "reduce-res"},
        {"GalaxyTaskConfig", "3", "|*|1_6|*|", "|*|2_1|*|", "reference"},
        {"GalaxyTaskConfig", "3", "|*|1_6|*|", "|*|1_1|*|", "reference"},
    };
    ExpectFindingsOfEdits(cases);
}

// The research lab's next level waits for the civilisation level its row
// names, and nothing raises that level from a new game's 0: a row asking for
// more, or for a level WorldConfig lacks, holds the lab and all it gates below it.
TEST(ValidatorTest, TheResearchLabWaitsOnlyForACivilisationLevelThePlayerHas) {
    // Row N is the step up to level N, so blocking row 2 leaves the lab at level 1, row 9 at level
    // 8 and row 5 at level 4. The first four cases therefore expect two findings: one in the
    // edited row, and one in another table's row that needs a higher lab and must say how far the
    // lab now gets. A negative level is refused in its own row, and no second finding is asked
    // for.
    const EditCase cases[] = {
        {"TechnologyConfig", "2", "]|*|0", "]|*|10", "gate", false, "ShipConfig", "49", "highest research lab level 1"},
        {"TechnologyConfig", "2", "]|*|0", "]|*|99", "gate", false, "AccumulatorConfig", "4",
         "highest research lab level 1"},
        {"TechnologyConfig", "9", "]|*|0", "]|*|10", "gate", false, "ShipConfig", "49", "highest research lab level 8"},
        {"TechnologyConfig", "5", "]|*|0", "]|*|1", "gate", false, "ShipConfig", "49", "highest research lab level 4"},
        {"TechnologyConfig", "2", "]|*|0", "]|*|-1", "gate"},
    };
    ExpectFindingsOfEdits(cases);
}

// A cost is paid, never received; a row cut short loses the fields of its
// missing columns (a level with no reward).
TEST(ValidatorTest, RefusesNegativeCostsAndShortRows) {
    // Putting a minus directly after "count": turns the amount negative without the case having to
    // know the figure. The last case takes one cell out of a row of four, which leaves three and
    // moves the reward list into the cost's column.
    const EditCase cases[] = {
        {"LevelConfig", "1_2", "1_2|*|3|*|4|*|", "1_2|*|3|*|-4|*|", "negative-cost"},
        {"TechnologyArchitectureConfig", "2", "{\"type\":0,\"id\":0,\"count\":", "{\"type\":0,\"id\":0,\"count\":-",
         "negative-cost"},
        {"TechnologyConfig", "3", "\"count\":1000}", "\"count\":-1000}", "negative-cost"},
        {"ShipConfig", "5", "{\"type\":0,\"id\":0,\"count\":", "{\"type\":0,\"id\":0,\"count\":-", "negative-cost"},
        {"GoodsConfig", "1100", "{\"type\":2,\"id\":0,\"count\":", "{\"type\":2,\"id\":0,\"count\":-", "negative-cost"},
        {"LevelConfig", "1_2", "|*|4|*|[", "|*|[", "row-short"},
    };
    ExpectFindingsOfEdits(cases);
}

TEST(ValidatorTest, FindingsNameTheRowKey) {
    tools::Finding row{"T.txt", 4, "7", "gate", "too high"};
    EXPECT_EQ(tools::FormatFinding(row), "T.txt:4: [gate] key \"7\": too high");
    tools::Finding table{"T.txt", 0, "", "required-row", "no row"};
    EXPECT_EQ(tools::FormatFinding(table), "T.txt:0: [required-row] no row");
}

// The shipped level templates pass; each broken one is named with its rule.
TEST(ValidatorTest, LevelTemplatesNeedATargetEnoughStarsAndAMapLength) {
    // The shipped templates come first as a baseline, just as with the tables.
    const auto shipped = std::filesystem::path(STATION_SOURCE_DIR) / "data" / "resources" / "Prefabs" / "Level";
    auto findings = tools::CheckLevelTemplates(shipped);
    EXPECT_TRUE(findings.empty()) << Describe(findings);

    const std::string star = R"({"name": "S", "components": [{"class": "BlueStar"}]})";
    // Builds a level template around the given LevelData fields with the given number of BlueStar
    // nodes. The stars sit inside a Group node, not directly under the root, so the check has to
    // search the tree below its first level.
    auto level = [&](const std::string& fields, int32_t stars) {
        std::string children;
        for (int32_t i = 0; i < stars; ++i) children += (i ? "," : "") + star;
        return R"({"root": {"name": "L", "components": [{"class": "Level"}, {"class": "LevelData", "fields": )" + fields +
               R"(}], "children": [{"name": "Group", "children": [)" + children + "]}]}}";
    };
    struct Case {
        std::string text;
        const char* rule;  // none: passes
    };
    // Two stars satisfy a starCount of 2 but not one of 3. A target or map length of zero falls
    // under the same rule as one that is left out. A file that is not JSON, or that has no
    // LevelData component, must give a finding and not an exception.
    const Case cases[] = {
        {level(R"({"starCount": 2, "mapLength": 1000, "levelTarget": {"scanTime": 60}})", 2), nullptr},
        {level(R"({"starCount": 3, "mapLength": 1000, "levelTarget": {"scanTime": 60}})", 2), "level-stars"},
        {level(R"({"starCount": 1, "mapLength": 1000, "levelTarget": {"scanTime": 0}})", 1), "level-target"},
        {level(R"({"starCount": 1, "mapLength": 1000})", 1), "level-target"},
        {level(R"({"starCount": 1, "mapLength": 0, "levelTarget": {"remainHp": 0.5}})", 1), "level-map"},
        {level(R"({"starCount": 1, "levelTarget": {"remainHp": 0.5}})", 1), "level-map"},
        {R"({"root": {"name": "L", "components": [{"class": "Level"}]}})", "level-template"},
        {"not json", "level-template"},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("station_levels_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The level's name in the message is taken from this file name: Level1_1 becomes level
        // 1_1.
        std::ofstream(folder / "Level1_1.prefab.json") << c.text;
        auto got = tools::CheckLevelTemplates(folder);
        if (!c.rule) {
            EXPECT_TRUE(got.empty()) << c.text << "\n" << Describe(got);
            continue;
        }
        // Each fault must give one finding and no more, so the other fields of a case have to be
        // valid. The assertion also protects the got[0] accesses below when the list is empty.
        ASSERT_EQ(got.size(), 1u) << c.text << "\n" << Describe(got);
        EXPECT_EQ(got[0].rule, c.rule) << c.text;
        EXPECT_EQ(got[0].file, (folder / "Level1_1.prefab.json").string());
        EXPECT_NE(got[0].message.find("level 1_1"), std::string::npos) << got[0].message;
    }
    std::filesystem::remove_all(folder);
}

// A monster, pooled or placed in a level, leaves only through its "die"
// clip's call of RemoveSelf; an eel's cooldown may not undercut its 2 s window;
// a behaviour tree's graph must be shipped.
TEST(ValidatorTest, MonstersDieThroughRemoveSelf) {
    const auto root = std::filesystem::temp_directory_path() / ("station_monsters_" + std::to_string(::getpid()));
    // The check is handed only this folder, yet it has to find the pooled monsters in the Monster
    // folder beside it and the animators and behaviour trees under the root. The folders must
    // therefore be laid out as in the shipped resources.
    const auto levels = root / "Prefabs" / "Level";
    // The last argument is pasted into the component list right after the monster's own component,
    // so it has to begin with a comma.
    auto monster = [](const std::string& cls, const std::string& controller, const std::string& more = "") {
        return R"({"name": "M", "components": [{"class": "Animator", "fields": {"controller": ")" + controller +
               R"("}}, {"class": ")" + cls + R"("})" + more + "]}";
    };
    const std::string removes = R"({"clips": [{"name": "die", "length": 1, "events": [{"time": 1, "function": "RemoveSelf"}]}]})";
    const std::string silent = R"({"clips": [{"name": "die", "length": 1}]})";
    // The clip is called dead, but the state named die plays it. The check has to go through the
    // states to the clip and must accept this controller.
    const std::string renamed = R"({"clips": [{"name": "dead", "length": 1, "events": [{"time": 1, "function": "RemoveSelf"}]}],
                                    "states": [{"name": "die", "clip": "dead"}]})";
    struct Case {
        std::string pooled;  // Monster/Stud.prefab.json, or none
        std::string placed;  // a child of the level, or none
        const char* why;     // expected in the one finding; none: passes
    };
    // The passing cases cover a monster in both places, the renamed clip and a graph that exists.
    // An attackTime of 1.5 or 1 is below the limit of 2, whether it is set on the eel itself or on
    // a spawn point that carries the eel's settings. Animators/Missing and BehaviorTrees/Gone.json
    // are deliberately never written.
    const Case cases[] = {
        {monster("StudMonster", "Animators/Good"), monster("FleaMonster", "Animators/Good"), nullptr},
        {monster("StudMonster", "Animators/Renamed"), "", nullptr},
        {monster("BoomMonster", "Animators/Silent"), "", "does not call RemoveSelf"},
        {"", monster("MagicStarMonster", "Animators/Missing"), "cannot be read"},
        {"", R"({"name": "M", "components": [{"class": "TurtleMonster"}]})", "has no Animator"},
        {monster("ElectricEelMonster", "Animators/Good", R"(, {"class": "ElectricEelProprety", "fields": {"attackTime": 1.5}})"), "",
         "attackTime must be 2 or more"},
        {"", R"({"name": "Spawn", "components": [{"class": "ElectricEelProprety", "fields": {"attackTime": 1}},
                 {"class": "LevelMonsterSpawn"}]})", "attackTime must be 2 or more"},
        {"", monster("StudMonster", "Animators/Good", R"(, {"class": "BehaviorTree", "fields": {"graph": "BehaviorTrees/Here.json"}})"),
         nullptr},
        {"", monster("StudMonster", "Animators/Good", R"(, {"class": "BehaviorTree", "fields": {"graph": "BehaviorTrees/Gone.json"}})"),
         "graph BehaviorTrees/Gone.json is not shipped"},
    };
    for (const auto& c : cases) {
        // The tree is built anew for every case, since a pooled monster left over from the case
        // before would add its own finding.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(levels);
        std::filesystem::create_directories(root / "Prefabs" / "Monster");
        std::filesystem::create_directories(root / "Animators");
        std::ofstream(root / "Animators" / "Good.json") << removes;
        std::ofstream(root / "Animators" / "Silent.json") << silent;
        std::ofstream(root / "Animators" / "Renamed.json") << renamed;
        std::filesystem::create_directories(root / "BehaviorTrees");
        std::ofstream(root / "BehaviorTrees" / "Here.json") << "{}";
        if (!c.pooled.empty()) std::ofstream(root / "Prefabs" / "Monster" / "Stud.prefab.json") << R"({"root": )" + c.pooled + "}";
        // The level itself breaks no other rule: it asks for no stars and has none, and both its
        // map length and its target are set. The one finding expected can then only come from the
        // monster.
        std::ofstream(levels / "Level1_1.prefab.json")
            << R"({"root": {"name": "L", "components": [{"class": "Level"}, {"class": "LevelData", "fields":
                  {"starCount": 0, "mapLength": 1000, "levelTarget": {"scanTime": 60}}}], "children": [)" +
                   (c.placed.empty() ? std::string() : c.placed) + "]}}";
        auto got = tools::CheckLevelTemplates(levels);
        if (!c.why) {
            EXPECT_TRUE(got.empty()) << c.pooled << c.placed << "\n" << Describe(got);
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << c.pooled << c.placed << "\n" << Describe(got);
        EXPECT_EQ(got[0].rule, "level-monster");
        EXPECT_NE(got[0].message.find(c.why), std::string::npos) << got[0].message;
    }
    std::filesystem::remove_all(root);
}

// What an author does with the install's tables: decipher them (LF text),
// validate that, edit one, encipher it back and validate the enciphered
// folder. A table the game cannot load is refused and the old one kept.
TEST(ValidatorTest, DecipherEditEncipherValidateOnTheShippedTables) {
    const auto root = std::filesystem::temp_directory_path() / ("station_author_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto enciphered = root / "Config", plain = root / "plain";
    std::ostringstream log, err;
    // This first pass shows that every shipped table can be enciphered, and the validation after
    // it that the enciphered folder is read as well as plain text.
    ASSERT_EQ(tools::EncipherFolder(kShipped, enciphered, log, err), 0) << err.str();
    auto findings = Validate(enciphered);
    EXPECT_TRUE(findings.empty()) << Describe(findings);

    std::filesystem::create_directories(plain);
    for (const auto& e : std::filesystem::directory_iterator(enciphered)) {
        // The text gets the resource's name with .txt in place of .bytes, which is how the
        // validator finds it in the plain folder. The stream closes at the end of each turn,
        // before that folder is validated.
        std::ofstream out(plain / (e.path().stem().string() + ".txt"), std::ios::binary);
        ASSERT_EQ(tools::DecipherFile(e.path(), false, out, err), 0) << err.str();
    }
    findings = Validate(plain);
    EXPECT_TRUE(findings.empty()) << Describe(findings);

    const auto table = plain / "LevelConfig.txt";
    const auto resource = enciphered / "LevelConfig.bytes";
    // Changes the first match in the plain table and writes the file back. The row edits begin
    // with \n so that the key is matched only at the start of a line; the plain files have LF
    // ends, so no CR is in the way.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = ReadText(table);
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
        std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
    };
    edit("\n1_2|*|3|*|4|*|", "\n1_2|*|3|*|5|*|");
    ASSERT_EQ(tools::EncipherFile(table, resource, err), 0) << err.str();
    findings = Validate(enciphered);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
    std::ostringstream raw;
    ASSERT_EQ(tools::DecipherFile(resource, true, raw, err), 0);
    // The edited cost is in the resource, and the row is again preceded by CR LF although the
    // plain table has only LF.
    EXPECT_NE(raw.str().find("\r\n1_2|*|3|*|5|*|"), std::string::npos);

    // A negative cost enciphers (the game loads it) and the validator names it in the resource.
    edit("\n1_2|*|3|*|5|*|", "\n1_2|*|3|*|-5|*|");
    ASSERT_EQ(tools::EncipherFile(table, resource, err), 0) << err.str();
    findings = Validate(enciphered);
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    // The finding must point at the .bytes file that was validated, not at the plain table it was
    // made from.
    EXPECT_EQ(findings[0].file, resource.string());
    EXPECT_EQ(findings[0].rule, "negative-cost");
    edit("\n1_2|*|3|*|-5|*|", "\n1_2|*|3|*|5|*|");

    // What stops the game's load is not enciphered: the message names the table, the line and the cell.
    const std::string kept = ReadText(resource);
    struct Refusal {
        const char* from;
        const char* to;
        const char* says;
    };
    // The first edit strips the label and slash from the header's first cell. The second slips an
    // extra cell into row 1_2, giving five cells under a header of four.
    const Refusal refusals[] = {
        {"关卡/levelIdx|*|", "levelIdx|*|",
         "LevelConfigDatabase (Config/LevelConfig) line 1: header cell 1 \"levelIdx\" needs a label and a field name"},
        {"\n1_2|*|3|*|5|*|", "\n1_2|*|3|*|5|*|x|*|",
         "LevelConfigDatabase (Config/LevelConfig) line 4: the row has 5 cells but the header has 4: cell 5"},
    };
    for (const auto& r : refusals) {
        edit(r.from, r.to);
        std::ostringstream why;
        EXPECT_EQ(tools::EncipherFile(table, resource, why), 1) << r.to;
        EXPECT_NE(why.str().find(r.says), std::string::npos) << why.str();
        // Besides the game's own name for the table, the message has to give the path of the file
        // the author edited.
        EXPECT_NE(why.str().find(table.string()), std::string::npos) << why.str();
        EXPECT_EQ(ReadText(resource), kept) << "a refused table replaced the resource";
        std::ostringstream folderLog, folderErr;
        // The whole folder goes to a separate target so that the good resources stay untouched.
        // One refused table is enough for the result 1, and the log counts it.
        EXPECT_EQ(tools::EncipherFolder(plain, root / "again", folderLog, folderErr), 1);
        EXPECT_NE(folderLog.str().find("refused 1"), std::string::npos) << folderLog.str();
        // Swapping the two texts undoes the edit, so the next refusal starts from a table with no
        // other fault.
        edit(r.to, r.from);
    }

    // A resource the game reads no table from is refused by name.
    std::ostringstream unknown;
    // Neither file exists, yet the message is about the resource's name: the name is judged before
    // a missing input is reported.
    EXPECT_EQ(tools::EncipherFile(root / "none.txt", root / "Nothing.bytes", unknown), 1);
    EXPECT_NE(unknown.str().find("names a table of the game"), std::string::npos) << unknown.str();

    // Inside an enciphered table LF is no line end: the game removes it.
    auto cipher = game::StringEncrypt::TryEncryptDES("a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*|\n2|*|20|*|",
                                                     game::StringEncrypt::ConfigKey());
    // EncipherFile puts LF text into CR LF form, as the round trip shows, so this table is
    // enciphered directly to keep the bare LF inside. The assertion guards the dereference below.
    ASSERT_TRUE(cipher);
    std::ofstream(enciphered / "BoxTaskConfig.bytes", std::ios::binary | std::ios::trunc) << *cipher;
    std::ofstream(enciphered / "SignConfig.bytes", std::ios::binary | std::ios::trunc) << "bm90IGEgdGFibGU=";
    findings = Validate(enciphered);
    std::set<std::pair<std::string, std::string>> got;
    // Findings are reduced to pairs of file name and rule, because only these two tables matter
    // here; others, such as the negative cost still in the LevelConfig resource, may appear beside
    // them.
    for (const auto& f : findings) got.emplace(std::filesystem::path(f.file).filename().string(), f.rule);
    EXPECT_TRUE(got.count({"BoxTaskConfig.bytes", "line-ends"})) << Describe(findings);
    // A resource that cannot be deciphered has to become a finding of its own, without keeping the
    // other tables from being checked.
    EXPECT_TRUE(got.count({"SignConfig.bytes", "decipher"})) << Describe(findings);
    std::filesystem::remove_all(root);
}
