#pragma once
// A building's private copy of its level table: row k is level k, filled on
// first use and never reloaded.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ConfigManager.h"

namespace game {

template <class Database>
class LevelRows {
public:
    using Row = typename Database::RowType;

    // Copies the table's rows once; an empty list reads them again.
    void Read() {
        if (!rows.empty()) return;
        if (auto table = ConfigManager::Instance().GetDatabase<Database>()) rows = table->GetAllDataArray();
    }
    // The row of that level, or null (no row below 0 or past the table).
    const Row* At(int32_t level) const {
        if (level < 0 || level >= static_cast<int32_t>(rows.size())) return nullptr;
        return rows[static_cast<size_t>(level)].get();
    }
    bool empty() const { return rows.empty(); }
    const std::vector<std::shared_ptr<Row>>& all() const { return rows; }

private:
    std::vector<std::shared_ptr<Row>> rows;
};

}  // namespace game
