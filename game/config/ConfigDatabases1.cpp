/*
 * Puts the first 22 tables into the list, at indexes 0 to 21 when it comes in empty.
 */
#include "game/config/ConfigDatabaseParts.h"
#include "game/config/ConfigDatabases.h"

namespace game::config_parts {

void AddTables1(Tables& out) {
    // The fold in Add pushes from left to right, so the order of these names is the list order and
    // has to follow the type numbers.
    Add<AccumulatorConfigDatabase,
        BoxTaskConfigDatabase,
        BunkerConfigDatabase,
        BuyPropConfigDatabase,
        CropBuildingConfigDatabase,
        CropConfigDatabase,
        DailyTaskConfigDatabase,
        EnemyConfigDatabase,
        EnemyRewardConfigDatabase,
        EnemyShipConfigDatabase,
        EnergyBuildingConfigDatabase,
        FightDetailsConfigDatabase,
        FirstBuyConfigDatabase,
        FloorBuildingConfigDatabase,
        GalaxyConfigDatabase,
        GalaxyTaskConfigDatabase,
        GlobalTaskConfigDatabase,
        GranaryConfigDatabase,
        GrazieryConfigDatabase,
        LimitTimeConfigDatabase,
        MineFieldConfigDatabase,
        MonthSignConfigDatabase>(out);
}

}  // namespace game::config_parts
