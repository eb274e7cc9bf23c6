#pragma once
// The warehouse: adds, removes and counts goods within the capacity in cells.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ConfigDatabases.h"
#include "game/core/MonoSingleton.h"
#include "game/economy/WarehouseData.h"

namespace game {

class WarehouseMgr : public MonoSingleton<WarehouseMgr> {
public:
    std::shared_ptr<GoodsConfigDatabase> goodsConfigDatabase;
    // Price factors of the qualities 1 to 5.
    std::array<float, 5> qualityPriceRate{1.0f, 1.2f, 1.4f, 1.6f, 1.8f};

    // Takes the goods table and loads it, once per manager.
    void Init() { SetConfigDataBase(); }
    void SetConfigDataBase();

    // The goods row of that id, or null.
    std::shared_ptr<GoodsConfigData> GetGoodsConfigById(int32_t id);
    // A new array of every goods row, in file order.
    std::vector<std::shared_ptr<GoodsConfigData>> GetCfgAllGoods();

    int32_t GetUseCapacity();
    int32_t GetMaxCapacity() const;
    int32_t GetRemainCapacity() { return GetMaxCapacity() - GetUseCapacity(); }
    // The stacks holding at least one unit, in list order.
    std::vector<std::shared_ptr<WarehouseGoodsInfo>> GetActiveGoodsInfo() const;
    // The stack of that id and quality, made (empty) when there is none.
    std::shared_ptr<WarehouseGoodsInfo> FindGoods(int32_t goodsId, int32_t quality);

    // Adds to one stack when the units fit; false (nothing changed) otherwise.
    bool AddGoodsItem(int32_t id, int32_t quality, int32_t num);
    // Takes from the stack of that quality; false when it holds fewer.
    bool RemoveGoodsItem(int32_t id, int32_t quality, int32_t num);
    // Takes from the stacks of the id in stack order, whatever their quality;
    // false (nothing taken) when they hold fewer in all.
    bool RemoveGoodsItem(int32_t id, int32_t num);
    int32_t GetGoodsTotalNum(int32_t resEnum) const;
    // 1 when any stack of the id holds a unit, else 0.
    int32_t GetGoodsNum(int32_t goodsId) const { return GetGoodsTotalNum(goodsId) > 0 ? 1 : 0; }
    // Sale value of one unit of the stack: the quality's factor times the
    // blueprint-boosted coin value, truncated.
    int32_t GetGoodsPrice(const WarehouseGoodsInfo& info);
    // Recycles `num` units of the stack's (id, quality) for the row's
    // recovery resources, flown to the top bar; "RecoverGoods" follows.
    void RecoveryGoods(const WarehouseGoodsInfo& info, int32_t num);
    // Nothing to release when the station scene goes.
    void Clear() {}
};

}  // namespace game
