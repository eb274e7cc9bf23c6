#pragma once
// The making rules: seats, the star bonuses of a blueprint (cost, time, coin
// value, double chance, quality row), starting a good, collecting it, the
// blueprint stars, and the one delivery of goods into the warehouse that
// every goods reward uses.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "game/config/GoodsRows.h"
#include "game/core/GoodsInfo.h"
#include "game/core/NormalSingleton.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

struct MakingGoodsInfo;

class MakeManager : public NormalSingleton<MakeManager> {
public:
    // Seconds between two units of one delivery.
    static constexpr float kUnitInterval = 0.5f;

    // The quality table's rows in file order, read on the first roll.
    std::vector<std::shared_ptr<GoodsQualityRateConfigData>> qualityRateConfigDataArr;

    // `UserData.productionLocation`.
    int32_t GetTotalMakeSeatNum() const;
    // Total seats less the goods being made.
    int32_t GetFreeMakeSeatNum() const;

    // The cost to start the good after its bonuses, entries above 0 only (a
    // new list; the table is not changed). A reduction never takes an entry
    // below 0, and an entry brought to 0 is left out.
    std::vector<GoodsInfo> CalculateMakeNeedRes(int32_t resEnum);
    // Making seconds after bonuses, a whole number.
    float CalculateMakeNeedTime(int32_t resEnum);
    // Coin value of quality 1 after bonuses.
    int32_t CalculateGoodsCoin(int32_t resEnum);
    float CalculateDoubleMakeRate(int32_t resEnum);
    // The thresholds a unit's quality is rolled against; empty (quality 1,
    // logged) when the bonus names a row the table lacks.
    std::vector<float> CalculateQualityRate(int32_t resEnum);

    // A seat is free and the cost is covered; tells the player otherwise.
    bool IsCanMakeGoods(const GoodsConfigData& data);
    // Pays and starts the good in a seat: "MakeGoods" with the new record,
    // then "EventMainOtherTaskCount" (MakingItem).
    bool MakeGoods(const GoodsConfigData& data);

    // Rolls the double making of a finished good: 2 units or 1.
    int32_t RollMadeCount(int32_t resEnum);
    // Frees the seat and delivers the good from a screen position, rolling
    // the double making itself.
    void GetMadeGoods(const std::shared_ptr<MakingGoodsInfo>& makingGoodsInfo, const glm::vec3& seatWorldPos);
    // The same with the count the seat rolled already ("双重制造!" for 2).
    void GetMadeGoods(const std::shared_ptr<MakingGoodsInfo>& makingGoodsInfo, const glm::vec3& seatWorldPos,
                      int32_t count);
    // Stores `count` units of goods id `type` at once, each with its own
    // quality; their icons fly to the storage button one every 0.5 s.
    void GetGoods(const GoodsInfo& goodsInfo, const glm::vec3& originPos, bool isUIPos);

    // Buys the next blueprint star; refused at the top star, without a
    // blueprint or without the chips.
    bool PaperStarUp(int32_t resEnum);
    // Goods rows (file order) without a blueprint whose `lv` the production
    // units reach.
    std::vector<std::shared_ptr<GoodsConfigData>> GetCanUnlockGoodsConfigArr();
    // Shows a cost list in a container: child k (cloned from the first as
    // needed) the icon of entry k and its count in "Text"; the rest hidden.
    static void UpdateResContent(const std::vector<GoodsInfo>& goodsInfoArr, engine::Transform* container);

    // Quality i + 1 for the first threshold i at or above `r`; 1 above them all.
    static int32_t RollQuality(const std::vector<float>& thresholds, float r);
    // Stores one unit with a rolled quality: the notices, the fly to the
    // storage button and the task count. True when it was stored.
    bool DeliverOne(int32_t resEnum, const glm::vec3& pos, bool isUIPos);
    // The same without the fly: the notices and the task count.
    bool StoreOne(int32_t resEnum);
    static void FlyToStorage(int32_t resEnum, const glm::vec3& pos, bool isUIPos);
    // `count` such flights, one every 0.5 s, for units stored before.
    static void FlyUnitsToStorage(int32_t resEnum, int32_t count, const glm::vec3& pos, bool isUIPos);

private:
    friend class NormalSingleton<MakeManager>;
    MakeManager() = default;

    static engine::Routine FlyLater(int32_t resEnum, float delay, glm::vec3 pos, bool isUIPos);
    void StartDeliveries(int32_t resEnum, int32_t count, const glm::vec3& pos, bool isUIPos);
};

}  // namespace game
