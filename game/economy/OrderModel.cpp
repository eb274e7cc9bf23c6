#include "game/economy/OrderModel.h"

#include "game/core/AutoSave.h"

namespace game {

AUTOSAVE_RECORD(OrderModel);

int32_t OrderModel::TotalOrderNum() const {
    return static_cast<int32_t>(offlineOrderList.size() + specialOrderInfoList.size() + resOrderInfoList.size());
}

int32_t OrderModel::GetOrderIndex(const std::shared_ptr<OrderInfo>& info) const {
    for (size_t i = 0; i < offlineOrderList.size(); ++i)
        if (offlineOrderList[i] == info) return static_cast<int32_t>(i);
    return -1;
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
