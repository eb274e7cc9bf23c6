/*
 * Sorts JSON defaults into cell kinds, matches column names to fields, and checks that a value
 * survived being read into a record and written back. KindOfDefault supplies the kind that
 * CellKindName puts into words, and FindField relies on EqualsIgnoreCase. CoversValue walks both
 * JSON trees together, led by the given one, so extra members in the written one pass.
 */
#include "game/config/ConfigSchema.h"

#include <cmath>
#include <limits>

namespace game {

const char* CellKindName(CellKind kind) {
    switch (kind) {
        case CellKind::Text: return "string";
        case CellKind::Int: return "int";
        case CellKind::Float: return "float";
        case CellKind::Bool: return "bool";
        case CellKind::Array: return "array";
        case CellKind::Record: return "record";
    }
    return "?";
}

CellKind KindOfDefault(const engine::Json& value) {
    if (value.is_string()) return CellKind::Text;
    if (value.is_boolean()) return CellKind::Bool;
    // Must come before is_number, which is also true for floats and would make them Int.
    if (value.is_number_float()) return CellKind::Float;
    if (value.is_number()) return CellKind::Int;
    if (value.is_array()) return CellKind::Array;
    return CellKind::Record;
}

namespace {
// Folds ASCII letters only, so other bytes must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

int32_t FindField(const std::vector<FieldInfo>& fields, std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (EqualsIgnoreCase(fields[i].name, name)) return static_cast<int32_t>(i);
    return -1;
}

bool CoversValue(const engine::Json& written, const engine::Json& given, std::string* where) {
    if (given.is_object()) {
        if (!written.is_object()) return false;
        for (auto it = given.begin(); it != given.end(); ++it) {
            auto w = written.find(it.key());
            if (w == written.end() || !CoversValue(*w, it.value(), where)) {
                // The path grows from the inside out as the recursion returns: "count", then
                // "[2].count", then "list[2].count". The text must start empty, since whatever it
                // holds stays as the tail.
                if (where) *where = it.key() + (where->empty() || (*where)[0] == '[' ? "" : ".") + *where;
                return false;
            }
        }
        return true;
    }
    if (given.is_array()) {
        // Unlike object members, elements cannot be left out: the lengths must agree.
        if (!written.is_array() || written.size() != given.size()) return false;
        for (size_t i = 0; i < given.size(); ++i)
            if (!CoversValue(written[i], given[i], where)) {
                if (where) *where = "[" + std::to_string(i) + "]" + (where->empty() || (*where)[0] == '[' ? "" : ".") + *where;
                return false;
            }
        return true;
    }
    if (given.is_number()) {
        if (!written.is_number()) return false;
        // Integers compare exactly, since 16777217 and 16777216 are equal as floats. A 1.5 read
        // back as 1 goes on to the float comparison and fails there.
        if (given.is_number_integer() && written.is_number_integer()) return given == written;
        // Beyond 32 bits a number is not kept, even where it rounds to the largest.
        if (std::fabs(given.get<double>()) > static_cast<double>(std::numeric_limits<float>::max())) return false;
        // Floats are stored as 32-bit: compare at that precision.
        return static_cast<float>(given.get<double>()) == static_cast<float>(written.get<double>());
    }
    return given == written;
}

}  // namespace game
