#include "game/economy/OrderManager.h"

#include "engine/core/ClassRegistry.h"
#include "game/config/ConfigManager.h"

namespace game {

ENGINE_REGISTER_CLASS(OrderManager);

void OrderManager::Init() {
    orderDatabase = ConfigManager::Instance().GetDatabase<OrderConfigDatabase>();
    SetConfigDataArr();
    offlineOrderDispatchTime = 1;
}

void OrderManager::SetConfigDataArr() {
    mainlineOrderDataArr.clear();
    randomOrderDataArr.clear();
    if (!orderDatabase) return;
    for (const auto& row : orderDatabase->GetAllDataList()) {
        if (row->orderMode == 0) mainlineOrderDataArr.push_back(row);
        else if (row->orderMode == 1) randomOrderDataArr.push_back(row);
    }
}

void OrderManager::ShowAllOrdersInScene() {
    // The customers that stand for saved orders come with the desk.
}

}  // namespace game
