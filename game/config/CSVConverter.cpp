#include "game/config/CSVConverter.h"

#include "engine/core/Log.h"

namespace game {

namespace {

// A plain decimal integer, the commonest cell, read without the JSON parser.
bool PlainInteger(std::string_view s) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i == s.size() || s.size() - i > 18) return false;
    if (s[i] == '0' && s.size() - i > 1) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') continue;
        if (c == '\r') lines.emplace_back();
        else lines.back().push_back(c);
    }
    return lines;
}

std::vector<std::string> SplitAll(const std::string& line, char separator) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == separator) out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

}  // namespace

namespace detail {
std::vector<std::string> SplitNonEmpty(const std::string& value, char separator) {
    std::vector<std::string> out;
    for (auto& piece : SplitAll(value, separator))
        if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}
}  // namespace detail

std::optional<engine::Json> CSVConverter::ParseCell(std::string_view value, CellKind kind, std::string& reason) {
    if (value.empty()) return std::nullopt;
    if (kind == CellKind::Text) return engine::Json(std::string(value));
    if (PlainInteger(value)) return engine::Json(std::stoll(std::string(value)));
    engine::Json parsed = engine::Json::parse(value.begin(), value.end(), nullptr, false);
    if (parsed.is_discarded()) {
        reason = "not a JSON value";
        return std::nullopt;
    }
    bool fits = true;
    switch (kind) {
        case CellKind::Int: fits = parsed.is_number_integer(); break;
        case CellKind::Float: fits = parsed.is_number(); break;
        case CellKind::Bool: fits = parsed.is_boolean(); break;
        case CellKind::Array: fits = parsed.is_array(); break;
        case CellKind::Record: fits = parsed.is_object(); break;
        case CellKind::Text: break;
    }
    if (!fits) {
        reason = std::string("not a JSON ") + (kind == CellKind::Array ? "array" : kind == CellKind::Record ? "object" : CellKindName(kind));
        return std::nullopt;
    }
    return parsed;
}

void CSVConverter::LogConvertError(CellKind kind, std::string_view value, std::string_view reason) {
    engine::Log::Error(std::string("ConvertToObject 出错:") + CellKindName(kind) + ", " + std::string(value) + "," +
                       std::string(reason));
}

std::optional<engine::Json> CSVConverter::ConvertToObject(const std::string& value, CellKind kind) {
    std::string reason;
    auto result = ParseCell(value, kind, reason);
    if (!result && !value.empty()) LogConvertError(kind, value, reason);
    return result;
}

std::vector<std::string> CSVConverter::SerializeCSVParameter(const std::string& text) {
    return SplitAll(Lines(text).front(), ',');
}

std::vector<std::vector<std::string>> CSVConverter::SerializeCSVData(const std::string& text) {
    auto lines = Lines(text);
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(SplitAll(lines[i], ','));
    return rows;
}

}  // namespace game
