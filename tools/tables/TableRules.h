#pragma once
// Helpers shared by the rule sets of the table validator.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/config/RowRules.h"
#include "game/core/ResEnum.h"
#include "tools/tables/TableValidator.h"

namespace tools::rules {

using game::GoodsInfo;

// The rules the game's table load shares.
using game::row_rules::CheckCost;
using game::row_rules::CheckRange;
using game::row_rules::CheckStore;
using game::row_rules::IntMember;
using game::row_rules::JsonObject;
using game::row_rules::Str;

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

// The level costs of a table in goods-store terms, paid in full.
template <class T>
void StoreCosts(TableValidator& v) {
    for (auto [row, line] : v.Rows<T>()) {
        CheckStore<T>(v, line, row->expendGoods, "expendGoods");
        CheckCost<T>(v, line, row->expendGoods, "expendGoods");
    }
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

}  // namespace tools::rules
