#pragma once
// Enumerations whose values the config rows hold as numbers.

#include <cstdint>

namespace game {

// Building kind of a building row.
enum class BuildType : int32_t { BuildShip = 0, BuildEnergy = 1, BuildProcess = 2, BuildCrop = 3, BuildFloor = 4 };

// Machine kind of a station building.
enum class MachineType : int32_t {
    Technology = 0,
    RestRoom = 1,
    Granary = 2,
    MineField = 3,
    Bunker = 4,
    Turret = 5,
    Accumulator = 6,
    Crop = 7,
    Graziery = 8,
    Floor = 9,
    ShipPart = 10,
    Weapon = 11,
    Shield = 12,
    BigFarm = 13,
};

// Tab of the build dialog.
enum class SpaceEnum : int32_t { MetalSpace = 0, TechnologySpace = 1, LiveSpace = 2, ShipSpace = 3 };

// Spaceman quality.
enum class QualityEnum : int32_t { Common = 0, Advanced = 1, Super = 2 };

// Architecture kind of a district row; also selects its level table.
enum class ArchitectureType : int32_t {
    Technology = 0,
    MetalProduct = 1,
    TitaniumAlloyProduct = 2,
    RolledSteelProduct = 3,
    TitaniumAlloyEnergized = 4,
    MetalEnergized = 5,
    RolledSteelEnergized = 6,
    Workbench = 7,
    Turret = 8,
    ProductionUnits = 9,
    Warehouse = 10,
    MaterialConverter = 11,
    MetalDivertor = 12,
    Counter = 13,
    ExhibitionHallCounter = 14,
    None = 100,
};

enum class DistrictType : int32_t { TechnologyDistrict = 0, LiveDistrict = 1, District2 = 2 };

// Main-line task kinds.
enum class TaskType : int32_t {
    UnLockTask = 0,
    BuildTask = 1,
    UpLevelCountTask = 2,
    UpLevelTask = 3,
    CollectResources = 4,
    CompleteOrder = 5,
    RiskLevel = 6,
    Bargain = 7,
    UnlockDrawing = 8,
    MakingItem = 9,
};

// What a global collect task counts.
enum class CollectType : int32_t { FloatingMetal = 0, Plant = 1, Animal = 2, AccumulatorMachine = 3 };

// The counters daily tasks listen to.
enum class DailyTaskType : int32_t {
    Building_Unlock = 0,
    Building_Build = 1,
    Building_Level = 2,
    UperLevel = 3,
    Collection_Mat = 4,
    Complete_Order = 5,
    Risk_Level = 6,
    Bargain = 7,
    Unlock_Paper = 8,
    Make_Production = 9,
    Day_Login = 10,
    Watch_Ads = 11,
    GetExhibition_Award = 12,
    Online_Time = 13,
    Paper_Uper = 14,
    Use_Mat = 15,
};

// Kinds of a blueprint's star bonus.
enum class PaperPropertyEnum : int32_t { UpCoin = 0, ReduceTime = 1, ReduceRes = 2, UpDoubleRate = 3, UpQualityRate = 4 };

enum class GoodsBigType : int32_t { WuQi = 1, FangJu = 2, ZuJian = 3, ZhanJian = 4 };

enum class GoodsSmallType : int32_t {
    JinZhanWuQi = 101,
    DuanGuanWuQi = 102,
    ChangGuanWuQi = 103,
    ZhanDouFu = 201,
    QingJia = 202,
    ZhanJia = 203,
    KongZhiQi = 301,
    JiXin = 302,
    XinPian = 303,
    ZhanJi = 401,
    HuWeiJian = 402,
    ZhanLieJian = 403,
};

enum class OrderModeEnum : int32_t { Mainline = 0, Random = 1 };

enum class OrderObjectEnum : int32_t { Prop = 0, Ship = 1 };

enum class OrderCustomerEnum : int32_t {
    PurpleBall = 0,
    SpacemanRed = 1,
    SpacemanBlue = 2,
    AnimeGirl = 3,
    BlackKnight = 4,
    BlueNoteGirl = 5,
    Chicken = 6,
    IronMan = 7,
    SpacemanOrange = 8,
    ArmsDealer = 9,
    BigMouseNine = 10,
    Secretary = 11,
    RiceCake = 12,
    Snail = 13,
    ProboscisOldMan = 14,
    PurpleSauce = 15,
    BlueGiant = 16,
    BusinessMan = 17,
    Count = 18,
};

enum class CustomerBubbleEnum : int32_t { Order = 0, Happy = 1, Refuse = 2, LongTime = 3 };

// Animation states of the exhibition hall's ambient strangers; rows name them by member name.
enum class StrangerAniType : int32_t { stand = 0, stand1 = 1, happy = 2, happy1 = 3 };

enum class WeaponType : int32_t {
    BulletWeapon = 0,
    WaveWeapon = 1,
    FireWeapon = 2,
    MissileWeapon = 3,
    GreenAlgaWeapon = 4,
    DTrafiguraWeapon = 5,
};

enum class ShieldType : int32_t {
    RhombusShield = 0,
    LionShield = 1,
    CloverShield = 2,
    CrossShield = 3,
    EnergyShield = 4,
    ReverseCloverShield = 5,
};

}  // namespace game
