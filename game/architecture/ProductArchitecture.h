#pragma once
// The kinds behind the architecture base: their level rows, and the
// producing works (spar, titanium, steel) that fill a cycle while idle, keep
// the units until they are collected, stand still at capacity and catch up
// the time spent away.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/architecture/BaseArchitecture.h"
#include "game/config/ArchitectureRows.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/core/ResEnum.h"

namespace game {

class ProductHeader;

// 60 / time × count in single precision, to one decimal halves to even.
float ProductionPerMinute(int32_t count, float time);

// The level rows of a kind: the current row, the next (the current at the
// last level, which marks the entry as at its maximum) and the one before.
template <class Db>
struct LevelRows {
    using Row = typename Db::RowType;
    std::vector<std::shared_ptr<Row>> dataArray;
    std::shared_ptr<Row> curData;
    std::shared_ptr<Row> nextData;
    // The row before curData from level 2 on; null below.
    std::shared_ptr<Row> lastData;

    // A locked entry (-1) takes the row at `lockedIndex` for both; a level
    // without a row leaves the rows as they were.
    void Load(ArchitectureInfo& info, size_t lockedIndex) {
        auto db = ConfigManager::Instance().GetDatabase<Db>();
        dataArray = db ? db->GetAllDataArray() : std::vector<std::shared_ptr<Row>>{};
        if (info.level == -1) {
            if (lockedIndex < dataArray.size()) curData = nextData = dataArray[lockedIndex];
            return;
        }
        for (size_t i = 0; i < dataArray.size(); ++i) {
            if (dataArray[i]->level != info.level) continue;
            curData = dataArray[i];
            lastData = info.level >= 2 && i > 0 ? dataArray[i - 1] : nullptr;
            if (i + 1 < dataArray.size()) {
                nextData = dataArray[i + 1];
            } else {
                nextData = curData;
                info.iSMax = true;
            }
            return;
        }
    }
};

// The pattern of every kind with level rows: the next level needs its
// technology level, costs the next row's goods and takes its time.
template <class Db, class Base = BaseArchitecture, size_t LockedIndex = 0>
class LevelArchitecture : public Base {
public:
    using Row = typename Db::RowType;
    LevelRows<Db> rows;

    void UpdateUserData() override {
        if (!this->architectureInfo) return;
        rows.Load(*this->architectureInfo, LockedIndex);
        if (rows.nextData) this->nextDataBuildExpendTime = rows.nextData->buildExpendTime;
    }
    bool ISCanUpperLevel() override;
    std::vector<GoodsInfo> GetExpendRes() override { return rows.nextData ? rows.nextData->expendGoods : std::vector<GoodsInfo>{}; }
    std::string GetName() override { return rows.curData ? rows.curData->name : std::string(); }
    std::vector<int32_t> GetUnlock() override {
        if (!rows.curData || !rows.nextData) return {};
        return {rows.curData->technologyUnlock, rows.nextData->technologyUnlock};
    }
    std::string GetDecText() override { return rows.curData ? rows.curData->introduce : std::string(); }
};

bool TechnologyReaches(int32_t level);

template <class Db, class Base, size_t LockedIndex>
bool LevelArchitecture<Db, Base, LockedIndex>::ISCanUpperLevel() {
    return rows.nextData && TechnologyReaches(rows.nextData->technologyUnlock);
}

// ---- producing works ----

class BaseProductArchitecture : public BaseArchitecture {
public:
    engine::Ref<ProductHeader> productHeader;
    // Seconds into the current cycle.
    float recodeProductTime = 0;
    int32_t productCount = 0;
    float productTime = 0;
    // Per minute at the current and the next level, for the dialogs.
    float curProduction = 0;
    float nextProduction = 0;

    void Update() override;
    void CheckProductArchitectureRate() override;
    void OnCollectBtn() override;
    virtual void GainRes(int32_t resCount);

    void HandUpdate();
    void CheckIsShow();
    void ShowProductHeader();
    void HideProductHeader();
    void OutLineEarnings();
    // A cycle without the capacity check whose unit is collected at once.
    void AutoUpdate();

    // The current level's productionCount and productionTime; none without a row.
    virtual std::optional<std::pair<int32_t, float>> CurProductionRow() const = 0;
};

template <class Db, ResEnum Res>
class ProductArchitecture : public LevelArchitecture<Db, BaseProductArchitecture, 1> {
public:
    using Row = typename Db::RowType;

    // Takes the current level's row and works out the figures from it.
    void SetCurData(std::shared_ptr<Row> row) {
        this->rows.curData = std::move(row);
        DataInit();
    }
    void DataInit() {
        auto& r = this->rows;
        this->curProduction = r.curData && r.curData->productionTime > 0
                                  ? ProductionPerMinute(r.curData->productionCount, r.curData->productionTime)
                                  : 0;
        this->nextProduction = r.nextData && r.nextData->productionTime > 0
                                   ? ProductionPerMinute(r.nextData->productionCount, r.nextData->productionTime)
                                   : 0;
        if (r.nextData) this->nextDataBuildExpendTime = r.nextData->buildExpendTime;
        if (r.curData) {
            this->productTime = r.curData->productionTime;
            this->productCount = r.curData->productionCount;
        }
    }
    void UpdateUserData() override {
        if (!this->architectureInfo) return;
        this->rows.Load(*this->architectureInfo, 1);
        DataInit();
    }
    void ClickCompleteBtnAfter() override;
    int32_t GetProductType() override { return static_cast<int32_t>(Res); }
    int32_t GetProductCount() override { return this->rows.curData ? this->rows.curData->productionCount : 0; }
    int32_t GetAccommodate() override { return this->rows.curData ? this->rows.curData->accommodate : 0; }
    std::optional<std::pair<int32_t, float>> CurProductionRow() const override {
        if (!this->rows.curData) return std::nullopt;
        return std::make_pair(this->rows.curData->productionCount, static_cast<float>(this->rows.curData->productionTime));
    }
};

// Adds the capacity difference of the new level to the resource and
// unlocks it in the top bar.
void RaiseCapacity(ResEnum res, int32_t delta);

template <class Db, ResEnum Res>
void ProductArchitecture<Db, Res>::ClickCompleteBtnAfter() {
    auto& r = this->rows;
    const int32_t delta = (r.curData ? r.curData->accommodate : 0) - (r.lastData ? r.lastData->accommodate : 0);
    RaiseCapacity(Res, delta);
    this->ShowProductHeader();
}

class MetalProductArchitecture : public ProductArchitecture<MetalProductArchitectureConfigDatabase, ResEnum::Spar> {};
class TitaniumProductArchitecture
    : public ProductArchitecture<TitaniumProductArchitectureConfigDatabase, ResEnum::Titanium> {};
class SteelProductArchitecture : public ProductArchitecture<SteelProductArchitectureConfigDatabase, ResEnum::Steel> {};

}  // namespace game
