#pragma once
// The three production architectures (spar, titanium, steel). So far what the
// offers read of them: the current level's row and its production per minute.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "game/architecture/BaseArchitecture.h"
#include "game/config/ArchitectureRows.h"

namespace game {

class BaseProductArchitecture : public BaseArchitecture {
public:
    // Per minute at the current level: 60 / productionTime × productionCount,
    // to one decimal.
    float curProduction = 0;

    // The current level's productionCount and productionTime; none without a row.
    virtual std::optional<std::pair<int32_t, float>> CurProductionRow() const = 0;
};

template <class Row>
class ProductArchitecture : public BaseProductArchitecture {
public:
    std::shared_ptr<Row> curData;

    // Takes the current level's row and works out curProduction from it.
    void SetCurData(std::shared_ptr<Row> row) {
        curData = std::move(row);
        curProduction = 0;
        if (curData && curData->productionTime > 0)
            curProduction = PerMinute(curData->productionCount, curData->productionTime);
    }
    std::optional<std::pair<int32_t, float>> CurProductionRow() const override {
        if (!curData) return std::nullopt;
        return std::make_pair(curData->productionCount, static_cast<float>(curData->productionTime));
    }

    // 60 / time × count in single precision, to one decimal halves to even.
    static float PerMinute(int32_t count, float time);
};

class MetalProductArchitecture : public ProductArchitecture<MetalProductArchitectureConfigData> {};
class TitaniumProductArchitecture : public ProductArchitecture<TitaniumProductArchitectureConfigData> {};
class SteelProductArchitecture : public ProductArchitecture<SteelProductArchitectureConfigData> {};

float ProductionPerMinute(int32_t count, float time);

template <class Row>
float ProductArchitecture<Row>::PerMinute(int32_t count, float time) {
    return ProductionPerMinute(count, time);
}

}  // namespace game
