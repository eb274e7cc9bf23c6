#pragma once
// The front desk's order dispatch: one capacity shared by the common, special
// and resource orders; each frame the special, then the resource, then the
// common dispatcher may add an order while a desk place is free. Common
// orders come from the order table: the main line in file order, one open at
// a time, then random rows drawn by weight among those of the technology
// level. The manager also completes and refuses orders, pays common orders
// in flying coins, and rebuilds the customers of the saved orders.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/config/ConfigDatabases.h"
#include "game/core/Callback.h"
#include "game/core/GoodsInfo.h"
#include "game/core/MonoSingleton.h"
#include "game/economy/BargainManager.h"
#include "game/economy/OrderModel.h"
#include "game/economy/PersonManager.h"
#include "game/economy/ResOrderManager.h"
#include "game/economy/SpecialOrderManager.h"

namespace engine {
class GameObject;
}

namespace game {

class OrderManager : public MonoSingleton<OrderManager> {
public:
    static constexpr const char* ShipIconPath = "UIImg/OrderGoods/Ship/dingdan_feichuan1";
    static constexpr const char* CoinBombPath = "Prefabs/Scene/effect/CoinBomb";

    std::shared_ptr<OrderConfigDatabase> orderDatabase;
    // Rows with orderMode 0 and 1, in file order.
    std::vector<std::shared_ptr<OrderConfigData>> mainlineOrderDataArr;
    std::vector<std::shared_ptr<OrderConfigData>> randomOrderDataArr;
    // Countdown to the next common-order check, in seconds.
    float offlineOrderDispatchTime = 0;
    std::unique_ptr<PersonManager> personManager;
    std::unique_ptr<SpecialOrderManager> specialOrderManager;
    std::unique_ptr<ResOrderManager> resOrderManager;
    // The hall buyers' bargain talks.
    std::unique_ptr<BargainManager> bargainManager;
    // While false the frame tick dispatches nothing; start-up sets it.
    bool IsStartAddOrder = false;
    engine::Ref<engine::GameObject> coinBombGo;

    // Once, at the end of the splash.
    void Init();
    void SetConfigDataArr();
    void Update() override;

    bool IsHasFreeDeskPos() const;
    bool AddMainlineOrder();
    bool AddOfflineRandomOrder();
    // The random row drawn by weight among the eligible ones; null for none.
    std::shared_ptr<OrderConfigData> GetRandomOrderConfigData() const;
    // The first candidate whose running weight total is above `draw`; -1 when
    // the weights add up to nothing.
    static int32_t PickByWeight(const std::vector<int32_t>& weights, int32_t draw);

    std::string GetOrderGoodsIconPath(const OrderInfo& order) const;
    int32_t CalculateOrderReward(const OrderConfigData& row) const;
    // By value: the caller's pointer may live in the list the order leaves.
    void CompleteOfflineOrder(std::shared_ptr<OrderInfo> order);
    void GetOrderReward(const std::shared_ptr<OrderInfo>& order);
    void RefuseOrder(std::shared_ptr<BaseOrderInfo> order);
    void RemoveOrderInfo(const BaseOrderInfo* order);
    void SubmitOrderNeedRes(const std::vector<GoodsInfo>& resArr);
    // Customers for every open saved order, standing at their spots.
    void ShowAllOrdersInScene();
    // Every customer out of the scene; the orders stay open.
    void ClearImmediately();
    bool IsShowOrderLayer() const;
    // The camera back from its close look at a customer, then the bubbles
    // and the callback. Without a close look to return from, at once.
    void CameraBackFromCustomer(const BaseOrderInfo* order, bool isShowBubble, Action callBack);
    void PlayCoinEffect(const glm::vec3& position);
    // A special or resource order's reward flying from its customer to the
    // top bar (goods to the warehouse), then the coin burst and "PickCoins".
    void PayRewards(const BaseOrderInfo& order, const std::vector<GoodsInfo>& rewards, bool isCanExceed);
    // Where the order's customer stands now; the desk spot without one.
    glm::vec3 CustomerPosition(const BaseOrderInfo& order) const;

private:
    void DispatchCommonOrder(float deltaTime);
    std::shared_ptr<OrderInfo> MakeOrder(const std::shared_ptr<OrderConfigData>& row);
};

}  // namespace game
