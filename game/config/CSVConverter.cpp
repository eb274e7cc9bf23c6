/*
 * Turns the text of a config cell into a JSON value of the kind its field wants, and cuts
 * comma-separated text into lines and cells. ParseCell does the work and gives a failure back as a
 * reason; ConvertToObject wraps it and logs that reason. Cheap readings come first, and the JSON
 * parsers see only what those leave. The integer checks, which also work on whole JSON trees,
 * guard the 32-bit range of the fields. No state is kept between calls.
 */
#include "game/config/CSVConverter.h"

#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/JsonRead.h"

namespace game {

namespace {

// A plain decimal integer, the commonest cell, read without the JSON parser.
bool PlainInteger(std::string_view s) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    // Eighteen digits always fit an int64_t, whose largest value has nineteen, so the conversion
    // in ParseCell cannot overflow. A lone "-" fails here too.
    if (i == s.size() || s.size() - i > 18) return false;
    // JSON has no leading zeros, so "007" is left for the JSON reading to judge, while "0" and
    // "-0" pass.
    if (s[i] == '0' && s.size() - i > 1) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Ends a line at '\r' and drops '\n', so "a\r\nb" gives "a" and "b". The result holds at least one
// line, even for empty text, which lets SerializeCSVParameter call front() unchecked.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') continue;
        if (c == '\r') lines.emplace_back();
        else lines.back().push_back(c);
    }
    return lines;
}

// Keeps empty pieces, so columns hold their positions: "a,,b" gives three pieces, and an empty
// line gives one empty piece. Quotes have no special meaning.
std::vector<std::string> SplitAll(const std::string& line, char separator) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == separator) out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

}  // namespace

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

bool HasWideInteger(const engine::Json& value) {
    // Tested first because is_number_integer() is also true for unsigned values, and
    // 18446744073709551615 read as int64_t would become -1 and seem to fit.
    if (value.is_number_unsigned()) return value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (value.is_number_integer()) return !FitsInt32(value.get<int64_t>());
    if (value.is_array() || value.is_object()) {
        for (const auto& item : value)
            if (HasWideInteger(item)) return true;
    }
    return false;
}

bool IntegersKept(const engine::Json& written, const engine::Json& given) {
    if (given.is_object() || given.is_array()) {
        if (written.type() != given.type()) return true;  // a shape error, reported elsewhere
        if (given.is_array()) {
            // Only elements and keys present on both sides are compared; a missing one does not
            // count as a changed integer.
            for (size_t i = 0; i < given.size() && i < written.size(); ++i)
                if (!IntegersKept(written[i], given[i])) return false;
            return true;
        }
        for (auto it = given.begin(); it != given.end(); ++it) {
            auto w = written.find(it.key());
            if (w != written.end() && !IntegersKept(*w, it.value())) return false;
        }
        return true;
    }
    // With 4294967296 given and 0 written the answer is false; with 5 given and 5.0 written it is
    // true, as the written side is no integer.
    if (given.is_number_integer() && written.is_number_integer()) return given == written;
    return true;
}

namespace detail {
std::vector<std::string> SplitNonEmpty(const std::string& value, char separator) {
    std::vector<std::string> out;
    for (auto& piece : SplitAll(value, separator))
        if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}
}  // namespace detail

std::optional<engine::Json> CSVConverter::ParseCell(std::string_view value, CellKind kind, std::string& reason) {
    // The reason stays untouched here, as an empty cell is no error.
    if (value.empty()) return std::nullopt;
    // Returned before any parsing, so the text 123 stays a string.
    if (kind == CellKind::Text) return engine::Json(std::string(value));
    // Only the two literals: a 1 or a quoted "true" would otherwise pass as a truth value.
    if (kind == CellKind::Bool) {
        if (value == "true") return engine::Json(true);
        if (value == "false") return engine::Json(false);
        reason = "not true or false";
        return std::nullopt;
    }
    if ((kind == CellKind::Int || kind == CellKind::Float) && PlainInteger(value)) {
        int64_t number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        // Only Int is held to 32 bits: 3000000000 is refused for an Int field but kept as an
        // integer for a Float one.
        if (kind == CellKind::Int && !FitsInt32(number)) {
            reason = kBeyondInt32;
            return std::nullopt;
        }
        return engine::Json(number);
    }
    // A fraction alone, as the JSON reading gives it.
    if (kind == CellKind::Float) {
        const char* p = value.data();
        engine::JsonNumber::Value n;
        // The number must use up the whole cell, so a trailing character sends it on to the JSON
        // parsers.
        if (engine::JsonNumber::Read(p, value.data() + value.size(), n) && p == value.data() + value.size() && !n.integer)
            return engine::Json(n.d);
    }
    // simdjson reads most cells at a fraction of the library's cost; the
    // library reads the rest.
    std::optional<engine::Json> quick = engine::JsonRead::Parse(value);
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    engine::Json parsed = quick ? std::move(*quick) : engine::Json::parse(value.begin(), value.end(), nullptr, false);
    if (parsed.is_discarded()) {
        reason = "not a JSON value";
        return std::nullopt;
    }
    bool fits = true;
    switch (kind) {
        case CellKind::Int:
            // Reached by integers PlainInteger refused, such as one of nineteen digits, and by
            // other JSON; 1.0 is a float and does not fit.
            fits = parsed.is_number_integer();
            if (fits && HasWideInteger(parsed)) {
                reason = kBeyondInt32;
                return std::nullopt;
            }
            break;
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
    // Starts at 1 to skip the line SerializeCSVParameter reads. A text ending in a line break
    // gives a last row of one empty cell.
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(SplitAll(lines[i], ','));
    return rows;
}

}  // namespace game
