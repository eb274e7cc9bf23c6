#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/config/CSVConverter.h"
#include "game/config/ConfigError.h"
#include "game/config/ExcelConverter.h"

using game::ExcelConverter;

namespace {

using Heads = std::vector<ExcelConverter::Head>;
using Rows = std::vector<std::vector<std::string>>;

struct ParseCase {
    const char* name;
    std::string text;
    Heads heads;
    Rows rows;
};

}  // namespace

TEST(ParserTest, LinesHeaderAndCells) {
    const ParseCase cases[] = {
        {"CR LF", "a/Id|*|b/Name\r\n1|*|x\r\n2|*|y", {{"a", "id"}, {"b", "name"}}, {{"1", "x"}, {"2", "y"}}},
        {"lone CR", "a/Id|*|b/Name\r1|*|x\r2|*|y", {{"a", "id"}, {"b", "name"}}, {{"1", "x"}, {"2", "y"}}},
        {"LF only is one header line", "a/Id\n1\n2", {{"a", "id12"}}, {}},
        {"no line end", "a/Id", {{"a", "id"}}, {}},
        {"trailing CR adds an empty row", "a/Id\r\n1\r\n", {{"a", "id"}}, {{"1"}, {""}}},
        {"empty line between rows", "a/Id\r1\r\r2", {{"a", "id"}}, {{"1"}, {""}, {"2"}}},
        {"empty cells kept", "a/Id|*|b/X|*|c/Y\r1|*||*|b", {{"a", "id"}, {"b", "x"}, {"c", "y"}}, {{"1", "", "b"}}},
        {"empty pieces dropped", "int//Id|*|x/y/z", {{"int", "id"}, {"x", "y"}}, {}},
        {"only the first letter is lowered", "int/TargetNums|*|int/ID", {{"int", "targetNums"}, {"int", "iD"}}, {}},
        {"text kept verbatim", "a/Id|*|b/Talk\r7|*|  say \"hi\" / {\"x\":1}  ",
         {{"a", "id"}, {"b", "talk"}}, {{"7", "  say \"hi\" / {\"x\":1}  "}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExcelConverter::SerializeExcelHead(c.text), c.heads) << c.name;
        EXPECT_EQ(ExcelConverter::SerializeExcelData(c.text), c.rows) << c.name;
    }
}

TEST(ParserTest, HeaderCellsNeedLabelAndField) {
    for (const char* text : {"/Id", "Id", "a/Id|*|", "", "a/Id|*|//"}) {
        try {
            ExcelConverter::SerializeExcelHead(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const game::ConfigError& e) {
            EXPECT_EQ(e.Line(), 1);
            EXPECT_NE(std::string(e.what()).find("header cell"), std::string::npos);
        }
    }
}

TEST(ParserTest, CellConversion) {
    using game::CellKind;
    using game::CSVConverter;
    EXPECT_FALSE(CSVConverter::ConvertToObject("", CellKind::Int));
    EXPECT_EQ(CSVConverter::ConvertToObject(" a \"b\" ", CellKind::Text), engine::Json(" a \"b\" "));
    EXPECT_EQ(CSVConverter::ConvertToObject("-12", CellKind::Int), engine::Json(-12));
    EXPECT_EQ(CSVConverter::ConvertToObject("[1,2.5]", CellKind::Array), engine::Json::parse("[1,2.5]"));
    engine::Log::ClearLines();
    EXPECT_FALSE(CSVConverter::ConvertToObject("[1,", CellKind::Array));
    EXPECT_TRUE(engine::Log::Contains("ConvertToObject 出错:array, [1,,"));
    EXPECT_EQ(CSVConverter::ConvertToArray<int32_t>(";3;;4;"), (std::vector<int32_t>{3, 4}));
}
