#include "game/architecture/UnlockDistrictData.h"

#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"

namespace game {
AUTOSAVE_RECORD(UnlockDistrictData);

void UnlockDistrictData::Mend(RecordMends& mends) {
    // A list of district 0 alone is filled from the table at set-up.
    if (UnlockDistrictInfos.size() <= 1) return;
    ConfigManager* tables = ConfigManager::TryInstance();
    auto table = tables ? tables->GetDatabase<UnlockDistrictConfigDatabase>() : nullptr;
    if (!table) return;
    const auto& rows = table->GetAllDataList();
    // The table's first row is district 0, open from the start.
    for (size_t i = 1; i < rows.size(); ++i) {
        const int32_t id = rows[i]->id;
        bool saved = false;
        for (const auto& info : UnlockDistrictInfos) saved = saved || info.id == id;
        if (saved) continue;
        mends.Add("UnlockDistrictInfos", "a list without district " + std::to_string(id),
                  "lacks a district of the table", "district " + std::to_string(id) + " is added, closed");
        UnlockDistrictInfos.push_back({id, 0});
    }
}

}  // namespace game
