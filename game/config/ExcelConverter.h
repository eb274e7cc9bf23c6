#pragma once
// The plain table text: lines cut at CR (every LF removed first), cells cut at
// "|*|", and a header of "label/field" cells.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class ExcelConverter {
public:
    static constexpr std::string_view SEPARATOR = "|*|";

    // (label, field name) of one header cell.
    using Head = std::pair<std::string, std::string>;

    // The header: one pair per cell of line 0. Throws ConfigError (line 1) when a
    // cell does not hold at least two pieces around '/'.
    static std::vector<Head> SerializeExcelHead(const std::string& excelData);
    // The rows: every line after the header, empty lines included, as cells.
    static std::vector<std::vector<std::string>> SerializeExcelData(const std::string& excelData);
    static bool CheckExcelData() { return true; }

    // Cuts one line at every separator, keeping empty cells.
    static std::vector<std::string> SplitCells(std::string_view line);
    // One header cell: piece 0 is the label, piece 1 with its first letter
    // lowered the field name; empty pieces are dropped. Throws ConfigError.
    static Head ParseHeadCell(std::string_view cell, size_t column);
};

}  // namespace game
