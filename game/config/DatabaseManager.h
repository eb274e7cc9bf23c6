#pragma once
// Holds the config tables by type number, in registration order.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/config/ConfigTable.h"

namespace game {

class DatabaseManager {
public:
    // Registers the 85 tables by rising type number and loads them all.
    // Throws ConfigError when a table fails to load (later tables stay empty).
    DatabaseManager();

    // Stores a table under its TypeID(); a second table under the same number
    // replaces the first in place.
    void RegisterDataType(std::shared_ptr<ConfigTableBase> database);
    // Loads every registered table in registration order.
    void Load();

    // The registered table of class T, or null.
    template <class T>
    std::shared_ptr<T> GetDatabase() const {
        auto it = mIndex.find(T::TYPE_ID);
        if (it == mIndex.end()) return nullptr;
        return std::dynamic_pointer_cast<T>(databases[it->second].second);
    }

    // (type number, table) in registration order.
    std::vector<std::pair<uint32_t, std::shared_ptr<ConfigTableBase>>> databases;

private:
    std::unordered_map<uint32_t, size_t> mIndex;
};

}  // namespace game
