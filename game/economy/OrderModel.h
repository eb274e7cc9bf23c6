#pragma once
// The saved open orders of the front desk and the day's resource-order counts.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/config/ConfigEnums.h"
#include "game/config/GoodsRows.h"
#include "game/core/BaseData.h"
#include "game/core/ResEnum.h"
#include "game/core/SharedFields.h"

namespace game {

enum class OrderEnum : int32_t { CommonOrder = 0, SpecialOrder = 1, ResOrder = 2 };

// The customers that come (PersonManager's).
engine::Domain CustomerDomain();

struct BaseOrderInfo {
    virtual ~BaseOrderInfo() = default;

    OrderEnum orderEnum = OrderEnum::CommonOrder;
    OrderCustomerEnum customerEnum = OrderCustomerEnum::PurpleBall;
    // The desk position (0 to 7), fixed at creation.
    int32_t deskPosIdx = 0;
    bool isArriveDesk = false;
    bool isComplete = false;
    bool isRefuse = false;

    // `kind`: the order kind of the list holding the order.
    void VisitBase(engine::Visitor& v, OrderEnum kind) {
        v("orderEnum", orderEnum, engine::Members(kind, kind, "this list's order kind").ResetTo(kind));
        // An order whose customer cannot come would hold its desk place for good.
        v("customerEnum", customerEnum, [] { return CustomerDomain(); });
        v("deskPosIdx", deskPosIdx, engine::Range(0, 7));
        v("isArriveDesk", isArriveDesk);
        v("isComplete", isComplete);
        v("isRefuse", isRefuse);
    }
};

// A common order; keeps the whole row it was made from.
struct OrderInfo : BaseOrderInfo {
    OrderConfigData configData;
    bool isShowedLayer = false;

    void VisitFields(engine::Visitor& v) {
        VisitBase(v, OrderEnum::CommonOrder);
        v("configData", configData);
        v("isShowedLayer", isShowedLayer);
    }
};

struct SpecialOrderInfo : BaseOrderInfo {
    SpecialOrderConfigData configData;

    void VisitFields(engine::Visitor& v) {
        VisitBase(v, OrderEnum::SpecialOrder);
        v("configData", configData);
    }
};

struct ResOrderData {
    // Steel, spar or titanium.
    int32_t resEnum = 0;
    int32_t resNum = 0;
    int32_t needCoin = 0;

    void VisitFields(engine::Visitor& v) {
        v("resEnum", resEnum, engine::Members(ResEnum::Steel, ResEnum::Titanium, "a resource of resource orders"));
        v("resNum", resNum, engine::Count());
        v("needCoin", needCoin, engine::Count());
    }
};

struct ResOrderInfo : BaseOrderInfo {
    ResOrderData data;

    void VisitFields(engine::Visitor& v) {
        VisitBase(v, OrderEnum::ResOrder);
        v("data", data);
    }
};

class OrderModel : public BaseData<OrderModel> {
public:
    std::vector<std::shared_ptr<OrderInfo>> offlineOrderList;
    std::vector<std::shared_ptr<SpecialOrderInfo>> specialOrderInfoList;
    std::vector<std::shared_ptr<ResOrderInfo>> resOrderInfoList;
    int32_t mainlineOrderIdx = 0;
    int32_t steelResOrderCount = 0;
    int32_t sparResOrderCount = 0;
    int32_t titaniumResOrderCount = 0;

    int32_t TotalOrderNum() const;
    int32_t GetOrderIndex(const std::shared_ptr<OrderInfo>& info) const;
    // Groups the common orders: all held now, then all unlocked, then the
    // rest, each in list order; complete or refused ones are dropped.
    void SortOrderList();
    void ResetAllOrderShow();
    // Open common orders at the desk not yet shown since the dialog opened.
    std::vector<std::shared_ptr<OrderInfo>> GetNotShowOrderArr() const;
    // The day's resource-order counts go back to 0.
    void OnNewDay();
    int32_t GetFreshResOrderCount(ResEnum resEnum) const;
    void AddFreshResOrderCount(ResEnum resEnum);

    void VisitFields(engine::Visitor& v) {
        v("offlineOrderList", offlineOrderList);
        v("specialOrderInfoList", specialOrderInfoList);
        v("resOrderInfoList", resOrderInfoList);
        v("mainlineOrderIdx", mainlineOrderIdx, engine::Count());
        v("steelResOrderCount", steelResOrderCount, engine::Count());
        v("sparResOrderCount", sparResOrderCount, engine::Count());
        v("titaniumResOrderCount", titaniumResOrderCount, engine::Count());
    }
};

}  // namespace game
