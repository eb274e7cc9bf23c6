/*
 * Runs the bargaining talk and writes its result into the order record shared with the purchase
 * dialog. OnShow stores the record and UpdateLayer loads the talk rows for the customer's kind,
 * starting at row 0. UpdateTalk shows one row and spreads its answers over a growing set of
 * reusable buttons. A click travels from OfflineAnswerItem to OnPlayerAnswer, which moves the
 * favour, refreshes price, stars and tips, then goes to the row named by the answer or clears the
 * talk. Hiding the layer marks the order as bargained, and the close button also pushes the new
 * price to the purchase dialog.
 */
#include "game/exhibition/ShopErTalkLayer.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/GoodsRows.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/economy/BargainManager.h"
#include "game/economy/GoodsDlgParts.h"
#include "game/economy/OrderManager.h"
#include "game/exhibition/RenderPerson.h"
#include "game/exhibition/ShopErOrderInfo.h"
#include "game/exhibition/ShopErOrderLayer.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(OfflineAnswerItem);
ENGINE_REGISTER_CLASS(AutoShopErTalkLayer);
ENGINE_REGISTER_CLASS(ShopErTalkLayer);

using goods_dlg::Part;
using goods_dlg::ShowIf;

// ---- one answer ----

void OfflineAnswerItem::Init(ShopErTalkLayer* talkLayer) {
    // The link back to the dialog is what OnBtClick reports through; without Init a click only
    // plays its sound.
    mTalkLayer = engine::Ref<ShopErTalkLayer>(talkLayer);
    answerText = Part<engine::Text>(transform(), "Text");
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        Extension::CsButtonAddListener(button, std::function<void()>([this] { OnBtClick(); }), false);
}

void OfflineAnswerItem::ShowAnswer(const PlayerTalkMsg& msg) {
    // The whole message is kept, not just its text, because a click must pass on its stars and
    // next row index as well.
    mTalkMsg = msg;
    if (engine::Text* t = answerText.get()) t->SetText(msg.talkMsg);
}

void OfflineAnswerItem::OnBtClick() {
    SoundManager::Instance()->Play("Button");
    // The answer counts: its stars move the favour and the price.
    if (ShopErTalkLayer* layer = mTalkLayer.get()) layer->OnPlayerAnswer(mTalkMsg);
}

// ---- the dialog ----

void AutoShopErTalkLayer::InitProperty() {
    BaseLayer::InitProperty();
    engine::Transform* root = transform();
    labCustomerTalk = Part<engine::Text>(root, "TalkBg/CustomerTalkBg/labCustomerTalk");
    AnswerContent = engine::Ref<engine::Transform>(root->Find("TalkBg/AnswerContent"));
    AnswerItem = Part<engine::Button>(root, "TalkBg/AnswerContent/AnswerItem");
    Tip = Part<engine::Image>(root, "TalkBg/LikeArea/Tip");
    labTips = Part<engine::Text>(root, "TalkBg/LikeArea/Tip/labTips");
    Price = Part<engine::Text>(root, "TalkBg/LikeArea/Price");
    labPrice = Part<engine::Text>(root, "TalkBg/LikeArea/Price/labPrice");
    imgIcon = Part<engine::Image>(root, "TalkBg/LikeArea/Price/imgIcon");
    StarContent = engine::Ref<engine::Transform>(root->Find("TalkBg/LikeArea/Like/StarContent"));
    CustomerImg = Part<engine::RawImage>(root, "TalkBg/CustomerImg");
    FaceImg = Part<engine::Image>(root, "TalkBg/CustomerImg/Price/FaceImg");
    CoinImg = Part<engine::Image>(root, "TalkBg/CustomerImg/Price/CoinImg");
    OrderText = Part<engine::Text>(root, "TalkBg/CustomerImg/Price/OrderText");
    NumText = Part<engine::Text>(root, "TalkBg/CustomerImg/Price/NumText");
    CloseBt = Part<engine::Button>(root, "TalkBg/CloseBt");
}

void ShopErTalkLayer::InitProperty() {
    AutoShopErTalkLayer::InitProperty();
    // The item already in the layout serves twice: as the first answer button and as the template
    // UpdateTalk copies. It has to be first in the list, so that list index and child index agree.
    if (engine::Button* item = AnswerItem.get()) {
        auto* answer = item->gameObject()->GetComponent<OfflineAnswerItem>();
        if (!answer) answer = item->gameObject()->AddComponent<OfflineAnswerItem>();
        answer->Init(this);
        answerItemList.emplace_back(answer);
    }
    // Bounded by both the children present and the five slots. A child without a RedStar leaves
    // its slot empty, which ShowPriceAndStars skips.
    if (engine::Transform* stars = StarContent.get())
        for (int32_t i = 0; i < stars->childCount() && i < static_cast<int32_t>(starArr.size()); ++i)
            if (engine::Transform* red = stars->GetChild(i)->Find("RedStar"))
                starArr[i] = engine::Ref<engine::GameObject>(red->gameObject());
    Extension::CsButtonAddListener(CloseBt.get(), std::function<void()>([this] { OnCloseBtClick(); }));
}

void ShopErTalkLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // A borrowed pointer: OrderManager keeps ownership. When that manager doesn't exist yet the
    // pointer stays null, and the next show tries again.
    if (!mBargainManager && OrderManager::HasInstance()) mBargainManager = OrderManager::Instance()->bargainManager.get();
    const auto* info = std::any_cast<std::shared_ptr<ShopErOrderInfo>>(&obj);
    if (!info || !*info) return;
    orderInfo = *info;
    UpdateLayer();
}

void ShopErTalkLayer::OnHide() {
    // Set on hiding whether or not an answer was picked. The record is shared, so the purchase
    // dialog reads the flag the next time it is filled.
    if (orderInfo) orderInfo->isHasBargain = true;
}

void ShopErTalkLayer::OnCloseBtClick() {
    UIManager* ui = UIManager::Instance();
    ui->HideLayer(this);
    // orderInfo outlives the hiding, so the final favour can still be handed over here. With no
    // purchase dialog to find, the favour simply stays in the record.
    if (ShopErOrderLayer* order = ui->GetLayer<ShopErOrderLayer>(); order && orderInfo)
        order->UpdateRewardCoinText(*orderInfo);
}

void ShopErTalkLayer::ShowPriceAndStars() {
    // Needs a non-null orderInfo; OnShow and OnPlayerAnswer check it before control gets here.
    const int32_t favour = orderInfo->favorable;
    const float price = orderInfo->cfg ? static_cast<float>(orderInfo->cfg->price) : 0.0f;
    // Shows the gain alone, not the full price: goods at 200 with favour 3 gain 60, and stars 0 to
    // 2 light up below.
    if (engine::Text* t = labPrice.get()) t->SetText("+" + UITool::FloatText(price * 0.1f * static_cast<float>(favour)));
    for (int32_t i = 0; i < static_cast<int32_t>(starArr.size()); ++i)
        if (engine::GameObject* star = starArr[i].get()) star->SetActive(i < favour);
}

void ShopErTalkLayer::UpdateLayer() {
    if (GameMgr::HasInstance())
        if (RenderPerson* rig = GameMgr::Instance()->RenderPerson.get())
            rig->ShowRole(static_cast<int32_t>(orderInfo->customerEnum));
    // Both tips stay hidden until an answer counts, so a new buyer doesn't open with the last
    // one's result.
    if (engine::Image* i = Tip.get()) ShowIf(i->transform(), false);
    if (engine::Text* t = Price.get()) ShowIf(t->transform(), false);
    ShowPriceAndStars();
    // The index is only meaningful for the list loaded next, so it goes back to the first row
    // together with the list.
    mSmallIdx = 0;
    mTalkDataArr.clear();
    if (mBargainManager) mTalkDataArr = mBargainManager->GetTalkDataArr(static_cast<int32_t>(orderInfo->customerEnum));
    // Without a talk to draw, nothing of the last buyer's talk stays.
    if (mTalkDataArr.empty()) return ClearTalk();
    UpdateTalk();
}

void ShopErTalkLayer::UpdateTalk() {
    engine::Log::Info("mTalkDataArr" + std::to_string(mTalkDataArr.size()) + "mSmallIdx" + std::to_string(mSmallIdx));
    // The index comes from the answer's data, so it is checked at both ends. In a list of 4 rows,
    // index 7 ends the talk instead of reading past the list, and so does an empty row.
    if (mSmallIdx < 0 || mSmallIdx >= static_cast<int32_t>(mTalkDataArr.size()) || !mTalkDataArr[mSmallIdx])
        return ClearTalk();
    const TalkConfigData& row = *mTalkDataArr[mSmallIdx];
    if (engine::Text* t = labCustomerTalk.get()) t->SetText(row.customerMsg);
    engine::Transform* content = AnswerContent.get();
    engine::Button* item = AnswerItem.get();
    if (!content || !item) return;
    const auto answers = static_cast<int32_t>(row.playerAnswerArr.size());
    // Each copy becomes a child of content, which is what ends the loop. Buttons are never
    // removed: with one button and 3 answers two copies are made, and a later row with 2 answers
    // reuses them.
    while (content->childCount() < answers) {
        engine::GameObject* copy = engine::Instantiate(item->gameObject(), content);
        auto* answer = copy->GetComponent<OfflineAnswerItem>();
        if (!answer) answer = copy->AddComponent<OfflineAnswerItem>();
        // Each copy needs its own Init, so that its text and click handler belong to the copy and
        // not to the template.
        answer->Init(this);
        answerItemList.emplace_back(answer);
    }
    for (int32_t i = 0; i < content->childCount() && i < static_cast<int32_t>(answerItemList.size()); ++i) {
        OfflineAnswerItem* answer = answerItemList[i].get();
        if (!answer) continue;
        // Also turns buttons back on that ClearTalk hid, and hides those beyond this row's
        // answers.
        answer->gameObject()->SetActive(i < answers);
        if (i < answers) answer->ShowAnswer(row.playerAnswerArr[i]);
    }
}

void ShopErTalkLayer::ClearTalk() {
    // Empties the line and hides the buttons without destroying them, so UpdateTalk can use them
    // again for the next talk.
    if (engine::Text* t = labCustomerTalk.get()) t->SetText("");
    if (engine::Transform* content = AnswerContent.get())
        for (engine::Transform* child : content->Children()) ShowIf(child, false);
}

bool ShopErTalkLayer::UpdateOrderFavorable(int32_t starNum) {
    int32_t& favour = orderInfo->favorable;
    // False only at the ends: losing stars at 0 or gaining them at 5. An answer with 0 stars
    // counts as a change although the favour stays put, so its tips still appear.
    const bool change = (starNum < 0 && favour != 0) || starNum == 0 || (starNum > 0 && favour != 5);
    // A large step stops at the limit: favour 4 plus 3 stars gives 5.
    if (change) favour = std::clamp(favour + starNum, 0, 5);
    return change;
}

void ShopErTalkLayer::OnPlayerAnswer(const PlayerTalkMsg& msg) {
    if (!orderInfo) return;
    if (UpdateOrderFavorable(msg.starNum)) {
        const float price = orderInfo->cfg ? static_cast<float>(orderInfo->cfg->price) : 0.0f;
        // The cast cuts toward zero: goods at 125 give 12 for one star and -12 for minus one.
        const auto coin = static_cast<int32_t>(price * 0.1f * static_cast<float>(msg.starNum));
        ShowLikeTip(coin);
        ShowCustomerTip(coin);
        ShowPriceAndStars();
    }
    // -1 marks the end of the talk. The favour has already been applied, and the dialog stays open
    // until it is closed.
    if (msg.nextIdx == -1) return ClearTalk();
    // On a click, msg refers to the button's own mTalkMsg, which UpdateTalk overwrites through
    // ShowAnswer. Everything needed from it must therefore be read before that call.
    mSmallIdx = msg.nextIdx;
    UpdateTalk();
}

void ShopErTalkLayer::ShowLikeTip(int32_t coin) {
    engine::Image* tip = Tip.get();
    if (!tip) return;
    tip->gameObject()->SetActive(true);
    // A coin of 0 takes the same text and sprite as a loss.
    if (engine::Text* t = labTips.get()) t->SetText((coin > 0 ? "涨" : "跌") + std::to_string(coin));
    tip->SetSprite(coin > 0 ? "UIImg/Order/di_zhangfu" : "UIImg/Order/di_zhangfu2");
    // Built on the first tip and kept, since auto-kill is off; later answers only restart it. The
    // tip moves to local y 80 and back to 50, looping.
    if (!likeAreaTipSeq.IsActive()) {
        likeAreaTipSeq = engine::Tweens::NewSequence();
        likeAreaTipSeq.Append(engine::DOLocalMoveY(tip->transform(), 80, 1))
            .Append(engine::DOLocalMoveY(tip->transform(), 50, 1));
        likeAreaTipSeq.SetLoops(-1).SetAutoKill(false);
    }
    likeAreaTipSeq.Restart();
}

void ShopErTalkLayer::ShowCustomerTip(int32_t coin) {
    engine::Text* price = Price.get();
    if (!price) return;
    // Needed on every call, because the end of the previous animation hides this object.
    price->gameObject()->SetActive(true);
    if (engine::Image* i = FaceImg.get()) i->SetSprite(coin > 0 ? "UIImg/Order/biaoqing3" : "UIImg/Order/biaoqing2");
    if (engine::Text* t = OrderText.get()) t->SetColor(coin > 0 ? engine::Color{1, 0, 1, 1} : engine::Color::green());
    if (engine::Text* t = NumText.get()) t->SetText(std::to_string(coin));
    if (!customerTipSeq.IsActive()) {
        // The callback holds a Ref, not the raw pointer, and checks it when the animation ends, as
        // the object may be gone by then.
        engine::Ref<engine::GameObject> shown(price->gameObject());
        customerTipSeq = engine::Tweens::NewSequence();
        customerTipSeq.Append(engine::DOLocalMoveY(price->transform(), 280, 2));
        customerTipSeq.SetAutoKill(false).OnComplete([shown] {
            if (engine::GameObject* go = shown.get()) go->SetActive(false);
        });
    }
    // Starts the rise from the beginning, so a second answer given during the animation gets its
    // full run before the tip is hidden.
    customerTipSeq.Restart();
}

}  // namespace game
