#pragma once
// The ids of a table's rows as the domain of a stored field: a stored id
// must name one (see engine/core/FieldDomain.h). Unknown while the tables do
// not load, so a record checked without them is not mended for it.
//
//   v("resEnum", resEnum, engine::IdOf(RowIds<GoodsConfigDatabase>::Set("goods row")));

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/FieldDomain.h"
#include "game/config/ConfigManager.h"

namespace game {

// Rows keyed by `id`, unless Key says otherwise.
template <class Db>
struct RowIdOf {
    template <class Row>
    static int64_t Of(const Row& row) {
        return row.id;
    }
};

template <class Db, class Key = RowIdOf<Db>>
struct RowIds {
    static std::shared_ptr<Db> Table() {
        ConfigManager* tables = ConfigManager::TryInstance();
        return tables ? tables->GetDatabase<Db>() : nullptr;
    }
    static bool Known() { return Table() != nullptr; }
    static std::vector<int64_t> Ids() {
        std::vector<int64_t> out;
        if (auto table = Table())
            for (const auto& row : table->GetAllDataList()) out.push_back(Key::Of(*row));
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    static bool Has(int64_t id) {
        if (auto table = Table())
            for (const auto& row : table->GetAllDataList())
                if (Key::Of(*row) == id) return true;
        return false;
    }
    static const engine::IdSet& Set(const char* name) {
        static const engine::IdSet set{name, &Known, &Has, &Ids};
        return set;
    }
};

}  // namespace game
