/*
 * Keeps one registry and one remembered failure in function-local statics. Instance returns the
 * registry if there is one, rethrows the failure if there is one, and otherwise tries a load.
 * TryInstance turns the thrown error into null. DestroyInstance empties both, and references taken
 * from Instance dangle after it.
 */
#include "game/config/ConfigManager.h"

#include "engine/core/Statics.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/config/RowRules.h"

namespace game {

namespace {
std::unique_ptr<ConfigManager>& Slot() {
    static std::unique_ptr<ConfigManager> instance;
    return instance;
}
std::optional<ConfigError>& Failure() {
    static std::optional<ConfigError> failure;
    return failure;
}
}  // namespace

ConfigManager::ConfigManager() : databaseManager(std::make_unique<DatabaseManager>()) {}

ConfigManager& ConfigManager::Instance() {
    auto& slot = Slot();
    if (slot) return *slot;
    if (Failure()) throw *Failure();
    // A restart of the game in this process loads the tables again.
    engine::Statics::OnReset([] { DestroyInstance(); });
    try {
        // The constructor is private, so make_unique cannot call it. If it throws, reset does not
        // run and the slot stays empty.
        slot.reset(new ConfigManager());
        // Rows the readers would take wrongly or not at all, named once.
        row_rules::LogLoadedRowFindings(*slot->databaseManager);
    } catch (const ConfigError& e) {
        Failure() = ConfigError(std::string("ConfigManager: config tables failed to load: ") + e.what(), e.Line());
        engine::Log::Error(Failure()->what());
        throw *Failure();
    }
    return *slot;
}

ConfigManager* ConfigManager::TryInstance() {
    if (Failure()) return nullptr;
    try {
        return &Instance();
    } catch (const ConfigError&) {
        return nullptr;
    }
}

bool ConfigManager::LoadFailed() { return Failure().has_value(); }

void ConfigManager::Load() {
    if (databaseManager) databaseManager->Load();
}

void ConfigManager::DestroyInstance() {
    Slot().reset();
    // Left set, this would make the next Instance throw without trying a load.
    Failure().reset();
}

}  // namespace game
