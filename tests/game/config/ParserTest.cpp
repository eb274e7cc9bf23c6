/*
 * Checks the two stages that turn table text into values: ExcelConverter splits the text into
 * header cells and row cells, and CSVConverter turns one cell into a JSON value of a requested
 * kind. Both are tested on literal strings, without table files. A malformed header throws a
 * ConfigError, whereas a malformed cell only yields no value and a log line. The log is shared
 * between cases, so it is cleared before each conversion.
 */
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/config/CSVConverter.h"
#include "game/config/ConfigError.h"
#include "game/config/ExcelConverter.h"

using game::ExcelConverter;

namespace {

using Heads = std::vector<ExcelConverter::Head>;
using Rows = std::vector<std::vector<std::string>>;

// One text with the results of both parsers. Each parser gets the whole text, so a case also shows
// that the header line does not turn up among the rows.
struct ParseCase {
    const char* name;
    std::string text;
    Heads heads;
    Rows rows;
};

}  // namespace

TEST(ParserTest, LinesHeaderAndCells) {
    // CR ends a line and LF is simply dropped. So "a/Id\n1\n2" collapses into the single header
    // "a/Id12", while the CR after the last row of "a/Id\r\n1\r\n" opens one more row holding one
    // empty cell.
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
        // A header cell is cut at slashes, empty pieces are dropped and the first two remaining
        // are used: "int//Id" gives int and id, and "x/y/z" gives x and y.
        EXPECT_EQ(ExcelConverter::SerializeExcelHead(c.text), c.heads) << c.name;
        EXPECT_EQ(ExcelConverter::SerializeExcelData(c.text), c.rows) << c.name;
    }
}

TEST(ParserTest, HeaderCellsNeedLabelAndField) {
    // Each text has a cell with fewer than two pieces once the empty ones are dropped; even the
    // empty text counts as a header with one such cell.
    for (const char* text : {"/Id", "Id", "a/Id|*|", "", "a/Id|*|//"}) {
        try {
            ExcelConverter::SerializeExcelHead(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const game::ConfigError& e) {
            // Lines are counted from 1 with the header as the first.
            EXPECT_EQ(e.Line(), 1);
            EXPECT_NE(std::string(e.what()).find("header cell"), std::string::npos);
        }
    }
}

TEST(ParserTest, CellConversion) {
    using game::CellKind;
    using game::CSVConverter;
    // An empty cell and a bad cell both give no value; only the log line tells them apart.
    struct Case {
        const char* cell;
        CellKind kind;
        std::optional<engine::Json> value;  // none: the field keeps its default
        const char* log;                    // null: no log line
    };
    // The pairs around the 32-bit limits differ by one: 2147483647 converts and 2147483648 does
    // not, though a Float cell may go beyond that. Text keeps its blanks and quotes, a number may
    // have blanks around it, and a Bool must be exactly true or false. The log line puts a comma
    // after the cell, hence the double comma for "[1,".
    const Case cases[] = {
        {"", CellKind::Int, std::nullopt, nullptr},
        {" a \"b\" ", CellKind::Text, engine::Json(" a \"b\" "), nullptr},
        {"-12", CellKind::Int, engine::Json(-12), nullptr},
        {"2147483647", CellKind::Int, engine::Json(2147483647), nullptr},
        {"-2147483648", CellKind::Int, engine::Json(-2147483648LL), nullptr},
        {"2147483648", CellKind::Int, std::nullopt, "ConvertToObject 出错:int, 2147483648,beyond a 32-bit integer"},
        {"-2147483649", CellKind::Int, std::nullopt, "ConvertToObject 出错:int, -2147483649,beyond a 32-bit integer"},
        {"123456789012345678901", CellKind::Int, std::nullopt, "ConvertToObject 出错:int, 123456789012345678901,"},
        {"1.5", CellKind::Int, std::nullopt, "ConvertToObject 出错:int, 1.5,"},
        {"3000000000", CellKind::Float, engine::Json(3000000000LL), nullptr},
        {"0.2", CellKind::Float, engine::Json(0.2), nullptr},
        {"-0.30000000000000004", CellKind::Float, engine::Json::parse("-0.30000000000000004"), nullptr},
        {"2.5E-3", CellKind::Float, engine::Json(0.0025), nullptr},
        {"1.7976931348623157e308", CellKind::Float, engine::Json::parse("1.7976931348623157e308"), nullptr},
        {"4.9e-324", CellKind::Float, engine::Json::parse("4.9e-324"), nullptr},
        {" 0.5 ", CellKind::Float, engine::Json(0.5), nullptr},
        {"1e2", CellKind::Float, engine::Json(100.0), nullptr},
        {"0.5x", CellKind::Float, std::nullopt, "ConvertToObject 出错:float, 0.5x,"},
        {".5", CellKind::Float, std::nullopt, "ConvertToObject 出错:float, .5,"},
        {"true", CellKind::Bool, engine::Json(true), nullptr},
        {"false", CellKind::Bool, engine::Json(false), nullptr},
        {"1", CellKind::Bool, std::nullopt, "ConvertToObject 出错:bool, 1,not true or false"},
        {"0", CellKind::Bool, std::nullopt, "ConvertToObject 出错:bool, 0,"},
        {"TRUE", CellKind::Bool, std::nullopt, "ConvertToObject 出错:bool, TRUE,"},
        {"\"true\"", CellKind::Bool, std::nullopt, "ConvertToObject 出错:bool, \"true\","},
        {"[1,2.5]", CellKind::Array, engine::Json::parse("[1,2.5]"), nullptr},
        {"[1,", CellKind::Array, std::nullopt, "ConvertToObject 出错:array, [1,,"},
    };
    for (const auto& c : cases) {
        // Without this, a line left by an earlier case would fail the check for an empty log or
        // satisfy the search for a message.
        engine::Log::ClearLines();
        EXPECT_EQ(CSVConverter::ConvertToObject(c.cell, c.kind), c.value) << c.cell;
        if (c.log) {
            EXPECT_TRUE(engine::Log::Contains(c.log)) << c.cell;
        } else {
            EXPECT_TRUE(engine::Log::Lines().empty()) << c.cell;
        }
    }
    // Semicolons separate the elements and empty pieces are skipped, so leading, doubled and
    // trailing ones add no zeros.
    EXPECT_EQ(CSVConverter::ConvertToArray<int32_t>(";3;;4;"), (std::vector<int32_t>{3, 4}));
}
