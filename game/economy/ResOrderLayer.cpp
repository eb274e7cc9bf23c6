/*
 * Shows one resource order and turns the player's button press into its outcome. OnShow keeps a
 * shared pointer to the order and fills the widgets that InitProperty looked up, and the button
 * handlers then act on that kept order. Completing charges the coins here, lets the resource-order
 * manager settle the order, and pays out the goods from the callback passed to the close call.
 * Refusing goes through OrderManager, while waiting makes the close call alone.
 */
#include "game/economy/ResOrderLayer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/OrderLayerCommon.h"
#include "game/economy/OrderManager.h"
#include "game/economy/PersonManager.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ResOrderLayer);

void ResOrderLayer::InitProperty() {
    engine::Transform* root = transform();
    headImg = OrderPart<engine::Image>(root, "OrderBg/Head");
    orderTitleText = OrderPart<engine::Text>(root, "OrderBg/ObjectBg/TitleText");
    orderObjectImg = OrderPart<engine::Image>(root, "OrderBg/ObjectBg/ObjectImg");
    coinText = OrderPart<engine::Text>(root, "OrderBg/ObjectBg/RewardNumText");
    refuseBt = OrderPart<engine::Button>(root, "RefuseBt");
    completeBt = OrderPart<engine::Button>(root, "CompleteBt");
    waitBt = OrderPart<engine::Button>(root, "WaitBt");
    BindOrderButton(this, refuseBt.get(), &ResOrderLayer::OnRefuseBtClick);
    BindOrderButton(this, completeBt.get(), &ResOrderLayer::OnCompleteBtClick);
    BindOrderButton(this, waitBt.get(), &ResOrderLayer::OnWaitBtClick);
}

void ResOrderLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    const auto* order = std::any_cast<std::shared_ptr<ResOrderInfo>>(&obj);
    // The pointer form of any_cast gives null for a payload of another type, so a wrong or empty
    // payload leaves the kept order and the texts untouched.
    if (!order || !*order) return;
    mOrderInfo = *order;
    UpdateLayer(*mOrderInfo);
    FadeOrderLayer(this, 1, 0.1f, nullptr);
}

void ResOrderLayer::UpdateLayer(const ResOrderInfo& order) {
    const auto kind = static_cast<ResEnum>(order.data.resEnum);
    if (engine::Image* img = headImg.get())
        img->SetSprite(PersonManager::GetCustomerHeadPath(static_cast<int32_t>(order.customerEnum)));
    if (engine::Text* t = orderTitleText.get()) t->SetText(UserCtrl::Instance()->GetResName(kind));
    if (auto num = OrderPart<engine::Text>(transform(), "OrderBg/ObjectBg/NumText"); num.get())
        num.get()->SetText("x" + std::to_string(order.data.resNum));
    if (engine::Image* img = orderObjectImg.get()) img->SetSprite(GetResSprite(kind));
    // The minus sign marks a price: a needCoin of 300 reads "-300".
    if (engine::Text* t = coinText.get()) t->SetText("-" + std::to_string(order.data.needCoin));
}

std::string ResOrderLayer::GetResSprite(ResEnum resEnum) {
    switch (resEnum) {
        case ResEnum::Steel: return "UIImg/Res/tu_gangtiedui";
        case ResEnum::Spar: return "UIImg/Res/tu_namijingdui";
        case ResEnum::Titanium: return "UIImg/Res/tu_taihejindui";
        default: return "";
    }
}

void ResOrderLayer::OnCompleteBtClick() {
    if (!mOrderInfo) return;
    // An exact balance is enough: 500 coins pay for an order of 500.
    if (UserData::Instance()->coin < mOrderInfo->data.needCoin) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("星际币不够"));
        return;
    }
    // The callback captures this copy, so the order stays alive until its reward is paid, even
    // after the manager's list has let go of it.
    auto order = mOrderInfo;
    UserCtrl::Instance()->UpdateRes(ResEnum::Coin, -order->data.needCoin, false);
    OrderManager::Instance()->resOrderManager->CompleteOrder(order);
    CloseOrderLayer(this, order.get(),
                    Action([order] { OrderManager::Instance()->resOrderManager->GetOrderReward(order); }));
}

void ResOrderLayer::OnRefuseBtClick() {
    if (!mOrderInfo) return;
    OrderManager::Instance()->RefuseOrder(mOrderInfo);
    CloseOrderLayer(this, mOrderInfo.get());
}

void ResOrderLayer::OnWaitBtClick() { CloseOrderLayer(this, mOrderInfo.get()); }

}  // namespace game
