#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/tables/TableTool.h"
#include "tools/tables/TableValidator.h"

namespace {

std::vector<tools::Finding> Validate(const std::filesystem::path& folder) {
    return tools::TableValidator(folder).Run();
}

std::string Describe(const std::vector<tools::Finding>& findings) {
    std::string all;
    for (const auto& f : findings) all += tools::FormatFinding(f) + "\n";
    return all;
}

}  // namespace

TEST(ValidatorTest, ShippedTablesPass) {
    auto findings = Validate(std::filesystem::path(STATION_SOURCE_DIR) / "data" / "tables");
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << Describe(findings);
}

TEST(ValidatorTest, FindsFaultsWithFileLineAndRule) {
    struct Case {
        const char* file;
        std::string text;
        const char* rule;
        int32_t line;
    };
    const Case cases[] = {
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\n1|*|10|*|", "line-ends", 1},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*|\r\n", "empty-row", 3},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*||*|x", "row-length", 2},
        {"BoxTaskConfig", "a/Id|*|/TargetNums|*|c/RewardInfos\r\n1|*|10|*|", "header", 1},
        {"BoxTaskConfig", "a/Id|*|b/Target|*|c/RewardInfos\r\n1|*|10|*|", "header-field", 1},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|10|*|\r\n1|*|20|*|", "unique-keys", 3},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n01|*|10|*|", "key-text", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|1.5|*|", "cell-shape", 2},
        {"BoxTaskConfig", "a/Id|*|b/TargetNums|*|c/RewardInfos\r\n1|*|1|*|[{\"typ\":1}]", "cell-shape", 2},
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
            std::ofstream out(folder / (std::string(c.file) + ".txt"), std::ios::binary);
            out << c.text;
        }
        auto findings = Validate(folder);
        std::string file = (folder / (std::string(c.file) + ".txt")).string();
        bool found = false;
        for (const auto& f : findings) found = found || (f.file == file && f.rule == c.rule && f.line == c.line);
        EXPECT_TRUE(found) << c.file << " should give [" << c.rule << "] at line " << c.line << "; got:\n" << Describe(findings);
        // Every other table of the catalogue is missing.
        size_t missing = 0;
        for (const auto& f : findings) missing += f.rule == "missing-table";
        EXPECT_EQ(missing, 84u);
        std::filesystem::remove_all(folder);
    }
}

TEST(ValidatorTest, EncipheredTablesDecipherToTheirText) {
    auto folder = std::filesystem::temp_directory_path() / ("station_tool_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "in");
    const std::string text = "编号/Id|*|文本/Talk\r\n1|*|你好";
    {
        std::ofstream out(folder / "in" / "RoleTalkConfig.txt", std::ios::binary);
        out << text;
    }
    std::ostringstream log, err, shown;
    EXPECT_EQ(tools::EncipherFolder(folder / "in", folder / "out", log, err), 0) << err.str();
    EXPECT_EQ(tools::DecipherFile(folder / "out" / "RoleTalkConfig.bytes", true, shown, err), 0) << err.str();
    EXPECT_EQ(shown.str(), text);
    EXPECT_EQ(tools::DecipherFile(folder / "in" / "RoleTalkConfig.txt", true, shown, err), 1);
    std::filesystem::remove_all(folder);
}
