/*
 * Turns one table text into header pairs and rows of text cells. The header and the rows are read
 * by separate calls on the same text, each finding the first CR for itself, and both cut their
 * lines with SplitCells. No state is kept between calls, and row widths are not compared with the
 * header here.
 */
#include "game/config/ExcelConverter.h"

#include "game/config/ConfigError.h"

namespace game {

// Searches on from just behind each separator, so neighbours leave an empty cell: "a|*||*|b" gives
// "a", "" and "b". An empty line gives one empty cell, never zero cells.
std::vector<std::string> ExcelConverter::SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t at = line.find(SEPARATOR, start);
        if (at == std::string_view::npos) {
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, at - start));
        start = at + SEPARATOR.size();
    }
}

// Collects the non-empty pieces between slashes and uses the first two: "/Label//Id/x" gives
// ("Label", "id"). The column counts from 0 and is reported from 1.
ExcelConverter::Head ExcelConverter::ParseHeadCell(std::string_view cell, size_t column) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= cell.size()) {
        size_t at = cell.find('/', start);
        if (at == std::string_view::npos) at = cell.size();
        if (at > start) pieces.push_back(cell.substr(start, at - start));
        start = at + 1;
    }
    if (pieces.size() < 2) {
        throw ConfigError("header cell " + std::to_string(column + 1) + " \"" + std::string(cell) +
                              "\" needs a label and a field name around '/'",
                          1);
    }
    std::string field(pieces[1]);
    // Pieces are never empty, so field[0] exists; only an ASCII capital is lowered.
    if (field[0] >= 'A' && field[0] <= 'Z') field[0] = static_cast<char>(field[0] - 'A' + 'a');
    return {std::string(pieces[0]), std::move(field)};
}

// Without a CR the whole text is the header. Empty text still yields one empty cell, on which
// ParseHeadCell throws.
std::vector<ExcelConverter::Head> ExcelConverter::SerializeExcelHead(const std::string& excelData) {
    std::string line;
    for (char c : excelData) {
        if (c == '\r') break;
        if (c != '\n') line.push_back(c);
    }
    std::vector<Head> heads;
    auto cells = SplitCells(line);
    heads.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) heads.push_back(ParseHeadCell(cells[i], i));
    return heads;
}

std::vector<std::vector<std::string>> ExcelConverter::SerializeExcelData(const std::string& excelData) {
    std::vector<std::vector<std::string>> rows;
    std::string_view text(excelData);
    size_t start = text.find('\r');
    if (start == std::string_view::npos) return rows;  // a header and no rows
    ++start;
    std::string cleaned;
    while (true) {
        size_t end = text.find('\r', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const size_t lf = line.find('\n');
        if (lf == 0 && line.find('\n', 1) == std::string_view::npos) {
            // The LF of a CR LF line end, and no other.
            line.remove_prefix(1);
        } else if (lf != std::string_view::npos) {
            // LF is no line end: it is removed wherever it stands.
            cleaned.clear();
            for (char c : line)
                if (c != '\n') cleaned.push_back(c);
            // The view now points into the shared buffer, so the cells must be copied out before
            // the next line clears it; SplitCells does so.
            line = cleaned;
        }
        rows.push_back(SplitCells(line));
        // The text after the last CR counts as a row too: "h\rb\r" gives the row "b" and then a
        // row of one empty cell.
        if (end == std::string_view::npos) return rows;
        start = end + 1;
    }
}

}  // namespace game
