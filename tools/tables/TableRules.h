#pragma once
// Helpers shared by the rule sets of the table validator.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/ResEnum.h"
#include "tools/tables/TableValidator.h"

namespace tools::rules {

using game::GoodsInfo;

inline std::string Str(int64_t v) { return std::to_string(v); }

// Whether the goods table has a row for `id`.
inline bool HasGoodsRow(const TableValidator& v, int32_t id) {
    const auto* goods = v.Table<game::GoodsConfigDatabase>();
    return goods && goods->GetDataByKey(Str(id));
}

// Amounts in wallet terms: each type a ResEnum id; goods ids need a goods row.
template <class T>
void CheckWallet(TableValidator& v, int32_t line, const std::vector<GoodsInfo>& list, const std::string& what) {
    for (size_t i = 0; i < list.size(); ++i) {
        int32_t type = list[i].type;
        std::string where = what + "[" + Str(static_cast<int64_t>(i)) + "]";
        if (!game::IsResEnumValue(type)) {
            v.Add<T>(line, "resource-id", where + " has type " + Str(type) + ", which is no resource id");
        } else if (game::IsGoodsId(type) && v.Table<game::GoodsConfigDatabase>() && !HasGoodsRow(v, type)) {
            v.Add<T>(line, "resource-id", where + " names goods " + Str(type) + ", which has no row in GoodsConfig");
        }
    }
}

// Amounts in goods-store terms: each type a GoodsType from metal (0) to role (4).
template <class T>
void CheckStore(TableValidator& v, int32_t line, const std::vector<GoodsInfo>& list, const std::string& what,
                int32_t highest = 4) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].type < 0 || list[i].type > highest)
            v.Add<T>(line, "goods-type",
                     what + "[" + Str(static_cast<int64_t>(i)) + "] has type " + Str(list[i].type) +
                         ", which is no goods-store type (0 to " + Str(highest) + ")");
    }
}

template <class T>
void CheckRange(TableValidator& v, int32_t line, const std::string& field, int64_t value, int64_t lo, int64_t hi) {
    if (value < lo || value > hi)
        v.Add<T>(line, "value-range", field + " is " + Str(value) + ", outside " + Str(lo) + " to " + Str(hi));
}

// One row per level from 0 without gaps: the row at list position i describes
// level i (and, for tables keyed by `id`, has the id i).
template <class T, class Level>
void CheckLadder(TableValidator& v, Level level, size_t minRows = 1) {
    auto rows = v.Rows<T>();
    if (!v.Table<T>()) return;
    if (rows.size() < minRows) {
        v.Add<T>(0, "required-row", "the table needs at least " + Str(static_cast<int64_t>(minRows)) + " level rows");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        int32_t got = level(*rows[i].first);
        if (got != static_cast<int32_t>(i)) {
            v.Add<T>(rows[i].second, "level-ladder",
                     "the row at position " + Str(static_cast<int64_t>(i)) + " describes level " + Str(got) +
                         "; levels run from 0 in file order without gaps");
            return;  // one finding per table: everything after shifts
        }
    }
}

// Rows the readers look up by key must be there.
template <class T>
void RequireKeys(TableValidator& v, const std::vector<std::string>& keys, const std::string& why) {
    const T* table = v.Table<T>();
    if (!table) return;
    for (const auto& key : keys)
        if (!table->GetDataByKey(key)) v.Add<T>(0, "required-row", "no row keyed \"" + key + "\" (" + why + ")");
}

// Parses a JSON text cell (task arguments); none when it is not a JSON object.
inline std::optional<engine::Json> JsonObject(const std::string& text) {
    auto j = engine::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

inline bool IntMember(const engine::Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer();
}

}  // namespace tools::rules
