/*
 * Creates special orders on a countdown and settles them. Update counts down only while the level
 * allows it and the shared OrderModel list holds no special order; AddOrder then draws a config
 * row, copies it into a new order and sends in a customer. Settling has two steps that the caller
 * must keep in sequence: CompleteOrder takes the cost and says whether the reward is earned, and
 * GetOrderReward pays it.
 */
#include "game/economy/SpecialOrderManager.h"

#include "engine/core/Random.h"
#include "game/config/ConfigManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/OrderManager.h"
#include "game/economy/OrderModel.h"

namespace game {

void SpecialOrderManager::Init() {
    dispatchTime = 1;
    database = ConfigManager::Instance().GetDatabase<SpecialOrderConfigDatabase>();
}

void SpecialOrderManager::Update(float deltaTime) {
    // The countdown stands still while an order is open, so the 300 seconds set at its creation
    // begin to run only after its removal.
    if (IsCanAddOrder()) CheckAddOrder(deltaTime);
}

bool SpecialOrderManager::IsCanAddOrder() const {
    return UserData::Instance()->technologyLevel > 2 && OrderModel::Instance()->specialOrderInfoList.empty();
}

void SpecialOrderManager::CheckAddOrder(float deltaTime) {
    dispatchTime -= deltaTime;
    if (dispatchTime > 0 || !OrderManager::Instance()->IsHasFreeDeskPos()) return;
    // A failed attempt, such as one with no row for the current level, is repeated after one
    // second.
    dispatchTime = AddOrder() ? TotalTime : 1;
}

bool SpecialOrderManager::AddOrder() {
    auto order = CreatOrderInfo();
    if (!order) return false;
    OrderModel::Instance()->specialOrderInfoList.push_back(order);
    OrderManager::Instance()->personManager->CreatCustomer(order, true);
    return true;
}

std::shared_ptr<SpecialOrderConfigData> SpecialOrderManager::GetConfigData() const {
    if (!database) return nullptr;
    const int32_t level = UserData::Instance()->technologyLevel;
    std::vector<std::shared_ptr<SpecialOrderConfigData>> rows;
    for (const auto& row : database->GetAllDataList())
        if (row->tecenology <= level) rows.push_back(row);
    if (rows.empty()) return nullptr;
    // Range has to exclude its upper bound here: with three rows the valid indexes are 0 to 2.
    return rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(rows.size())))];
}

std::shared_ptr<SpecialOrderInfo> SpecialOrderManager::CreatOrderInfo() const {
    auto row = GetConfigData();
    if (!row) return nullptr;
    auto order = std::make_shared<SpecialOrderInfo>();
    // A copy, so the order carries its own texts, cost and reward.
    order->configData = *row;
    order->customerEnum = static_cast<OrderCustomerEnum>(row->customer);
    order->deskPosIdx = OrderManager::Instance()->personManager->GetEmptyDeskPosIdx();
    order->orderEnum = OrderEnum::SpecialOrder;
    return order;
}

bool SpecialOrderManager::CompleteOrder(std::shared_ptr<SpecialOrderInfo> order, bool isNeedSubmitCost) {
    if (!order) return false;
    OrderManager* manager = OrderManager::Instance();
    const auto& cost = order->configData.cost;
    // Stays true when the cost is waived or the row has none; only a failed payment clears it, and
    // the order is closed even then.
    bool earned = true;
    if (isNeedSubmitCost && !cost.empty()) earned = UserCtrl::Instance()->UpdateResGroup(cost, true);
    order->isComplete = true;
    manager->RemoveOrderInfo(order.get());
    manager->personManager->CustomerLeave(order.get(), true);
    return earned;
}

void SpecialOrderManager::GetOrderReward(const std::shared_ptr<SpecialOrderInfo>& order, bool isDoubleReward) {
    if (!order || order->configData.reward.empty()) return;
    std::vector<GoodsInfo> rewards;
    for (const auto& entry : order->configData.reward) {
        GoodsInfo copy = entry.Clone();
        // Doubling touches only the copy: an entry of 50 pays 100, while the order's own reward
        // still says 50.
        if (isDoubleReward) copy.count *= 2;
        rewards.push_back(copy);
    }
    OrderManager::Instance()->PayRewards(*order, rewards, false);
}

}  // namespace game
