/*
 * Adds the last 19 tables, which fill indexes 66 to 84 after the other three parts.
 */
#include "game/config/ConfigDatabaseParts.h"
#include "game/config/ConfigDatabases.h"

namespace game::config_parts {

void AddTables4(Tables& out) {
    // TalkConfigDatabase, number 85, closes the whole list. A table numbered 86 would go after it,
    // as any earlier place would shift the tables behind it.
    Add<TitaniumProductArchitectureConfigDatabase,
        TurretArchitectureConfigDatabase,
        WarehouseArchitectureConfigDatabase,
        WorkbenchArchitectureConfigDatabase,
        LiveDistrictConfigDatabase,
        TechnologyDistrictConfigDatabase,
        UnlockDistrictConfigDatabase,
        BeginResConfigDatabase,
        CustomerBubbleTextConfigDatabase,
        ExchangeCodeConfigDatabase,
        GoodsConfigDatabase,
        GoodsQualityRateConfigDatabase,
        GuideTalkConfigDatabase,
        LevelConfigDatabase,
        OrderConfigDatabase,
        ResOrderConfigDatabase,
        SignConfigDatabase,
        SpecialOrderConfigDatabase,
        TalkConfigDatabase>(out);
}

}  // namespace game::config_parts
