#pragma once
// Delivery of goods into the warehouse, with a quality roll per unit.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "game/config/GoodsRows.h"
#include "game/core/GoodsInfo.h"
#include "game/core/NormalSingleton.h"

namespace game {

class MakeManager : public NormalSingleton<MakeManager> {
public:
    // The quality table's rows in file order, read on the first roll.
    std::vector<std::shared_ptr<GoodsQualityRateConfigData>> qualityRateConfigDataArr;

    // Delivers `count` units of goods id `type`, one every 0.5 s, each with
    // its own quality.
    void GetGoods(const GoodsInfo& goodsInfo, const glm::vec3& originPos, bool isUIPos);
    // The thresholds a unit's quality is rolled against.
    std::vector<float> CalculateQualityRate(int32_t resEnum);
    // Quality i + 1 for the first threshold i at or above `r`; 1 above them all.
    static int32_t RollQuality(const std::vector<float>& thresholds, float r);

private:
    friend class NormalSingleton<MakeManager>;
    MakeManager() = default;

    static engine::Routine Deliver(int32_t resEnum, float delay, glm::vec3 pos, bool isUIPos);
};

}  // namespace game
