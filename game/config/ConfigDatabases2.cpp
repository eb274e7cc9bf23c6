/*
 * Adds the second run of 22 tables, which lands at indexes 22 to 43 once AddTables1 has run.
 */
#include "game/config/ConfigDatabaseParts.h"
#include "game/config/ConfigDatabases.h"

namespace game::config_parts {

void AddTables2(Tables& out) {
    // ShipBuildingConfigDatabase and ShipCommonConfigDatabase share a row type but stay separate
    // entries, each with its own type number and file.
    Add<PlotConfigDatabase,
        PropConfigDatabase,
        QuestionConfigDatabase,
        RestRoomConfigDatabase,
        RoleTalkConfigDatabase,
        ShieldConfigDatabase,
        ShipBuildingConfigDatabase,
        ShipCommonConfigDatabase,
        ShipConfigDatabase,
        ShipShieldConfigDatabase,
        ShipWeaponConfigDatabase,
        ShopTalkConfigDatabase,
        SpacemanConfigDatabase,
        StarConfigDatabase,
        TechnologyConfigDatabase,
        TurretConfigDatabase,
        WeaponConfigDatabase,
        WorldConfigDatabase,
        AirshipConfigDatabase,
        AlienEneryConfigDatabase,
        BatteryConfigDatabase,
        InventoryConfigDatabase>(out);
}

}  // namespace game::config_parts
