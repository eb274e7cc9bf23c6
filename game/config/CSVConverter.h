#pragma once
// Cell conversion: a cell text to the value of a field of a given kind, and the
// comma-separated readers of the authoring tools.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"
#include "game/config/ConfigSchema.h"

namespace game {

class CSVConverter {
public:
    // The cell as the JSON value of a field of `kind`; none for an empty cell,
    // and none with the "ConvertToObject 出错:" log when the JSON reader rejects it.
    static std::optional<engine::Json> ConvertToObject(const std::string& value, CellKind kind);
    // The same without the log; `reason` says why a non-empty cell gave none.
    static std::optional<engine::Json> ParseCell(std::string_view value, CellKind kind, std::string& reason);
    // The log line of a cell that does not read as its field's kind.
    static void LogConvertError(CellKind kind, std::string_view value, std::string_view reason);

    // The cell cut at every ';', empty pieces dropped, each piece converted to T.
    // Throws std::invalid_argument or std::out_of_range on a piece that is not a T.
    template <class T>
    static std::vector<T> ConvertToArray(const std::string& value);

    // The first line of a comma-separated text, cut at every ','.
    static std::vector<std::string> SerializeCSVParameter(const std::string& text);
    // Every line after the first, each cut at every ','.
    static std::vector<std::vector<std::string>> SerializeCSVData(const std::string& text);
};

// The reason given for an integer that does not fit a 32-bit field.
inline constexpr const char* kBeyondInt32 = "beyond a 32-bit integer";
bool FitsInt32(int64_t value);
// Whether a JSON value holds, at any depth, an integer that no 32-bit field can keep.
bool HasWideInteger(const engine::Json& value);
// Whether every integer of `given` reads back unchanged in `written` (a field
// that took it as a float keeps it; one that wrapped it does not).
bool IntegersKept(const engine::Json& written, const engine::Json& given);

namespace detail {
std::vector<std::string> SplitNonEmpty(const std::string& value, char separator);
}

template <class T>
std::vector<T> CSVConverter::ConvertToArray(const std::string& value) {
    std::vector<T> out;
    for (const auto& piece : detail::SplitNonEmpty(value, ';')) {
        if constexpr (std::is_same_v<T, std::string>) out.push_back(piece);
        else if constexpr (std::is_same_v<T, bool>) {
            if (EqualsIgnoreCase(piece, "true")) out.push_back(true);
            else if (EqualsIgnoreCase(piece, "false")) out.push_back(false);
            else throw std::invalid_argument("not a bool: " + piece);
        } else if constexpr (std::is_floating_point_v<T>) out.push_back(static_cast<T>(std::stod(piece)));
        else out.push_back(static_cast<T>(std::stoll(piece)));
    }
    return out;
}

}  // namespace game
