/*
 * Creates resource orders on a countdown and settles them. The countdown runs only while the
 * technology level allows it and no resource order is open. When it expires, AddOrder takes the
 * first kind that passes the tests, sizes the order from its config row and its building's output,
 * and puts it in the shared OrderModel list along with a customer. That filled list then holds the
 * countdown until the order is removed. Init has to run first, since without the config table no
 * kind qualifies.
 */
#include "game/economy/ResOrderManager.h"

#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/config/ConfigManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/OrderManager.h"
#include "game/economy/OrderModel.h"

namespace game {

void ResOrderManager::Init() {
    dispatchTime = 1;
    database = ConfigManager::Instance().GetDatabase<ResOrderConfigDatabase>();
}

void ResOrderManager::Update(float deltaTime) {
    if (IsCanAddOrder()) CheckAddOrder(deltaTime);
}

bool ResOrderManager::IsCanAddOrder() const {
    return UserData::Instance()->technologyLevel > 4 && OrderModel::Instance()->resOrderInfoList.empty();
}

void ResOrderManager::CheckAddOrder(float deltaTime) {
    dispatchTime -= deltaTime;
    // With no free desk the countdown keeps falling below zero, so the first update that finds a
    // desk tries an order at once.
    if (dispatchTime > 0 || !OrderManager::Instance()->IsHasFreeDeskPos()) return;
    // AddOrder sets totalTime, so it must run before the value is read; a failed attempt is
    // repeated after one second.
    dispatchTime = AddOrder() ? static_cast<float>(totalTime) : 1;
}

bool ResOrderManager::AddOrder() {
    // The order of the list is a priority: after a spar order, steel is tried again before
    // titanium.
    for (ResEnum kind : {ResEnum::Steel, ResEnum::Spar, ResEnum::Titanium}) {
        if (!IsCanCreatOrderInfo(kind)) continue;
        auto order = CreatOrderInfo(kind);
        if (!order) return false;
        OrderModel* model = OrderModel::Instance();
        model->resOrderInfoList.push_back(order);
        model->AddFreshResOrderCount(kind);
        OrderManager::Instance()->personManager->CreatCustomer(order, true);
        lastResEnum = kind;
        auto row = GetConfigData(kind);
        totalTime = row ? row->freshTime : 0;
        return true;
    }
    return false;
}

bool ResOrderManager::IsCanCreatOrderInfo(ResEnum resEnum) const {
    auto row = GetConfigData(resEnum);
    if (!row || resEnum == lastResEnum) return false;
    if (OrderModel::Instance()->GetFreshResOrderCount(resEnum) >= row->dayCount) return false;
    BaseArchitecture* build = GetBuild(resEnum);
    if (!build || !build->architectureInfo || build->architectureInfo->level < 1) return false;
    const double capacity = UserData::Instance()->GetAccommodate(resEnum);
    // An order needs low stock: with a minRate of 0.5 and a capacity of 1000, a stock of 500 or
    // less qualifies.
    return static_cast<double>(row->minRate) * capacity >= UserCtrl::Instance()->GetResNum(resEnum);
}

std::shared_ptr<ResOrderData> ResOrderManager::CreatOrderData(ResEnum resEnum) const {
    auto row = GetConfigData(resEnum);
    if (!row || !GetBuild(resEnum)) return nullptr;
    auto data = std::make_shared<ResOrderData>();
    data->resEnum = static_cast<int32_t>(resEnum);
    // The batch is worth rewardMinute minutes of output: 12 a minute over 30 minutes gives 360
    // units, and an exchangeRate of 0.5 prices them at 180 coins, with any fraction cut off.
    data->resNum = GetProduction(resEnum) * row->rewardMinute;
    data->needCoin = static_cast<int32_t>(static_cast<double>(data->resNum) * static_cast<double>(row->exchangeRate));
    return data;
}

std::shared_ptr<ResOrderInfo> ResOrderManager::CreatOrderInfo(ResEnum resEnum) const {
    auto data = CreatOrderData(resEnum);
    if (!data) return nullptr;
    auto order = std::make_shared<ResOrderInfo>();
    order->data = *data;
    order->customerEnum = static_cast<OrderCustomerEnum>(PersonManager::GetRandomCustomerEnum());
    order->deskPosIdx = OrderManager::Instance()->personManager->GetEmptyDeskPosIdx();
    order->orderEnum = OrderEnum::ResOrder;
    return order;
}

std::shared_ptr<ResOrderConfigData> ResOrderManager::GetConfigData(ResEnum resEnum) const {
    if (!database) return nullptr;
    for (const auto& row : database->GetAllDataList())
        if (row->resEnum == static_cast<int32_t>(resEnum)) return row;
    return nullptr;
}

// Ties each kind to one particular building. Any other kind has none, which makes both the
// eligibility test and CreatOrderData fail.
BaseArchitecture* ResOrderManager::GetBuild(ResEnum resEnum) {
    ArchitectureManager* architectures = ArchitectureManager::Instance();
    switch (resEnum) {
        case ResEnum::Steel: return architectures->GetArchitectureData(ArchitectureType::RolledSteelProduct, 8);
        case ResEnum::Spar: return architectures->GetArchitectureData(ArchitectureType::MetalProduct, 3);
        case ResEnum::Titanium: return architectures->GetArchitectureData(ArchitectureType::TitaniumAlloyProduct, 4);
        default: return nullptr;
    }
}

int32_t ResOrderManager::GetProduction(ResEnum resEnum) {
    // A dynamic_cast of null gives null, so a missing building and one that produces nothing of
    // this type both end up as 0.
    auto* producer = dynamic_cast<BaseProductArchitecture*>(GetBuild(resEnum));
    return producer ? static_cast<int32_t>(producer->curProduction) : 0;
}

void ResOrderManager::CompleteOrder(std::shared_ptr<ResOrderInfo> order) {
    if (!order) return;
    order->isComplete = true;
    OrderManager* manager = OrderManager::Instance();
    // The by-value pointer keeps the order alive for CustomerLeave, even if the list gives up its
    // own reference here.
    manager->RemoveOrderInfo(order.get());
    manager->personManager->CustomerLeave(order.get(), true);
}

void ResOrderManager::GetOrderReward(const std::shared_ptr<ResOrderInfo>& order) {
    if (!order) return;
    GoodsInfo entry;
    // Type and amount were fixed when the order was created, so a later change in production does
    // not alter the payout.
    entry.type = order->data.resEnum;
    entry.count = order->data.resNum;
    OrderManager::Instance()->PayRewards(*order, {entry}, true);
}

}  // namespace game
