/*
 * Fills a new player's economy record once, changes its stamina, sweep tickets and unlocked
 * resources during play, and gives the limits and repairs applied to its stored fields. Startup
 * drives the new-game path: technology level first, then starting amounts and capacities, then two
 * values from the architecture tables, with isInit set last so that later starts skip it all. The
 * stamina and ticket methods change the record directly and raise an event so listeners can
 * refresh, while the debug grant goes through the wallet. Mend and VisitFields describe which
 * stored values are acceptable.
 */
#include "game/core/UserData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/architecture/ArchitectureData.h"
#include "game/config/ConfigManager.h"
#include "game/core/AutoSave.h"
#include "game/core/EventManager.h"
#include "game/core/UserConst.h"
#include "game/core/UserCtrl.h"
#include "game/economy/WarehouseData.h"

namespace game {

AUTOSAVE_RECORD(UserData);

namespace {

// Reloads a table's resource; a failure is logged and the rows loaded before stay.
template <class T>
std::shared_ptr<T> ReloadedTable(const char* tableName) {
    // The type T picks the table; tableName serves the log text alone, so the two must be kept in
    // step by the caller.
    auto table = ConfigManager::Instance().GetDatabase<T>();
    if (!table) {
        engine::Log::Error(std::string("UserData: the table ") + tableName + " is not registered");
        return nullptr;
    }
    try {
        table->Load();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UserData: ") + tableName + " cannot be reloaded: " + e.what());
    }
    // Returned even after a failed load, so null means only that the table is not registered.
    // Callers still have to check the row they look up.
    return table;
}

// Shared wording for a missing row. It only logs: the caller skips its assignment, which is what
// leaves the named field at its value.
void LogMissingRow(const char* tableName, const char* key, const char* what) {
    engine::Log::Error(std::string("UserData: ") + tableName + " has no row \"" + key + "\"; " + what +
                       " keeps its value");
}

}  // namespace

// Seeds one entry of 100 for each of these six resources. Nothing outside the object is read,
// which lets a record be constructed merely for checking.
UserData::UserData() {
    for (ResEnum res : {ResEnum::Diamond, ResEnum::Steel, ResEnum::Spar, ResEnum::Titanium, ResEnum::Stamina,
                        ResEnum::SweepTicket})
        advResRecodes.push_back({res, 100});
}

// The base start-up runs before isInit is tested, and a record already initialised leaves here
// untouched. The steps after that overwrite fields, so running them twice would reset the player's
// amounts and capacities.
void UserData::Startup() {
    BaseData<UserData>::Startup();
    if (isInit) return;
    // Read here, not when the record is made: a record is also made to check
    // an imported save, and must not load another record from the store then.
    if (auto centre = ArchitectureData::Instance()->GetTechnologyCentre()) technologyLevel = centre->level;
    else engine::Log::Error("UserData: the architecture record has no technology centre; technology level 0");
    SetInitRes();
    auto workbench = ConfigManager::Instance().GetDatabase<WorkbenchArchitectureConfigDatabase>();
    auto workbenchRow = workbench ? workbench->GetDataByKey("1") : nullptr;
    if (workbenchRow) productionLocation = workbenchRow->productionLocation;
    else LogMissingRow("WorkbenchArchitectureConfig", "1", "productionLocation");
    auto warehouse = ConfigManager::Instance().GetDatabase<WarehouseArchitectureConfigDatabase>();
    auto warehouseRow = warehouse ? warehouse->GetDataByKey("1") : nullptr;
    if (warehouseRow) propAccommodate = warehouseRow->accommodate;
    else LogMissingRow("WarehouseArchitectureConfig", "1", "propAccommodate");
    // Set even when a row is missing, so a later run does not overwrite what was played since.
    isInit = true;
}

// Finds the lowest and highest level by scanning, so the row order does not matter: rows 3, 1, 5
// give the range 1 to 5. Without a config manager, table or rows it falls back to a plain count.
engine::Domain UserData::TechnologyLevels() {
    ConfigManager* tables = ConfigManager::TryInstance();
    auto centre = tables ? tables->GetDatabase<TechnologyArchitectureConfigDatabase>() : nullptr;
    if (!centre || centre->GetAllDataList().empty()) return engine::Count();
    int32_t low = centre->GetAllDataList().front()->level, high = low;
    for (const auto& row : centre->GetAllDataList()) {
        low = std::min(low, row->level);
        high = std::max(high, row->level);
    }
    return engine::Range(low, high);
}

// Overwrites the wallet with the table's starting amounts. beginSteel takes the same figure as
// steel.
void UserData::SetInitRes() {
    auto table = ReloadedTable<BeginResConfigDatabase>("BeginResConfig");
    auto row = table ? table->GetDataByKey("0") : nullptr;
    if (row) {
        coin = row->coin;
        diamond = row->diamond;
        spar = row->spar;
        steel = row->steel;
        beginSteel = row->steel;
        titanium = row->titanium;
        magnesium = row->magnesium;
        converterMaterial = row->convertMaterial;
    } else {
        LogMissingRow("BeginResConfig", "0", "every starting amount");
    }
    // The capacities are constants and are set even when the row is missing, replacing the much
    // larger member defaults of steel, spar and titanium.
    steelAccommodate = 5;
    sparAccommodate = 5;
    titaniumAccommodate = 5;
    magnesiumAccommodate = 25;
    // Paper chips are held by the warehouse record, so this writes to a second record, and only
    // when the row was found.
    if (row) WarehouseData::Instance()->paperChip = row->paperChip;
}

// Each capacity is changed before its resource is credited, because the credits do not ask to
// exceed it. Coin, diamond, converter material and paper chips have no capacity step here.
void UserData::GMAddRes() {
    UserCtrl* wallet = UserCtrl::Instance();
    wallet->UpdateRes(ResEnum::Coin, 10000);
    wallet->UpdateRes(ResEnum::Diamond, 10000);
    wallet->UpdateSteelAccommodate(10000);
    wallet->UpdateRes(ResEnum::Steel, 10000);
    wallet->UpdateSparAccommodate(10000);
    wallet->UpdateRes(ResEnum::Spar, 10000);
    wallet->UpdateTitaniumAccommodate(10000);
    wallet->UpdateRes(ResEnum::Titanium, 10000);
    wallet->UpdateMagnesiumAccommodate(10000);
    wallet->UpdateRes(ResEnum::Magnesium, 10000);
    wallet->UpdateRes(ResEnum::ConverterMaterial, 10000);
    wallet->UpdateRes(ResEnum::PaperChip, 10000);
}

// With a ceiling of 20, 18 plus 5 gives 20, and 18 minus 30 gives 0. At or above the ceiling the
// call without overflow changes nothing, even for a negative amount, so stamina gained beyond the
// ceiling is not cut back.
void UserData::AddStamina(int32_t addNum, bool isCanOverflow) {
    if (isCanOverflow) {
        stamina += addNum;
    } else if (stamina < maxStamina) {
        // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined
        // when its bounds are reversed.
        stamina = std::clamp(stamina + addNum, 0, std::max(maxStamina, 0));
    }
    EventManager::Instance()->TriggerEvent(UserConst::UpdateStamina);
}

// With 900 s per point, 2000 s away gives 2 points and the remaining 200 s are not carried over
// here. A player already at the ceiling gets no points and no event.
void UserData::AddOfflineStamina(double offlineSecond) {
    if (stamina >= maxStamina) return;
    double points = std::trunc(offlineSecond / UserConst::AddStaminaUnitTime);
    // The sum stays in double until it is clamped, so a very long absence cannot overflow the
    // 32-bit count.
    double total = std::clamp(static_cast<double>(stamina) + points, 0.0, static_cast<double>(std::max(maxStamina, 0)));
    stamina = static_cast<int32_t>(total);
    EventManager::Instance()->TriggerEvent(UserConst::UpdateStamina);
}

// All or nothing: when stamina does not cover the cost, nothing is taken, no event is raised and
// false is returned. Having exactly the cost is enough.
bool UserData::UseStamina(int32_t useNum) {
    if (stamina < useNum) return false;
    stamina -= useNum;
    EventManager::Instance()->TriggerEvent(UserConst::UpdateStamina);
    return true;
}

// Works like UseStamina, so the caller must check the result before granting what the ticket pays
// for.
bool UserData::UseSweepTicket(int32_t useNum) {
    if (sweepTicket < useNum) return false;
    sweepTicket -= useNum;
    EventManager::Instance()->TriggerEvent(UserConst::UpdateSweepTicket);
    return true;
}

// Tickets have no ceiling here, unlike stamina.
void UserData::AddSweepTicket(int32_t addNum) {
    sweepTicket += addNum;
    EventManager::Instance()->TriggerEvent(UserConst::UpdateSweepTicket);
}

// A repeated id returns early, so listeners hear of a resource only when it is newly added. The
// list keeps the order of unlocking.
void UserData::AddUnlockRes(ResEnum resEnum) {
    if (std::find(unlockResList.begin(), unlockResList.end(), resEnum) != unlockResList.end()) return;
    unlockResList.push_back(resEnum);
    EventManager::Instance()->TriggerEvent("AddUnlockRes", unlockResList);
}

int32_t UserData::GetAccommodate(ResEnum resEnum) const {
    switch (resEnum) {
        case ResEnum::Steel: return steelAccommodate;
        case ResEnum::Spar: return sparAccommodate;
        case ResEnum::Titanium: return titaniumAccommodate;
        case ResEnum::Magnesium: return magnesiumAccommodate;
        // A 0 from here means that no capacity is kept for the id, not that its store is full.
        default: return 0;
    }
}

void UserData::Mend(RecordMends& mends) {
    for (size_t i = 0; i < gameShopInfo.size(); ++i) {
        ShopRandomConfigData& offer = gameShopInfo[i].data;
        // An id of -1 already marks an empty slot, so its empty lists are not reported.
        if (offer.id == -1) continue;
        const bool noReward = offer.rewardRes.empty();
        if (!noReward && !offer.expendRes.empty()) continue;
        // When both lists are empty only rewardRes is named, giving one report per slot.
        const std::string field = "gameShopInfo[" + std::to_string(i) + "].data." + (noReward ? "rewardRes" : "expendRes");
        mends.Add(field, "[]", "leaves offer " + std::to_string(offer.id) + (noReward ? " no reward" : " no price"),
                  "its id is set to -1, an empty slot");
        // Cleared after the report, which still needs the old id for its text.
        offer.id = -1;
    }
}

// Pairs each stored name with its field and, where given, the domain of accepted values. The
// stamina and technology limits are passed as functions because they depend on maxStamina and the
// config tables. With maxStamina at 20, stamina may reach 10019; the sum is made in 64 bits so
// that a huge maximum cannot overflow it.
void UserData::VisitFields(engine::Visitor& v) {
    v("userId", userId);
    v("isInit", isInit);
    v("technologyLevel", technologyLevel, [] { return TechnologyLevels(); });
    v("coin", coin, engine::Count());
    v("diamond", diamond, engine::Count());
    v("steel", steel, engine::Count());
    v("steelAccommodate", steelAccommodate, engine::Count());
    v("spar", spar, engine::Count());
    v("sparAccommodate", sparAccommodate, engine::Count());
    v("titanium", titanium, engine::Count());
    v("titaniumAccommodate", titaniumAccommodate, engine::Count());
    v("magnesium", magnesium, engine::Count());
    v("magnesiumAccommodate", magnesiumAccommodate, engine::Count());
    v("converterMaterial", converterMaterial, engine::Count());
    // A reward may take stamina over its maximum, never this far.
    v("stamina", stamina,
      [this] { return engine::Range(0, static_cast<int64_t>(std::max(maxStamina, 0)) + kStaminaOverMax); });
    v("maxStamina", maxStamina, engine::Count());
    v("sweepCount", sweepCount, engine::Count());
    v("maxSweepCount", maxSweepCount, engine::Count());
    v("sweepTicket", sweepTicket, engine::Count());
    v("propAccommodate", propAccommodate, engine::Count());
    v("specialAccommodate", specialAccommodate, engine::Count());
    v("productionLocation", productionLocation, engine::Count());
    v("productionEfficiency", productionEfficiency, engine::AtLeast(0));
    v("productionUnitsLevel", productionUnitsLevel, engine::Count());
    v("deskMaxCustomerNum", deskMaxCustomerNum, engine::Count());
    v("orderDispatchTime", orderDispatchTime, engine::AtLeast(0));
    v("isGetNewcomerPackageGift", isGetNewcomerPackageGift);
    v("isGetJoinYapp", isGetJoinYapp, engine::Range(0, 2));
    v("getFreeDlgDiamondCount", getFreeDlgDiamondCount, engine::Count());
    v("ArchitectureFreeDiamondCount", ArchitectureFreeDiamondCount, engine::Count());
    // Up to the last second of the year 9999.
    v("creatTime", creatTime, engine::Range(0, 253402300799LL));
    v("unlockResList", unlockResList, WalletResources().Drop());
    v("advResRecodes", advResRecodes);
    v("isChangeRiskGuide", isChangeRiskGuide);
    v("isLogin", isLogin);
    v("beginSteel", beginSteel, engine::Count());
    v("totalOnlineTime", totalOnlineTime, engine::Range(0, 1e9));
    v("loginDays", loginDays, engine::Count());
    v("gameShopInfo", gameShopInfo);
    v("recodeUpdateShopCount", recodeUpdateShopCount, engine::Count());
    v("recodeUpdateCompleteShopCount", recodeUpdateCompleteShopCount, engine::Count());
}

}  // namespace game
