/*
 * Fills the purchase dialog for one hall buyer and turns the player's choice into a sale, a
 * refusal or a postponement. OnShow takes the shared order record and derives the goods id, which
 * keys the config row, the buyer lookup and the sale. Init then sets the widgets and the starting
 * price. OnTalk hands the same record to ShopErTalkLayer, which calls UpdateRewardCoinText on
 * closing, so a later sale uses the raised price. Selling, refusing and waiting all go through
 * OnClose, which releases the buyer and restores the view.
 */
#include "game/exhibition/ShopErOrderLayer.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/GoodsRows.h"
#include "game/core/EventManager.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/economy/PersonManager.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/ExhibitionRecords.h"
#include "game/exhibition/ShopErOrderInfo.h"
#include "game/exhibition/ShopErTalkLayer.h"
#include "game/ui/CameraManager.h"
#include "game/ui/Extension.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(AutoShopErOrderLayer);
ENGINE_REGISTER_CLASS(ShopErOrderLayer);

using goods_dlg::Part;

void AutoShopErOrderLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    imgShopEr = Part<engine::Image>(root, "box/imgShopEr");
    WaitBt = Part<engine::Button>(root, "box/WaitBt");
    TalkBt = Part<engine::Button>(root, "box/TalkBt");
    CompleteBt = Part<engine::Button>(root, "box/CompleteBt");
    RefuseBt = Part<engine::Button>(root, "box/RefuseBt");
    TitleText = Part<engine::Text>(root, "box/TitleText");
    QualityBg = Part<engine::Image>(root, "box/QualityBg");
    labQuality = Part<engine::Text>(root, "box/labQuality");
    ObjectImg = Part<engine::Image>(root, "box/ObjectImg");
    CoinImg = Part<engine::Image>(root, "box/CoinImg");
    RewardNumText = Part<engine::Text>(root, "box/RewardNumText");
    labShopEr = Part<engine::Text>(root, "box/labShopEr");
    ObjectImg1 = Part<engine::Image>(root, "box/ObjectImg1");
}

void ShopErOrderLayer::InitProperty() {
    // The base call must come first: it binds the four buttons that get their handlers below.
    AutoShopErOrderLayer::InitProperty();
    iconBg = Part<engine::Image>(transform(), "box/iconBg");
    auto on = [this](engine::Button* button, void (ShopErOrderLayer::*handler)()) {
        Extension::CsButtonAddListener(button, std::function<void()>([this, handler] { (this->*handler)(); }));
    };
    on(RefuseBt.get(), &ShopErOrderLayer::OnRefuse);
    on(CompleteBt.get(), &ShopErOrderLayer::OnComplete);
    on(TalkBt.get(), &ShopErOrderLayer::OnTalk);
    on(WaitBt.get(), &ShopErOrderLayer::OnWait);
}

void ShopErOrderLayer::OnShow(const std::any& obj) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
    // argument leaves no order and goods id 0.
    const auto* info = std::any_cast<std::shared_ptr<ShopErOrderInfo>>(&obj);
    orderInfo = info ? *info : nullptr;
    // Must be set before Init, which looks up the goods row and the booth quality by this id.
    goodsId = orderInfo && orderInfo->cfg ? orderInfo->cfg->id : 0;
    BaseLayer::OnShow(obj);
    Init();
}

int32_t ShopErOrderLayer::ShownQuality() const {
    // The piece the buyer came for is the one on its booth.
    ExhibitionMgr* hall = ExhibitionMgr::Instance();
    // The hall's buyers are keyed by the goods id they came for, so the id alone leads to the
    // buyer and from there to its booth index.
    auto buyer = hall->shopDic.find(goodsId);
    const auto& list = ExhibitionData::Instance()->boothList;
    if (buyer == hall->shopDic.end() || !buyer->second || !list) return 1;
    const int32_t booth = buyer->second->toArea;
    if (booth < 0 || booth >= static_cast<int32_t>(list->size())) return 1;
    const BoothData& e = (*list)[booth];
    // The booth has to hold the wanted goods still. A booth with the same id and quality 3 gives
    // 3; one that now holds another id, or has quality 0, gives 1.
    return e.id == goodsId && e.quality > 0 ? e.quality : 1;
}

void ShopErOrderLayer::Init() {
    cfg = WarehouseMgr::Instance()->GetGoodsConfigById(goodsId);
    if (!cfg || !orderInfo) return;
    if (engine::Text* t = TitleText.get()) t->SetText(cfg->name);
    if (engine::Image* i = ObjectImg.get()) i->SetSprite(cfg->icon);
    const auto kind = static_cast<int32_t>(orderInfo->customerEnum);
    if (engine::Image* i = ObjectImg1.get()) i->SetSprite(PersonManager::GetCustomerHeadPath(kind));
    const std::string q = std::to_string(ShownQuality());
    // One quality picks both backgrounds: quality 3 loads wupin_di3_2 here and wupin_di3 for
    // iconBg.
    if (engine::Image* i = QualityBg.get()) i->SetSprite("UIImg/Warehouse/wupin_di" + q + "_2");
    if (engine::Image* i = iconBg.get()) i->SetSprite("UIImg/Warehouse/wupin_di" + q);
    if (engine::Text* t = labQuality.get()) t->SetText("科技" + std::to_string(cfg->lv));
    if (engine::Text* t = RewardNumText.get()) t->SetText(std::to_string(cfg->price));
    // The sale price starts at the config price; only UpdateRewardCoinText changes it afterwards.
    price = static_cast<float>(cfg->price);
    // ShopErTalkLayer sets this flag when it is hidden, so an order already bargained over opens
    // with the talk button disabled.
    if (engine::Button* b = TalkBt.get()) b->SetInteractable(!orderInfo->isHasBargain);
    if (engine::Text* t = labShopEr.get()) t->SetText("客户" + PersonManager::GetCustomerName(kind) + "想要购买");
}

void ShopErOrderLayer::OnComplete() {
    // The fraction is dropped: goods at 125 with favour 3 come to 162.5 and sell for 162.
    ExhibitionMgr::Instance()->SellGoods(goodsId, static_cast<int32_t>(std::floor(price)));
    OnClose();
}

void ShopErOrderLayer::OnRefuse() {
    OnClose();
    // Sent after OnClose has released the buyer; the goods id tells listeners which purchase was
    // refused.
    EventManager::Instance()->TriggerEvent("RefuseShopEr", goodsId);
}

// Neither sells nor sends the refusal event, so the order record stays as it is.
void ShopErOrderLayer::OnWait() { OnClose(); }

// Passes the shared pointer, not a copy, so favour won in the talk lands in this dialog's own
// record. This dialog is not hidden here, and the talk layer looks it up again when it closes.
void ShopErOrderLayer::OnTalk() { UIManager::Instance()->ShowLayer<ShopErTalkLayer>(orderInfo); }

void ShopErOrderLayer::OnClose() {
    ExhibitionMgr::Instance()->ShopErMove(goodsId, true);
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    CameraManager* cam = CameraManager::HasInstance() ? CameraManager::Instance() : nullptr;
    if (cam && cam->isCameraCloseLook) {
        // The early return leaves the restoring of the screen to the camera's way back, so
        // MainLayer is not shown from here on this path.
        cam->BackFromCloseLook(nullptr, true);
        return;
    }
    // No close look to come back from: the main screen is all there is to restore.
    ui->ShowLayer<MainLayer>();
}

void ShopErOrderLayer::UpdateRewardCoinText(const ShopErOrderInfo& info) {
    if (!cfg) return;
    const auto base = static_cast<float>(cfg->price);
    // Worked out from the config price each time, not from the current price, so repeated calls
    // don't stack. Goods at 200 with favour 3 give 200 + 600 * 0.1 = 260.
    price = base + static_cast<float>(info.favorable * cfg->price) * 0.1f;
    if (engine::Text* t = RewardNumText.get()) t->SetText("+" + UITool::FloatText(price));
}

}  // namespace game
