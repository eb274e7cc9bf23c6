/*
 * Registers the UI progress record for saving and limits its sign-in index to the sign-in table,
 * or to Count() without rows.
 */
#include "game/ui/UIData.h"

#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"

namespace game {
AUTOSAVE_RECORD(UIData);

engine::Domain UIData::SignSteps() {
    ConfigManager* tables = ConfigManager::TryInstance();
    auto table = tables ? tables->GetDatabase<SignConfigDatabase>() : nullptr;
    if (!table || table->GetAllDataList().empty()) return engine::Count();
    return engine::Range(0, table->GetAllDataList().size());
}
}  // namespace game
