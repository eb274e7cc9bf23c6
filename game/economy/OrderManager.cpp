/*
 * Carries desk orders from the config table to payout or refusal. A new common order goes into
 * OrderModel's list and gets a customer from PersonManager; completing or refusing one takes it
 * out of the list before the customer is sent off. Because the orders live in the model and the
 * customers in the scene, the scene can be cleared and rebuilt from the lists. Init has to run
 * before orders are dispatched, since it creates the managers that the tick relies on.
 */
#include "game/economy/OrderManager.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/Customer.h"
#include "game/economy/MakeManager.h"
#include "game/economy/OfflineOrderLayer.h"
#include "game/economy/SpecialOrderLayer.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(OrderManager);

void OrderManager::Init() {
    orderDatabase = ConfigManager::Instance().GetDatabase<OrderConfigDatabase>();
    // Reads orderDatabase, so the line above has to come first.
    SetConfigDataArr();
    offlineOrderDispatchTime = 1;
    personManager = std::make_unique<PersonManager>();
    personManager->Init();
    specialOrderManager = std::make_unique<SpecialOrderManager>();
    specialOrderManager->Init();
    resOrderManager = std::make_unique<ResOrderManager>();
    resOrderManager->Init();
    bargainManager = std::make_unique<BargainManager>();
    bargainManager->Init();
}

// Clearing first keeps a second call from doubling the rows. Rows of other modes are left out, and
// without a database both arrays stay empty, so no common order can be made.
void OrderManager::SetConfigDataArr() {
    mainlineOrderDataArr.clear();
    randomOrderDataArr.clear();
    if (!orderDatabase) return;
    for (const auto& row : orderDatabase->GetAllDataList()) {
        if (row->orderMode == 0) mainlineOrderDataArr.push_back(row);
        else if (row->orderMode == 1) randomOrderDataArr.push_back(row);
    }
}

// ---- dispatch ----

void OrderManager::Update() {
    // Only personManager is tested; Init creates the special and resource managers in the same
    // call, so they are used below without a check.
    if (!IsStartAddOrder || !personManager) return;
    const float dt = engine::Time::deltaTime();
    specialOrderManager->Update(dt);
    resOrderManager->Update(dt);
    DispatchCommonOrder(dt);
}

void OrderManager::DispatchCommonOrder(float deltaTime) {
    // The countdown goes on below zero while the desk is full. If it started at 1 and no place
    // came free for 6 seconds, it stands near -5 and the next free place is filled on that very
    // tick.
    offlineOrderDispatchTime -= deltaTime;
    if (offlineOrderDispatchTime > 0 || !IsHasFreeDeskPos()) return;
    if (AddMainlineOrder()) {
        offlineOrderDispatchTime = 1;
        return;
    }
    AddOfflineRandomOrder();
    // Restarted even when no random row was eligible, so a failed draw waits a full interval
    // instead of being tried again every frame.
    offlineOrderDispatchTime = UserData::Instance()->orderDispatchTime;
}

bool OrderManager::IsHasFreeDeskPos() const {
    const int32_t open = OrderModel::Instance()->TotalOrderNum();
    // The player's own limit comes before the number of spots: with deskMaxCustomerNum 3 and 3
    // open orders the answer is no, however many spots are empty.
    if (open >= UserData::Instance()->deskMaxCustomerNum) return false;
    // Eight spots: a ninth order, or one while a leaving customer still
    // holds the last free spot, would put two customers on one spot.
    if (!personManager) return true;
    return open < personManager->totalDeskPosNum &&
           static_cast<int32_t>(personManager->usedDeskPosIdxList.size()) < personManager->totalDeskPosNum;
}

// Needs personManager and a free spot; DispatchCommonOrder asks IsHasFreeDeskPos before it gets
// here. The config row is copied into the order, so changing the order leaves the table alone. A
// customer value of -1 in the row means a random one.
std::shared_ptr<OrderInfo> OrderManager::MakeOrder(const std::shared_ptr<OrderConfigData>& row) {
    auto order = std::make_shared<OrderInfo>();
    order->configData = *row;
    order->customerEnum = static_cast<OrderCustomerEnum>(row->customer == -1 ? PersonManager::GetRandomCustomerEnum()
                                                                              : row->customer);
    order->deskPosIdx = personManager->GetEmptyDeskPosIdx();
    order->orderEnum = OrderEnum::CommonOrder;
    OrderModel::Instance()->offlineOrderList.push_back(order);
    personManager->CreatCustomer(order, true);
    return order;
}

// The index moves on only in CompleteOfflineOrder, so a main-line order that left the list in
// another way is handed out again. Past the last row, such as index 5 of 5 rows, this returns
// false and the dispatcher turns to random orders.
bool OrderManager::AddMainlineOrder() {
    OrderModel* model = OrderModel::Instance();
    const bool mainlineOpen = std::any_of(model->offlineOrderList.begin(), model->offlineOrderList.end(),
                                          [](const auto& o) { return o && o->configData.orderMode == 0; });
    if (mainlineOpen || model->mainlineOrderIdx < 0 ||
        model->mainlineOrderIdx >= static_cast<int32_t>(mainlineOrderDataArr.size()))
        return false;
    MakeOrder(mainlineOrderDataArr[static_cast<size_t>(model->mainlineOrderIdx)]);
    return true;
}

bool OrderManager::AddOfflineRandomOrder() {
    auto row = GetRandomOrderConfigData();
    if (!row) return false;
    MakeOrder(row);
    return true;
}

// With weights {2, 0, 3}, draws 0 and 1 give index 0 and draws 2 to 4 give index 2; the zero
// weight never lifts the running total, so it cannot be picked. Negative weights count as zero,
// and a draw at or above the sum gives -1.
int32_t OrderManager::PickByWeight(const std::vector<int32_t>& weights, int32_t draw) {
    int32_t running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += std::max(weights[i], 0);
        if (running > draw) return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<OrderConfigData> OrderManager::GetRandomOrderConfigData() const {
    const int32_t level = UserData::Instance()->technologyLevel;
    std::vector<std::shared_ptr<OrderConfigData>> candidates;
    std::vector<int32_t> weights;
    int32_t total = 0;
    for (const auto& row : randomOrderDataArr) {
        // The first and last entries are an inclusive range: {2, 5} admits levels 2 to 5 and shuts
        // out 6. A row with no levels is never eligible.
        if (row->scienceLevel.empty() || row->scienceLevel.front() > level || level > row->scienceLevel.back()) continue;
        candidates.push_back(row);
        weights.push_back(row->weight);
        // Clamped the same way as in PickByWeight, so both sums agree and any draw from 0 up to
        // but not including total finds a row.
        total += std::max(row->weight, 0);
    }
    if (total <= 0) return nullptr;
    const int32_t pick = PickByWeight(weights, engine::Random::Range(0, total));
    return pick < 0 ? nullptr : candidates[static_cast<size_t>(pick)];
}

// ---- completion ----

std::string OrderManager::GetOrderGoodsIconPath(const OrderInfo& order) const {
    switch (static_cast<OrderObjectEnum>(order.configData.orderObject)) {
        case OrderObjectEnum::Prop:
            return UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(order.configData.resEnum));
        case OrderObjectEnum::Ship: return ShipIconPath;
    }
    return "";
}

// Only the first wanted entry counts: a goods price of 20 and a count of 3 give 60 coins, and an
// empty list gives 0. The price is looked up at each call, not stored when the order is made.
int32_t OrderManager::CalculateOrderReward(const OrderConfigData& row) const {
    const int32_t count = row.orderRes.empty() ? 0 : row.orderRes.front().count;
    return MakeManager::Instance()->CalculateGoodsCoin(row.resEnum) * count;
}

// Takes the wanted goods but pays no coins; GetOrderReward is a separate call.
void OrderManager::CompleteOfflineOrder(std::shared_ptr<OrderInfo> order) {
    if (!order) return;
    order->isComplete = true;
    RemoveOrderInfo(order.get());
    // Together with the removal above, this lets AddMainlineOrder hand out the next row.
    if (order->configData.orderMode == 0) ++OrderModel::Instance()->mainlineOrderIdx;
    SubmitOrderNeedRes(order->configData.orderRes);
    if (personManager) personManager->CustomerLeave(order.get(), true);
    EventManager::Instance()->TriggerEvent("EventMainCompleteOrderTaskCount",
                                           static_cast<OrderObjectEnum>(order->configData.orderObject));
}

void OrderManager::GetOrderReward(const std::shared_ptr<OrderInfo>& order) {
    if (!order) return;
    const int32_t reward = CalculateOrderReward(order->configData);
    const glm::vec3 origin = CustomerPosition(*order);
    UserCtrl::Instance()->GainRes(ResEnum::Coin, reward, origin, true, 10);
    PlayCoinEffect(origin);
}

// Takes any of the three order kinds. mainlineOrderIdx is left as it is, and no goods are taken.
void OrderManager::RefuseOrder(std::shared_ptr<BaseOrderInfo> order) {
    if (!order) return;
    order->isRefuse = true;
    RemoveOrderInfo(order.get());
    if (personManager) personManager->CustomerLeave(order.get(), false);
}

namespace {

template <class T>
bool EraseOrder(std::vector<std::shared_ptr<T>>& list, const BaseOrderInfo* order) {
    // Compared by address, so two orders made from the same row are not mixed up.
    auto it = std::find_if(list.begin(), list.end(), [order](const auto& o) { return o.get() == order; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// The order's real type decides which list is searched. One that is no longer there changes
// nothing.
void OrderManager::RemoveOrderInfo(const BaseOrderInfo* order) {
    if (!order) return;
    OrderModel* model = OrderModel::Instance();
    if (dynamic_cast<const OrderInfo*>(order)) EraseOrder(model->offlineOrderList, order);
    else if (dynamic_cast<const SpecialOrderInfo*>(order)) EraseOrder(model->specialOrderInfoList, order);
    else if (dynamic_cast<const ResOrderInfo*>(order)) EraseOrder(model->resOrderInfoList, order);
}

void OrderManager::SubmitOrderNeedRes(const std::vector<GoodsInfo>& resArr) {
    if (resArr.empty()) return;
    UserCtrl::Instance()->UpdateResGroup(resArr, true);
}

// ---- the scene ----

namespace {

template <class T>
void RebuildCustomers(std::vector<std::shared_ptr<T>>& list, PersonManager& persons) {
    // Runs from the back so that an erase shifts only entries already handled: removing index 2 of
    // 4 moves just the old index 3. Null, completed and refused entries are dropped here instead
    // of getting a customer.
    for (size_t i = list.size(); i-- > 0;) {
        auto order = list[i];
        if (!order || order->isComplete || order->isRefuse) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        persons.CreatCustomer(order, false);
    }
}

}  // namespace

void OrderManager::ShowAllOrdersInScene() {
    if (!personManager) return;
    OrderModel* model = OrderModel::Instance();
    RebuildCustomers(model->offlineOrderList, *personManager);
    RebuildCustomers(model->specialOrderInfoList, *personManager);
    RebuildCustomers(model->resOrderInfoList, *personManager);
}

void OrderManager::ClearImmediately() {
    if (personManager) personManager->ClearImmediately();
}

bool OrderManager::IsShowOrderLayer() const {
    UIManager* ui = UIManager::Instance();
    return ui->IsShowLayer<OfflineOrderLayer>() || ui->IsShowLayer<SpecialOrderLayer>();
}

void OrderManager::CameraBackFromCustomer(const BaseOrderInfo* order, bool isShowBubble, Action callBack) {
    // May run later, once the camera is back. The raw order pointer is used only when isShowBubble
    // is false, to find the one customer whose bubble is hidden again after all were shown.
    // Without a personManager the callback is dropped as well.
    auto whenBack = [this, order, isShowBubble, callBack] {
        if (!personManager) return;
        personManager->ShowAllCustomerBubble();
        if (!isShowBubble)
            if (BaseCustomer* customer = personManager->GetCustomer(order)) customer->HideBubble();
        if (callBack) callBack();
    };
    CameraManager* cam = CameraManager::HasInstance() ? CameraManager::Instance() : nullptr;
    if (cam && cam->isCameraCloseLook) {
        cam->BackFromCloseLook(Action(this, whenBack), true);
        return;
    }
    // Nothing to return from: what was paid for must not wait on it.
    if (cam) cam->isBanCamera = false;
    UIManager::Instance()->ShowLayer<MainLayer>();
    whenBack();
}

// The effect object is created on first use and then moved and replayed, so bursts share one
// instance. If the prefab cannot be loaded, the call does nothing.
void OrderManager::PlayCoinEffect(const glm::vec3& position) {
    UIManager* ui = UIManager::Instance();
    if (!coinBombGo.get()) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(CoinBombPath);
        if (!prefab || !prefab->prefab) return;
        coinBombGo = engine::Instantiate(*prefab->prefab, ui->transform());
    }
    engine::GameObject* go = coinBombGo.get();
    if (!go) return;
    // The object sits under the UI root, so the point 2 units above the given world position is
    // converted to UI coordinates first.
    go->transform()->SetLocalPosition(ui->WorldPosToUIPos(position + glm::vec3(0, 2, 0)));
    if (auto* particles = go->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void OrderManager::PayRewards(const BaseOrderInfo& order, const std::vector<GoodsInfo>& rewards, bool isCanExceed) {
    const glm::vec3 origin = CustomerPosition(order);
    // Each reward entry gets its own copy of the same start point, which keeps the two lists
    // equally long.
    UserCtrl::Instance()->GetRewards3D(rewards, std::vector<glm::vec3>(rewards.size(), origin), {}, isCanExceed);
    PlayCoinEffect(origin);
    SoundManager::Instance()->Play("PickCoins");
}

// Read afresh on each call, so the payout methods take it once and use that one point for both the
// flying rewards and the burst.
glm::vec3 OrderManager::CustomerPosition(const BaseOrderInfo& order) const {
    if (personManager)
        if (BaseCustomer* customer = personManager->GetCustomer(&order)) return customer->transform()->position();
    return PersonManager::GetStandPos(order.deskPosIdx);
}

}  // namespace game
