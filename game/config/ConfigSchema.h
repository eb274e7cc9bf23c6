#pragma once
// What a row record's fields look like to the table loader: their names in
// declared order and the cell shape each one reads. Taken from the record's own
// VisitFields, so the record is declared once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace game {

// The cell shapes of row fields. Text cells are taken verbatim; every other
// kind is JSON.
enum class CellKind { Text, Int, Float, Bool, Array, Record };

struct FieldInfo {
    std::string name;
    CellKind kind;
};

const char* CellKindName(CellKind kind);

// The kind of a field from the JSON its default value writes.
CellKind KindOfDefault(const engine::Json& value);

// The fields of a row record, in declared order.
template <class Row>
const std::vector<FieldInfo>& RowFields() {
    static const std::vector<FieldInfo> fields = [] {
        Row probe{};
        engine::Json written = engine::WriteFields(probe);
        std::vector<FieldInfo> out;
        for (auto it = written.begin(); it != written.end(); ++it) out.push_back({it.key(), KindOfDefault(it.value())});
        return out;
    }();
    return fields;
}

// The first field whose name equals `name` ignoring case, or -1.
int32_t FindField(const std::vector<FieldInfo>& fields, std::string_view name);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Whether a field, read from `given` and written back as `written`, kept every
// value `given` holds: no member lost, no number truncated, no kind changed.
// Members `given` leaves out may take their defaults. `where`, when given, is
// set to the path of the first value not kept ("list[2].count").
bool CoversValue(const engine::Json& written, const engine::Json& given, std::string* where = nullptr);

}  // namespace game
