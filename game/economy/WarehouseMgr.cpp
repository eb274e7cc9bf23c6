/*
 * Keeps the goods stacks within a capacity counted in cells, and prices and recycles them. The
 * manager owns only the goods table, fetched on first need; the stacks live in WarehouseData and
 * are changed there in place. Successful additions and removals raise "UpdateRes". Recycling
 * removes the units first, then pays, and finally raises "RecoverGoods".
 */
#include "game/economy/WarehouseMgr.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/MakeManager.h"

namespace game {

ENGINE_REGISTER_CLASS(WarehouseMgr);

void WarehouseMgr::SetConfigDataBase() {
    // Every row lookup passes through here, so a loaded table must return at once. If no database
    // was obtained, the pointer stays null and the next lookup tries again.
    if (goodsConfigDatabase) return;
    goodsConfigDatabase = ConfigManager::Instance().GetDatabase<GoodsConfigDatabase>();
    if (goodsConfigDatabase) goodsConfigDatabase->Load();
}

std::shared_ptr<GoodsConfigData> WarehouseMgr::GetGoodsConfigById(int32_t id) {
    SetConfigDataBase();
    // The table is keyed by text, so id 1000 is looked up as "1000".
    return goodsConfigDatabase ? goodsConfigDatabase->GetDataByKey(std::to_string(id)) : nullptr;
}

std::vector<std::shared_ptr<GoodsConfigData>> WarehouseMgr::GetCfgAllGoods() {
    SetConfigDataBase();
    return goodsConfigDatabase ? goodsConfigDatabase->GetAllDataArray() : std::vector<std::shared_ptr<GoodsConfigData>>{};
}

int32_t WarehouseMgr::GetUseCapacity() {
    int32_t used = 0;
    for (const auto& stack : WarehouseData::Instance()->goodsinfo) {
        if (!stack || stack->num == 0) continue;
        auto row = GetGoodsConfigById(stack->resEnum);
        // A good without a row takes no room; adding one is refused.
        if (row) used += row->size * stack->num;
    }
    return used;
}

int32_t WarehouseMgr::GetMaxCapacity() const { return UserData::Instance()->propAccommodate; }

std::vector<std::shared_ptr<WarehouseGoodsInfo>> WarehouseMgr::GetActiveGoodsInfo() const {
    std::vector<std::shared_ptr<WarehouseGoodsInfo>> out;
    // The pointers lead to the stored stacks, so a change made through the result changes the
    // warehouse.
    for (const auto& stack : WarehouseData::Instance()->goodsinfo)
        if (stack && stack->num > 0) out.push_back(stack);
    return out;
}

std::shared_ptr<WarehouseGoodsInfo> WarehouseMgr::FindGoods(int32_t goodsId, int32_t quality) {
    auto& stacks = WarehouseData::Instance()->goodsinfo;
    for (const auto& stack : stacks)
        if (stack && stack->resEnum == goodsId && stack->quality == quality) return stack;
    // The new stack joins the record at once, even when the caller only meant to look. It has 0
    // units, takes no room and is left out by GetActiveGoodsInfo.
    auto stack = std::make_shared<WarehouseGoodsInfo>();
    stack->resEnum = goodsId;
    stack->quality = quality;
    stacks.push_back(stack);
    return stack;
}

bool WarehouseMgr::AddGoodsItem(int32_t id, int32_t quality, int32_t num) {
    if (num <= 0) return false;
    auto row = GetGoodsConfigById(id);
    if (!row) {
        engine::Log::Error("WarehouseMgr: the goods table has no row \"" + std::to_string(id) +
                           "\"; the goods are not stored");
        return false;
    }
    // Widened to 64 bits so that a large num cannot overflow and seem to fit. Filling up exactly
    // is allowed: with 90 of 100 cells used, 5 units of size 2 fit and 6 do not.
    if (static_cast<int64_t>(GetUseCapacity()) + static_cast<int64_t>(num) * row->size > GetMaxCapacity())
        return false;
    FindGoods(id, quality)->num += num;
    EventManager::Instance()->TriggerEvent("UpdateRes");
    return true;
}

bool WarehouseMgr::RemoveGoodsItem(int32_t id, int32_t quality, int32_t num) {
    if (num <= 0) return false;
    auto stack = FindGoods(id, quality);
    if (stack->num < num) return false;
    stack->num -= num;
    EventManager::Instance()->TriggerEvent("UpdateRes");
    return true;
}

bool WarehouseMgr::RemoveGoodsItem(int32_t id, int32_t num) {
    // The total is checked before any stack is touched, which makes the removal all or nothing.
    if (num <= 0 || GetGoodsTotalNum(id) < num) return false;
    int32_t left = num;
    for (const auto& stack : WarehouseData::Instance()->goodsinfo) {
        if (!stack || stack->resEnum != id) continue;
        // Taking 5 from stacks of 3 and 4 takes 3, then 2, and leaves 0 and 2. The emptied stack
        // stays in the list.
        int32_t take = std::min(stack->num, left);
        stack->num -= take;
        left -= take;
        if (left == 0) break;
    }
    EventManager::Instance()->TriggerEvent("UpdateRes");
    return true;
}

int32_t WarehouseMgr::GetGoodsTotalNum(int32_t resEnum) const {
    // Summed in 64 bits and capped on return, so many large stacks cannot wrap to a negative
    // total.
    int64_t total = 0;
    for (const auto& stack : WarehouseData::Instance()->goodsinfo)
        if (stack && stack->resEnum == resEnum) total += stack->num;
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

int32_t WarehouseMgr::GetGoodsPrice(const WarehouseGoodsInfo& info) {
    const float value = static_cast<float>(MakeManager::Instance()->CalculateGoodsCoin(info.resEnum));
    // Qualities outside 1..5 are priced as the nearest one.
    const size_t index = static_cast<size_t>(std::clamp(info.quality, 1, 5) - 1);
    // A coin value of 104 at quality 2 gives 1.2 * 104 = 124.8, returned as 124.
    return static_cast<int32_t>(qualityPriceRate[index] * value);
}

void WarehouseMgr::RecoveryGoods(const WarehouseGoodsInfo& info, int32_t num) {
    // The stack may be the live record: take what the payment needs first.
    const int32_t id = info.resEnum;
    // The removal decides whether anything is paid: a num of 0 or less, or more than the stack
    // holds, ends here without payment or event.
    if (!RemoveGoodsItem(id, info.quality, num)) return;
    std::vector<GoodsInfo> records;
    if (auto row = GetGoodsConfigById(id)) {
        for (const GoodsInfo& entry : row->recovery) {
            GoodsInfo paid;
            paid.type = entry.type;
            // An entry of 3 recycled for 4 units pays 12. The product is formed in 64 bits and
            // limited to the int32 range.
            paid.count = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(num) * entry.count, INT32_MIN, INT32_MAX));
            records.push_back(paid);
        }
    }
    UserCtrl* wallet = UserCtrl::Instance();
    wallet->GetRewards2D(records, std::nullopt, wallet->GetResTopLayerTargetArr(records));
    EventManager::Instance()->TriggerEvent("RecoverGoods");
}

}  // namespace game
