/*
 * Keeps the open orders in three lists, one per order kind, with day counters for three resources.
 * Apart from the total and the counters, the methods work on the common orders alone.
 * SortOrderList rebuilds that list, while the isShowedLayer flags let a caller collect the orders
 * not yet shown and later start over.
 */
#include "game/economy/OrderModel.h"

#include "game/core/AutoSave.h"
#include "game/core/UserCtrl.h"
#include "game/economy/PersonManager.h"

namespace game {

AUTOSAVE_RECORD(OrderModel);

engine::Domain CustomerDomain() {
    // The upper bound is the last figure's index, so 18 figures give 17, and it follows the figure
    // table when that grows.
    return engine::Members(OrderCustomerEnum::PurpleBall, PersonManager::CustomerCount() - 1, "a customer");
}

int32_t OrderModel::TotalOrderNum() const {
    return static_cast<int32_t>(offlineOrderList.size() + specialOrderInfoList.size() + resOrderInfoList.size());
}

// Matches by pointer, not by content. An index taken before SortOrderList may name another order
// after it.
int32_t OrderModel::GetOrderIndex(const std::shared_ptr<OrderInfo>& info) const {
    for (size_t i = 0; i < offlineOrderList.size(); ++i)
        if (offlineOrderList[i] == info) return static_cast<int32_t>(i);
    return -1;
}

void OrderModel::SortOrderList() {
    std::vector<std::shared_ptr<OrderInfo>> held, unlocked, locked;
    UserCtrl* wallet = UserCtrl::Instance();
    for (const auto& order : offlineOrderList) {
        if (!order || order->isComplete || order->isRefuse) continue;
        const auto& wanted = order->configData.orderRes;
        std::vector<ResEnum> ids;
        for (const auto& g : wanted) ids.push_back(static_cast<ResEnum>(g.type));
        // The first test that passes decides the group: A locked, B held and C unlocked come out
        // as B, C, A.
        if (wallet->IsResAllEnough(wanted, false, false)) held.push_back(order);
        else if (wallet->IsAllResUnlock(ids)) unlocked.push_back(order);
        else locked.push_back(order);
    }
    held.insert(held.end(), unlocked.begin(), unlocked.end());
    held.insert(held.end(), locked.begin(), locked.end());
    offlineOrderList = std::move(held);
}

// Reads isShowedLayer without setting it, so repeated calls return the same orders until the flag
// changes.
std::vector<std::shared_ptr<OrderInfo>> OrderModel::GetNotShowOrderArr() const {
    std::vector<std::shared_ptr<OrderInfo>> out;
    for (const auto& order : offlineOrderList)
        if (order && !order->isComplete && !order->isRefuse && order->isArriveDesk && !order->isShowedLayer)
            out.push_back(order);
    return out;
}

void OrderModel::ResetAllOrderShow() {
    for (const auto& order : offlineOrderList)
        if (order) order->isShowedLayer = false;
}

void OrderModel::OnNewDay() {
    steelResOrderCount = 0;
    sparResOrderCount = 0;
    titaniumResOrderCount = 0;
}

int32_t OrderModel::GetFreshResOrderCount(ResEnum resEnum) const {
    switch (resEnum) {
        case ResEnum::Steel: return steelResOrderCount;
        case ResEnum::Spar: return sparResOrderCount;
        case ResEnum::Titanium: return titaniumResOrderCount;
        default: return 0;
    }
}

void OrderModel::AddFreshResOrderCount(ResEnum resEnum) {
    switch (resEnum) {
        case ResEnum::Steel: ++steelResOrderCount; break;
        case ResEnum::Spar: ++sparResOrderCount; break;
        case ResEnum::Titanium: ++titaniumResOrderCount; break;
        default: break;
    }
}

}  // namespace game
