/*
 * Gives every config table a concrete class of its own and declares the function that creates one
 * of each. A class adds only its identity; all other behaviour comes from ConfigDatabase<Row>.
 * CreateAllConfigTables hands the tables out as ConfigTableBase pointers, and the overridden
 * functions still tell them apart there. A new table needs three matching edits: a line in the
 * list below, its class name in the Add call of one of the AddTables functions, and a higher
 * kConfigTableCount.
 */
#pragma once
// The 85 config tables, by type number. Each is the table template with its
// type number, file name and row record.

#include <memory>
#include <vector>

#include "game/config/ArchitectureRows.h"
#include "game/config/BuildingRows.h"
#include "game/config/ConfigTable.h"
#include "game/config/DistrictRows.h"
#include "game/config/ExhibitionRows.h"
#include "game/config/ExplorationRows.h"
#include "game/config/GoodsRows.h"
#include "game/config/HangarRows.h"
#include "game/config/ShopRows.h"
#include "game/config/SignRows.h"
#include "game/config/TaskRows.h"

namespace game {

// Defines one table class. The identity is given twice: the static constants serve code that names
// the class, even at compile time, and the virtual functions serve code that holds only a base
// pointer. Class is also turned into a string, so ClassName() follows a rename, while the file
// string does not. DATA_PATH is a bare name without a folder; behind ConfigDefine's "Config/" the
// first table becomes "Config/AccumulatorConfig". The macro ends with its own semicolon, so its
// uses have none. A Row with a comma in it, such as a template with two arguments, would be split
// into two macro arguments.
#define STATION_CONFIG_TABLE(Class, Row, typeId, file)                       \
    class Class final : public ConfigDatabase<Row> {                          \
    public:                                                                   \
        static constexpr uint32_t TYPE_ID = typeId;                           \
        static constexpr const char* DATA_PATH = file;                        \
        uint32_t TypeID() const override { return TYPE_ID; }                  \
        const char* FileName() const override { return DATA_PATH; }           \
        const char* ClassName() const override { return #Class; }             \
    };

// The numbers run from 1 to 85 without a gap, and each equals the table's place in
// CreateAllConfigTables plus one: PlotConfigDatabase is 23 and stands at index 22. The macro does
// not compare entries, so a number used twice would still compile. Several tables may share a row
// type: BuildingConfigData serves 5, 11, 14, 29 and 30, and ArchitectureConfigData serves 71 and
// 72. Such tables have the same ConfigDatabase<Row> base, so that base type alone does not say
// which table it is; TypeID() does. A field added to a shared row type reaches all its tables.
STATION_CONFIG_TABLE(AccumulatorConfigDatabase, AccumulatorConfigData, 1, "AccumulatorConfig")
STATION_CONFIG_TABLE(BoxTaskConfigDatabase, BoxTaskConfigData, 2, "BoxTaskConfig")
STATION_CONFIG_TABLE(BunkerConfigDatabase, BunkerConfigData, 3, "BunkerConfig")
STATION_CONFIG_TABLE(BuyPropConfigDatabase, BuyPropConfigData, 4, "BuyPropConfig")
STATION_CONFIG_TABLE(CropBuildingConfigDatabase, BuildingConfigData, 5, "CropBuildingConfig")
STATION_CONFIG_TABLE(CropConfigDatabase, CropConfigData, 6, "CropConfig")
STATION_CONFIG_TABLE(DailyTaskConfigDatabase, DailyTaskConfigData, 7, "DailyTaskConfig")
STATION_CONFIG_TABLE(EnemyConfigDatabase, EnemyConfigData, 8, "EnemyConfig")
STATION_CONFIG_TABLE(EnemyRewardConfigDatabase, EnemyRewardConfigData, 9, "EnemyRewardConfig")
STATION_CONFIG_TABLE(EnemyShipConfigDatabase, EnemyShipConfigData, 10, "EnemyShipConfig")
STATION_CONFIG_TABLE(EnergyBuildingConfigDatabase, BuildingConfigData, 11, "EnergyBuildingConfig")
STATION_CONFIG_TABLE(FightDetailsConfigDatabase, FightDetailsConfigData, 12, "FightDetailsConfig")
STATION_CONFIG_TABLE(FirstBuyConfigDatabase, FirstBuyConfigData, 13, "FirstBuyConfig")
STATION_CONFIG_TABLE(FloorBuildingConfigDatabase, BuildingConfigData, 14, "FloorBuildingConfig")
STATION_CONFIG_TABLE(GalaxyConfigDatabase, GalaxyConfigData, 15, "GalaxyConfig")
STATION_CONFIG_TABLE(GalaxyTaskConfigDatabase, GalaxyTaskConfigData, 16, "GalaxyTaskConfig")
STATION_CONFIG_TABLE(GlobalTaskConfigDatabase, GlobalTaskConfigData, 17, "GlobalTaskConfig")
STATION_CONFIG_TABLE(GranaryConfigDatabase, GranaryConfigData, 18, "GranaryConfig")
STATION_CONFIG_TABLE(GrazieryConfigDatabase, GrazieryConfigData, 19, "GrazieryConfig")
STATION_CONFIG_TABLE(LimitTimeConfigDatabase, LimitTimeConfigData, 20, "LimitTimeConfig")
STATION_CONFIG_TABLE(MineFieldConfigDatabase, MineFieldConfigData, 21, "MineFieldConfig")
STATION_CONFIG_TABLE(MonthSignConfigDatabase, MonthSignConfigData, 22, "MonthSignConfig")
STATION_CONFIG_TABLE(PlotConfigDatabase, PlotConfigData, 23, "PlotConfig")
STATION_CONFIG_TABLE(PropConfigDatabase, PropConfigData, 24, "PropConfig")
STATION_CONFIG_TABLE(QuestionConfigDatabase, QuestionConfigData, 25, "QuestionConfig")
STATION_CONFIG_TABLE(RestRoomConfigDatabase, RestRoomConfigData, 26, "RestRoomConfig")
STATION_CONFIG_TABLE(RoleTalkConfigDatabase, RoleTalkConfigData, 27, "RoleTalkConfig")
STATION_CONFIG_TABLE(ShieldConfigDatabase, ShieldConfigData, 28, "ShieldConfig")
STATION_CONFIG_TABLE(ShipBuildingConfigDatabase, BuildingConfigData, 29, "ShipBuildingConfig")
STATION_CONFIG_TABLE(ShipCommonConfigDatabase, BuildingConfigData, 30, "ShipCommonConfig")
STATION_CONFIG_TABLE(ShipConfigDatabase, ShipConfigData, 31, "ShipConfig")
STATION_CONFIG_TABLE(ShipShieldConfigDatabase, ShipShieldConfigData, 32, "ShipShieldConfig")
STATION_CONFIG_TABLE(ShipWeaponConfigDatabase, ShipWeaponConfigData, 33, "ShipWeaponConfig")
STATION_CONFIG_TABLE(ShopTalkConfigDatabase, ShopTalkConfigData, 34, "ShopTalkConfig")
STATION_CONFIG_TABLE(SpacemanConfigDatabase, SpacemanConfigData, 35, "SpacemanConfig")
STATION_CONFIG_TABLE(StarConfigDatabase, StarConfigData, 36, "StarConfig")
STATION_CONFIG_TABLE(TechnologyConfigDatabase, TechnologyConfigData, 37, "TechnologyConfig")
STATION_CONFIG_TABLE(TurretConfigDatabase, TurretConfigData, 38, "TurretConfig")
STATION_CONFIG_TABLE(WeaponConfigDatabase, WeaponConfigData, 39, "WeaponConfig")
STATION_CONFIG_TABLE(WorldConfigDatabase, WorldConfigData, 40, "WorldConfig")
STATION_CONFIG_TABLE(AirshipConfigDatabase, AirshipConfigData, 41, "AirshipConfig")
STATION_CONFIG_TABLE(AlienEneryConfigDatabase, AlienEneryConfigData, 42, "AlienEneryConfig")
STATION_CONFIG_TABLE(BatteryConfigDatabase, BatteryConfigData, 43, "BatteryConfig")
STATION_CONFIG_TABLE(InventoryConfigDatabase, InventoryConfigData, 44, "InventoryConfig")
STATION_CONFIG_TABLE(MainTaskConfigDatabase, MainTaskConfigData, 45, "MainTaskConfig")
STATION_CONFIG_TABLE(MaterialConfigDatabase, MaterialConfigData, 46, "MaterialConfig")
STATION_CONFIG_TABLE(MaterialConverterConfigDatabase, MaterialConverterConfigData, 47, "MaterialConverterConfig")
STATION_CONFIG_TABLE(MineralConfigDatabase, MineralConfigData, 48, "MineralConfig")
STATION_CONFIG_TABLE(OreCollectionStationConfigDatabase, OreCollectionStationConfigData, 49, "OreCollectionStationConfig")
STATION_CONFIG_TABLE(ProductionEfficiencyConfigDatabase, ProductionEfficiencyConfigData, 50, "ProductionEfficiencyConfig")
STATION_CONFIG_TABLE(ShopRandomConfigDatabase, ShopRandomConfigData, 51, "ShopRandomConfig")
STATION_CONFIG_TABLE(StrangerPersonConfigDatabase, StrangerPersonConfigData, 52, "StrangerPersonConfig")
STATION_CONFIG_TABLE(TimeConvertToDiamondConfigDatabase, TimeConvertToDiamondConfigData, 53, "TimeConvertToDiamondConfig")
STATION_CONFIG_TABLE(WarehouseLvConfigDatabase, WarehouseLvConfigData, 54, "WarehouseLvConfig")
STATION_CONFIG_TABLE(CounterArchitectureConfigDatabase, CounterArchitectureConfigData, 55, "CounterArchitectureConfig")
STATION_CONFIG_TABLE(ExhibitionHallCounterArchitectureConfigDatabase, ExhibitionHallCounterArchitectureConfigData, 56, "ExhibitionHallCounterArchitectureConfig")
STATION_CONFIG_TABLE(MaterialConverterArchitectureConfigDatabase, MaterialConverterArchitectureConfigData, 57, "MaterialConverterArchitectureConfig")
STATION_CONFIG_TABLE(MetalDivertorArchitectureConfigDatabase, MetalDivertorArchitectureConfigData, 58, "MetalDivertorArchitectureConfig")
STATION_CONFIG_TABLE(MetalEnergizedArchitectureConfigDatabase, MetalEnergizedArchitectureConfigData, 59, "MetalEnergizedArchitectureConfig")
STATION_CONFIG_TABLE(MetalProductArchitectureConfigDatabase, MetalProductArchitectureConfigData, 60, "MetalProductArchitectureConfig")
STATION_CONFIG_TABLE(ProductionUnitsAritectureConfigDatabase, ProductionUnitsAritectureConfigData, 61, "ProductionUnitsAritectureConfig")
STATION_CONFIG_TABLE(SteelEnergizedArchitectureConfigDatabase, SteelEnergizedArchitectureConfigData, 62, "SteelEnergizedArchitectureConfig")
STATION_CONFIG_TABLE(SteelProductArchitectureConfigDatabase, SteelProductArchitectureConfigData, 63, "SteelProductArchitectureConfig")
STATION_CONFIG_TABLE(TechnologyArchitectureConfigDatabase, TechnologyArchitectureConfigData, 64, "TechnologyArchitectureConfig")
STATION_CONFIG_TABLE(TellurionArchitectureConfigDatabase, TellurionArchitectureConfigData, 65, "TellurionArchitectureConfig")
STATION_CONFIG_TABLE(TitaniumEnergizedArchitectureConfigDatabase, TitaniumEnergizedArchitectureConfigData, 66, "TitaniumEnergizedArchitectureConfig")
STATION_CONFIG_TABLE(TitaniumProductArchitectureConfigDatabase, TitaniumProductArchitectureConfigData, 67, "TitaniumProductArchitectureConfig")
STATION_CONFIG_TABLE(TurretArchitectureConfigDatabase, TurretArchitectureConfigData, 68, "TurretArchitectureConfig")
STATION_CONFIG_TABLE(WarehouseArchitectureConfigDatabase, WarehouseArchitectureConfigData, 69, "WarehouseArchitectureConfig")
STATION_CONFIG_TABLE(WorkbenchArchitectureConfigDatabase, WorkbenchArchitectureConfigData, 70, "WorkbenchArchitectureConfig")
STATION_CONFIG_TABLE(LiveDistrictConfigDatabase, ArchitectureConfigData, 71, "LiveDistrictConfig")
STATION_CONFIG_TABLE(TechnologyDistrictConfigDatabase, ArchitectureConfigData, 72, "TechnologyDistrictConfig")
STATION_CONFIG_TABLE(UnlockDistrictConfigDatabase, UnlockDistrictConfigData, 73, "UnlockDistrictConfig")
STATION_CONFIG_TABLE(BeginResConfigDatabase, BeginResConfigData, 74, "BeginResConfig")
STATION_CONFIG_TABLE(CustomerBubbleTextConfigDatabase, CustomerBubbleTextConfigData, 75, "CustomerBubbleTextConfig")
STATION_CONFIG_TABLE(ExchangeCodeConfigDatabase, ExchangeCodeConfigData, 76, "ExchangeCodeConfig")
STATION_CONFIG_TABLE(GoodsConfigDatabase, GoodsConfigData, 77, "GoodsConfig")
STATION_CONFIG_TABLE(GoodsQualityRateConfigDatabase, GoodsQualityRateConfigData, 78, "GoodsQualityRateConfig")
STATION_CONFIG_TABLE(GuideTalkConfigDatabase, GuideTalkConfigData, 79, "GuideTalkConfig")
STATION_CONFIG_TABLE(LevelConfigDatabase, LevelConfigData, 80, "LevelConfig")
STATION_CONFIG_TABLE(OrderConfigDatabase, OrderConfigData, 81, "OrderConfig")
STATION_CONFIG_TABLE(ResOrderConfigDatabase, ResOrderConfigData, 82, "ResOrderConfig")
STATION_CONFIG_TABLE(SignConfigDatabase, SignConfigData, 83, "SignConfig")
STATION_CONFIG_TABLE(SpecialOrderConfigDatabase, SpecialOrderConfigData, 84, "SpecialOrderConfig")
STATION_CONFIG_TABLE(TalkConfigDatabase, TalkConfigData, 85, "TalkConfig")

#undef STATION_CONFIG_TABLE

// A new, empty instance of every table, in type-number order.
std::vector<std::shared_ptr<ConfigTableBase>> CreateAllConfigTables();

// Equals the highest type number and the sum of the four parts, 22 + 22 + 22 + 19. It is written
// by hand and not derived from the list, so it has to change with it. CreateAllConfigTables uses
// it only to reserve space: the length of the returned list comes from the Add calls, and a count
// set too low would cost a reallocation there without dropping a table.
constexpr int32_t kConfigTableCount = 85;

}  // namespace game
