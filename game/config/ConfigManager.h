#pragma once
// The config table registry. The first Instance() creates it and loads all 85
// tables within that call; they stay loaded for the whole run.
//
//   auto goods = ConfigManager::Instance().GetDatabase<GoodsConfigDatabase>();
//   auto row = goods->GetDataByKey("1100");

#include <memory>

#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigError.h"
#include "game/config/DatabaseManager.h"

namespace game {

class ConfigManager {
public:
    // The registry. When the tables fail to load, the error (naming the table,
    // the line and the reason) is logged and thrown as ConfigError, and every
    // later call throws it again: the game cannot run without its tables.
    static ConfigManager& Instance();

    // The registry, or null when the tables fail to load (logged once, as
    // Instance does): for checks that can do without the tables.
    static ConfigManager* TryInstance();

    // Whether the tables were asked for and failed to load (nothing is loaded
    // by asking this).
    static bool LoadFailed();

    // The loaded table of class T (the same object on every call), or null.
    template <class T>
    std::shared_ptr<T> GetDatabase() const {
        return databaseManager ? databaseManager->GetDatabase<T>() : nullptr;
    }

    // Reloads every table in registration order.
    void Load();

    // Drops the registry so that the next Instance() creates and loads it anew
    // (a new install folder, or a test).
    static void DestroyInstance();

    std::unique_ptr<DatabaseManager> databaseManager;

private:
    ConfigManager();
};

}  // namespace game
