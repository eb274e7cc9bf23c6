#pragma once
// The saved record of the player's economy: the wallet's currencies and
// their capacities, stamina and sweep tickets, the capacities the
// architectures set, daily allowances, login facts and online time.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/BaseData.h"
#include "game/core/ResEnum.h"
#include "game/operations/OperationsTypes.h"

namespace game {

class UserData : public BaseData<UserData> {
public:
    std::string userId = "PublicUserId";
    // The new-game values were applied.
    bool isInit = false;
    int32_t technologyLevel = 0;
    int32_t coin = 0;
    int32_t diamond = 0;
    int32_t steel = 0;
    int32_t steelAccommodate = 100000;
    int32_t spar = 0;
    int32_t sparAccommodate = 100000;
    int32_t titanium = 0;
    int32_t titaniumAccommodate = 100000;
    int32_t magnesium = 0;
    int32_t magnesiumAccommodate = 0;
    int32_t converterMaterial = 0;
    int32_t stamina = 20;
    int32_t maxStamina = 20;
    int32_t sweepCount = 2;
    int32_t maxSweepCount = 2;
    int32_t sweepTicket = 10;
    int32_t propAccommodate = 0;
    int32_t specialAccommodate = 0;
    int32_t productionLocation = 0;
    float productionEfficiency = 0;
    int32_t productionUnitsLevel = 0;
    int32_t deskMaxCustomerNum = 0;
    float orderDispatchTime = 0;
    bool isGetNewcomerPackageGift = false;
    // 0 not joined, 1 joined and reward open, 2 reward taken.
    int32_t isGetJoinYapp = 0;
    int32_t getFreeDlgDiamondCount = 100;
    int32_t ArchitectureFreeDiamondCount = 100;
    // Seconds from 1970-01-01 00:00 to the first entry, on the local clock.
    int64_t creatTime = 0;
    std::vector<ResEnum> unlockResList;
    std::vector<AdvResRecode> advResRecodes;
    bool isChangeRiskGuide = false;
    bool isLogin = false;
    int32_t beginSteel = 0;
    // Seconds of play not yet counted as an online minute.
    float totalOnlineTime = 0;
    int32_t loginDays = 0;
    std::vector<GameShopInfo> gameShopInfo;
    int32_t recodeUpdateShopCount = 1;
    int32_t recodeUpdateCompleteShopCount = 1;

    // Takes the technology level from the architecture record, which is
    // loaded first.
    UserData();

    // Copies the starting resources of the starting-resource table.
    void SetInitRes();
    // The levels the technology centre's rows give (any count without the tables).
    static engine::Domain TechnologyLevels();
    static constexpr int32_t kStaminaOverMax = 9999;
    // Debug grant of 10000 of every wallet resource, through the wallet.
    void GMAddRes();
    // Below the ceiling adds up to it (and not below 0); with `isCanOverflow`
    // adds without bound. Raises "UpdateStamina" in every case.
    void AddStamina(int32_t addNum, bool isCanOverflow = false);
    // One point per whole 900 s away, up to the ceiling.
    void AddOfflineStamina(double offlineSecond);
    bool UseStamina(int32_t useNum);
    bool UseSweepTicket(int32_t useNum);
    void AddSweepTicket(int32_t addNum);
    // Appends the id once and raises "AddUnlockRes" with the list.
    void AddUnlockRes(ResEnum resEnum);
    // The capacity of steel, spar, titanium or magnesium; 0 for any other id.
    int32_t GetAccommodate(ResEnum resEnum) const;

    // A shop slot whose offer has no reward or no price (an item of no
    // Inventory row dropped) becomes an empty slot.
    void Mend(RecordMends& mends);
    void VisitFields(engine::Visitor& v);

protected:
    // The new-game set-up, once per save.
    void Startup() override;
};

}  // namespace game
