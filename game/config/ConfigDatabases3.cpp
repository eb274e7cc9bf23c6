/*
 * Adds the third run of 22 tables, at indexes 44 to 65 when the first two parts have run before
 * it.
 */
#include "game/config/ConfigDatabaseParts.h"
#include "game/config/ConfigDatabases.h"

namespace game::config_parts {

void AddTables3(Tables& out) {
    // CounterArchitectureConfigDatabase is the eleventh name, so it lands at index 44 + 10 = 54,
    // which matches type number 55. A name put in or taken out here shifts every later table,
    // those of AddTables4 included.
    Add<MainTaskConfigDatabase,
        MaterialConfigDatabase,
        MaterialConverterConfigDatabase,
        MineralConfigDatabase,
        OreCollectionStationConfigDatabase,
        ProductionEfficiencyConfigDatabase,
        ShopRandomConfigDatabase,
        StrangerPersonConfigDatabase,
        TimeConvertToDiamondConfigDatabase,
        WarehouseLvConfigDatabase,
        CounterArchitectureConfigDatabase,
        ExhibitionHallCounterArchitectureConfigDatabase,
        MaterialConverterArchitectureConfigDatabase,
        MetalDivertorArchitectureConfigDatabase,
        MetalEnergizedArchitectureConfigDatabase,
        MetalProductArchitectureConfigDatabase,
        ProductionUnitsAritectureConfigDatabase,
        SteelEnergizedArchitectureConfigDatabase,
        SteelProductArchitectureConfigDatabase,
        TechnologyArchitectureConfigDatabase,
        TellurionArchitectureConfigDatabase,
        TitaniumEnergizedArchitectureConfigDatabase>(out);
}

}  // namespace game::config_parts
