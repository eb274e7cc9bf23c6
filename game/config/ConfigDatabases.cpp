/*
 * Builds the full table list by running the four parts in turn, which puts type number n at index
 * n - 1.
 */
#include "game/config/ConfigDatabases.h"

#include "game/config/ConfigDatabaseParts.h"

namespace game {

std::vector<std::shared_ptr<ConfigTableBase>> CreateAllConfigTables() {
    config_parts::Tables all;
    all.reserve(kConfigTableCount);
    config_parts::AddTables1(all);
    config_parts::AddTables2(all);
    config_parts::AddTables3(all);
    config_parts::AddTables4(all);
    return all;
}

}  // namespace game
