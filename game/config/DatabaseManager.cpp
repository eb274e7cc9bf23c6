/*
 * Builds the config tables, keeps them in one vector with a map from type number to position, and
 * loads them in registration order; registration comes first because Load() walks only that
 * vector.
 */
#include "game/config/DatabaseManager.h"

#include "game/config/ConfigDatabases.h"

namespace game {

DatabaseManager::DatabaseManager() {
    for (auto& table : CreateAllConfigTables()) RegisterDataType(std::move(table));
    Load();
}

void DatabaseManager::RegisterDataType(std::shared_ptr<ConfigTableBase> database) {
    uint32_t id = database->TypeID();
    auto it = mIndex.find(id);
    if (it != mIndex.end()) {
        // Replacing in place leaves the positions held in mIndex valid.
        databases[it->second].second = std::move(database);
        return;
    }
    mIndex.emplace(id, databases.size());
    databases.emplace_back(id, std::move(database));
}

void DatabaseManager::Load() {
    for (auto& [id, table] : databases) table->Load();
}

}  // namespace game
