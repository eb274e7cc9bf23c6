#pragma once
// Rules of table rows that both the game's table load and the table validator
// (tools/tables) apply, written once against either's view of the tables:
//
//   v.Table<T>()          the loaded table of class T, or null
//   v.Rows<T>()           its rows in file order, each with its line
//   v.Add<T>(line, rule, message)   a finding
//
// The validator reports each finding; the game's load logs each once.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/config/ConfigDatabases.h"

namespace game::row_rules {

inline std::string Str(int64_t v) { return std::to_string(v); }

template <class T, class V>
void CheckRange(V& v, int32_t line, const std::string& field, int64_t value, int64_t lo, int64_t hi) {
    if (value < lo || value > hi)
        v.template Add<T>(line, "value-range", field + " is " + Str(value) + ", outside " + Str(lo) + " to " + Str(hi));
}

// Amounts in goods-store terms: each type a GoodsType from metal (0) to role (4).
template <class T, class V>
void CheckStore(V& v, int32_t line, const std::vector<GoodsInfo>& list, const std::string& what, int32_t highest = 4) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].type < 0 || list[i].type > highest)
            v.template Add<T>(line, "goods-type",
                              what + "[" + Str(static_cast<int64_t>(i)) + "] has type " + Str(list[i].type) +
                                  ", which is no goods-store type (0 to " + Str(highest) + ")");
    }
}

// A cost is paid: a negative amount would pay the player instead.
template <class T, class V>
void CheckCost(V& v, int32_t line, int64_t amount, const std::string& what) {
    if (amount < 0)
        v.template Add<T>(line, "negative-cost", what + " is " + Str(amount) + "; a cost of less than 0 pays the player");
}
template <class T, class V, class Goods>
void CheckCost(V& v, int32_t line, const std::vector<Goods>& list, const std::string& what) {
    for (size_t i = 0; i < list.size(); ++i)
        CheckCost<T>(v, line, list[i].count, what + "[" + Str(static_cast<int64_t>(i)) + "].count");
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

// The global tasks: a known type, rewards in store terms, unlocked layers that
// exist, and the arguments each type reads.
template <class V>
void GlobalTaskRows(V& v) {
    using T = GlobalTaskConfigDatabase;
    std::set<int32_t> layers;
    for (auto [row, line] : v.template Rows<T>()) layers.insert(row->layer);
    const auto* levels = v.template Table<LevelConfigDatabase>();
    for (auto [row, line] : v.template Rows<T>()) {
        CheckRange<T>(v, line, "type", row->type, 0, 3);
        CheckStore<T>(v, line, row->rewardInfos, "rewardInfos", 3);
        for (int32_t layer : row->unlocks)
            if (!layers.count(layer))
                v.template Add<T>(line, "reference", "unlocks names layer " + Str(layer) + ", which no task has");
        if (row->args.empty()) continue;
        auto args = JsonObject(row->args);
        if (!args) {
            v.template Add<T>(line, "task-args", "args must be empty or a JSON object");
            continue;
        }
        auto need = [&](std::initializer_list<const char*> keys) {
            for (const char* key : keys)
                if (!IntMember(*args, key))
                    v.template Add<T>(line, "task-args", std::string("args needs the integer \"") + key + "\"");
        };
        switch (row->type) {
            case 0:
                need({"type", "count", "level"});
                if (IntMember(*args, "type"))
                    CheckRange<T>(v, line, "args type (machine kind)", (*args)["type"].template get<int64_t>(), 0, 13);
                break;
            case 1:
                need({"type", "count"});
                if (IntMember(*args, "type"))
                    CheckRange<T>(v, line, "args type (collect kind)", (*args)["type"].template get<int64_t>(), 0, 3);
                break;
            case 2: {
                auto it = args->find("levelIdx");
                if (it == args->end() || !it->is_string()) {
                    v.template Add<T>(line, "task-args", "args needs the text \"levelIdx\"");
                } else if (levels && !levels->GetDataByKey(it->template get<std::string>())) {
                    v.template Add<T>(line, "reference",
                                      "args levelIdx \"" + it->template get<std::string>() + "\" is no LevelConfig key");
                }
                break;
            }
            case 3:
                need({"bigType", "smallType", "level"});
                if (IntMember(*args, "bigType"))
                    CheckRange<T>(v, line, "args bigType", (*args)["bigType"].template get<int64_t>(), 0, 1);
                if (IntMember(*args, "smallType"))
                    CheckRange<T>(v, line, "args smallType", (*args)["smallType"].template get<int64_t>(), 0, 5);
                break;
            default: break;
        }
    }
}

// The station ship's levels 0 to 49, one row each at its own position.
template <class V>
void ShipLevelRows(V& v) {
    using T = ShipConfigDatabase;
    auto ship = v.template Rows<T>();
    if (v.template Table<T>() && ship.size() < 50) v.template Add<T>(0, "required-row", "the station ship needs its levels 0 to 49");
    std::set<int32_t> commonIds;
    for (auto [row, line] : v.template Rows<ShipCommonConfigDatabase>()) commonIds.insert(row->id);
    std::set<int32_t> levels;
    for (size_t i = 0; i < ship.size(); ++i) {
        auto [row, line] = ship[i];
        if (i < 50 && row->level != static_cast<int32_t>(i))
            v.template Add<T>(line, "level-ladder",
                              "row " + Str(static_cast<int64_t>(i)) + " describes level " + Str(row->level) +
                                  "; the station ship's levels 0 to 49 stand at positions 0 to 49");
        if (row->level > 49) v.template Add<T>(line, "level-ladder", "the station ship has no level beyond 49");
        if (!levels.insert(row->level).second)
            v.template Add<T>(line, "level-ladder", "level " + Str(row->level) + " again; each level has one row");
        if (v.template Table<ShipCommonConfigDatabase>() && !commonIds.count(row->id))
            v.template Add<T>(line, "reference", "id " + Str(row->id) + " is no ShipCommonConfig building id");
        CheckStore<T>(v, line, row->expendGoods, "expendGoods");
        CheckCost<T>(v, line, row->expendGoods, "expendGoods");
    }
}

// The row rules the game's load applies to the loaded tables: each finding
// is logged once, with the table, the line and the key.
void LogLoadedRowFindings(const class DatabaseManager& tables);

}  // namespace game::row_rules
