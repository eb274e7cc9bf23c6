/*
 * Runs the talk with a special customer: the entrance, a typed-out line with two choices, then the
 * result and its buttons. OnShow fills the widgets and starts WaitPlayJoinAni, a coroutine that
 * serves both stages; choosing A swaps in the answer and runs it again with isJoin false. The cost
 * is checked at A but taken only on completion, so the paths that charge it check it once more.
 * Completion goes through CompleteOrder, which settles the order in the manager and leaves the
 * reward to the closing callback.
 */
#include "game/economy/SpecialOrderLayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/economy/OrderLayerCommon.h"
#include "game/economy/OrderManager.h"
#include "game/operations/SDKControl.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SpecialOrderLayer);
ENGINE_REGISTER_CLASS(SpecialMaterialsItem);

namespace {

void ShowButton(const engine::Ref<engine::Button>& bt, bool show) {
    if (engine::Button* b = bt.get()) b->gameObject()->SetActive(show);
}

void Caption(const engine::Ref<engine::Button>& bt, const std::string& text) {
    if (engine::Button* b = bt.get())
        if (auto t = OrderPart<engine::Text>(b->transform(), "Text"); t.get()) t.get()->SetText(text);
}

}  // namespace

void SpecialOrderLayer::InitProperty() {
    engine::Transform* root = transform();
    customerImg = OrderPart<engine::Image>(root, "CustomerImg");
    goods = root->Find("Goods");
    customerTalkText = OrderPart<engine::Text>(root, "TalkBg/Text");
    aBt = OrderPart<engine::Button>(root, "TalkBg/ABt");
    bBt = OrderPart<engine::Button>(root, "TalkBg/BBt");
    videoAvoidBt = OrderPart<engine::Button>(root, "TalkBg/VideoAvoidBt");
    videoDoubleBt = OrderPart<engine::Button>(root, "TalkBg/VideoDoubleBt");
    returnBt = OrderPart<engine::Button>(root, "TalkBg/ReturnBt");
    talkBg = root->Find("TalkBg");
    BindOrderButton(this, aBt.get(), &SpecialOrderLayer::OnABtClick);
    BindOrderButton(this, bBt.get(), &SpecialOrderLayer::OnBBtClick);
    BindOrderButton(this, returnBt.get(), &SpecialOrderLayer::OnReturnBtClick);
    BindOrderButton(this, videoAvoidBt.get(), &SpecialOrderLayer::OnVideoAvoidBtClick);
    BindOrderButton(this, videoDoubleBt.get(), &SpecialOrderLayer::OnVideoDoubleBtClick);
}

void SpecialOrderLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    if (const auto* order = std::any_cast<std::shared_ptr<SpecialOrderInfo>>(&obj); order && *order) {
        mOrderInfo = *order;
        UpdateLayer(*mOrderInfo);
    }
    // Must come after UpdateLayer, which switches the answer buttons on: JoinAni hides everything
    // directly under TalkBg, and the coroutine brings the parts back in time with the animation.
    JoinAni();
}

void SpecialOrderLayer::UpdateLayer(const SpecialOrderInfo& order) {
    UpdateCustomerImg(static_cast<int32_t>(order.customerEnum));
    UpdateGoods(order.configData.isShowReward == 1, order.configData.reward);
    UpdateTalk(order.configData.talk);
    ShowOptionBts(order.configData.option);
}

void SpecialOrderLayer::UpdateCustomerImg(int32_t customerEnum) {
    if (engine::Image* img = customerImg.get()) img->SetSprite("UIImg/SpecialCustomer/guke_" + std::to_string(customerEnum));
}

void SpecialOrderLayer::UpdateGoods(bool isShow, const std::vector<GoodsInfo>& reward) {
    engine::Transform* g = goods.get();
    if (!g) return;
    g->gameObject()->SetActive(isShow);
    // Only the first reward entry is pictured, although the manager pays out the whole list.
    if (!isShow || reward.empty()) return;
    const auto id = static_cast<ResEnum>(reward.front().type);
    if (auto img = OrderPart<engine::Image>(g, "Image"); img.get())
        img.get()->SetSprite(UserCtrl::Instance()->GetResSpritePath(id));
    if (auto text = OrderPart<engine::Text>(g, "Text"); text.get()) text.get()->SetText(UserCtrl::Instance()->GetResName(id));
}

void SpecialOrderLayer::ShowOptionBts(const std::vector<std::string>& options) {
    ShowButton(aBt, true);
    ShowButton(bBt, true);
    ShowButton(videoAvoidBt, false);
    ShowButton(videoDoubleBt, false);
    ShowButton(returnBt, false);
    // Both captions are set together or not at all, which keeps options[1] within range.
    if (options.size() > 1) {
        Caption(aBt, options[0]);
        Caption(bBt, options[1]);
    }
}

// The result decides which ad is offered: doubling the reward after a good one, avoiding the cost
// after a bad one. The return button appears either way, and the offer is counted as a "Show"
// event.
void SpecialOrderLayer::ShowResultBts(bool isGood) {
    ShowButton(aBt, false);
    ShowButton(bBt, false);
    ShowButton(videoAvoidBt, !isGood);
    ShowButton(videoDoubleBt, isGood);
    ShowButton(returnBt, true);
    DoStatistics(isGood, "Show");
}

void SpecialOrderLayer::PlayTalkBg(const std::string& state, float speed) {
    engine::Transform* bg = talkBg.get();
    auto* ani = bg ? bg->gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!ani) return;
    // Setting the speed on every call means that a caller who leaves out the argument gets 1
    // again, whatever an earlier call had set.
    ani->SetSpeed(speed);
    ani->Play(state);
}

void SpecialOrderLayer::JoinAni() {
    if (engine::Image* img = customerImg.get())
        if (auto* ani = img->gameObject()->GetComponent<engine::Animator>()) ani->Play("teshuguke_ruchang");
    if (engine::Transform* bg = talkBg.get())
        for (int32_t i = 0; i < bg->childCount(); ++i) bg->GetChild(i)->gameObject()->SetActive(false);
    // A run left from an earlier showing would otherwise go on beside the new one and switch on
    // buttons at the wrong moment.
    StopAllCoroutines();
    StartCoroutine(WaitPlayJoinAni(true));
}

// Reveals the talk bubble, types the line and then shows the buttons of the stage. On entry the
// buttons come after 0.5 + 0.3 + 0.7 = 1.5 seconds; for the answer the first wait is dropped,
// leaving 1.0 second.
engine::Routine SpecialOrderLayer::WaitPlayJoinAni(bool isJoin) {
    engine::Text* line = customerTalkText.get();
    if (isJoin) co_yield engine::WaitForSeconds(0.5f);
    else if (line) line->gameObject()->SetActive(false);
    if (engine::Transform* bg = talkBg.get())
        if (engine::Transform* talk = bg->Find("CustomerTalkBg")) talk->gameObject()->SetActive(true);
    PlayTalkBg("teshuguke_duihuakuang");
    co_yield engine::WaitForSeconds(0.3f);
    // The label is fetched again because a raw pointer taken before a wait may no longer be valid
    // after it.
    if ((line = customerTalkText.get())) {
        line->gameObject()->SetActive(true);
        // The line to type is read back from the label, so UpdateTalk must have set it before the
        // coroutine gets here.
        const std::string full = line->text();
        line->SetText("");
        engine::DOText(line, full, 0.7f, true).SetOwner(this);
    }
    // Matches the typing time, so the buttons appear once the line is complete.
    co_yield engine::WaitForSeconds(0.7f);
    if (isJoin) {
        ShowButton(aBt, true);
        ShowButton(bBt, true);
        PlayTalkBg("teshuguke_btn");
    } else {
        ShowResultBts(IsGoodResult());
        PlayTalkBg("teshuguke_btn2");
    }
}

engine::Routine SpecialOrderLayer::WaitPlayLeaveAni() {
    PlayTalkBg("teshuguke_btn", -1);
    co_yield engine::WaitForSeconds(0.3f);
    if (engine::Text* line = customerTalkText.get()) line->gameObject()->SetActive(false);
    PlayTalkBg("teshuguke_btn");
    co_yield engine::WaitForSeconds(0.3f);
    if (engine::Image* img = customerImg.get())
        if (auto* ani = img->gameObject()->GetComponent<engine::Animator>()) ani->Play("teshuguke_ruchang");
    co_yield engine::WaitForSeconds(0.5f);
    PlayTalkBg("teshuguke_btn", 1);
    CloseAndReturn();
}

void SpecialOrderLayer::UpdateTalk(const std::string& talk) {
    if (engine::Text* line = customerTalkText.get()) line->SetText(talk);
}

void SpecialOrderLayer::LeaveAni() {
    if (engine::Text* line = customerTalkText.get()) line->gameObject()->SetActive(false);
}

// Without an order the result counts as bad.
bool SpecialOrderLayer::IsGoodResult() const { return mOrderInfo && mOrderInfo->configData.isGoodResult == 1; }

void SpecialOrderLayer::CloseAndReturn() { CloseOrderLayer(this, mOrderInfo.get()); }

void SpecialOrderLayer::OnABtClick() {
    if (!mOrderInfo) return;
    const auto& cost = mOrderInfo->configData.cost;
    // A row without a cost asks nothing of the player.
    if (!cost.empty() && !UserCtrl::Instance()->IsResAllEnough(cost, false, false)) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("所需资源不足"));
        return;
    }
    UpdateTalk(mOrderInfo->configData.answer);
    // Marks the answer as chosen, though nothing has been paid yet. OnReturnBtClick reads this
    // flag to decide between completing the order and merely closing the dialog.
    mOrderInfo->isComplete = true;
    // Hidden at once so that neither choice can be pressed while the answer is being typed.
    ShowButton(aBt, false);
    ShowButton(bBt, false);
    StopAllCoroutines();
    StartCoroutine(WaitPlayJoinAni(false));
}

void SpecialOrderLayer::OnBBtClick() {
    if (!mOrderInfo) return;
    OrderManager::Instance()->RefuseOrder(mOrderInfo);
    CloseAndReturn();
}

void SpecialOrderLayer::OnReturnBtClick() {
    // Until A has been accepted there is nothing to settle, so the button just closes the dialog
    // and the order is not completed.
    if (!mOrderInfo || !mOrderInfo->isComplete) {
        CloseAndReturn();
        return;
    }
    // The reward is earned only by the cost: one no longer held keeps the result open.
    const auto& cost = mOrderInfo->configData.cost;
    if (!cost.empty() && !UserCtrl::Instance()->IsResAllEnough(cost, false, false)) {
        UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("所需资源不足"));
        return;
    }
    // The plain way out: a single reward, with the cost taken.
    CompleteOrder(mOrderInfo, false, true);
}

void SpecialOrderLayer::OnVideoAvoidBtClick() {
    if (!mOrderInfo) return;
    // The callback works on this captured order, since mOrderInfo may have changed by the time the
    // ad ends.
    auto order = mOrderInfo;
    const bool good = IsGoodResult();
    SDKControl::Instance()->PlayAD(Action(this, [this, order, good] {
        order->isComplete = true;
        // Watching the ad replaces the payment: the cost is not submitted, and the reward is still
        // paid once.
        CompleteOrder(order, false, false);
        DoStatistics(good, "Complete");
    }), SDKControl::ad_tempId);
    // Counts the press itself, whether or not the callback ever runs; "Complete" is counted only
    // inside it.
    DoStatistics(good, "Click");
}

void SpecialOrderLayer::OnVideoDoubleBtClick() {
    if (!mOrderInfo) return;
    auto order = mOrderInfo;
    const bool good = IsGoodResult();
    SDKControl::Instance()->PlayAD(Action(this, [this, order, good] {
        // The resources may have been spent since A was chosen, so they are checked again after
        // the ad. On a shortage the dialog and the order stay open, and no "Complete" event is
        // sent.
        const auto& cost = order->configData.cost;
        if (!cost.empty() && !UserCtrl::Instance()->IsResAllEnough(cost, false, false)) {
            UIManager::Instance()->ShowLayer<NoticeDlg>(std::string("所需资源不足"));
            return;
        }
        CompleteOrder(order, true, true);
        DoStatistics(good, "Complete");
    }), SDKControl::ad_tempId);
    DoStatistics(good, "Click");
}

void SpecialOrderLayer::CompleteOrder(const std::shared_ptr<SpecialOrderInfo>& order, bool isDoubleReward,
                                      bool isNeedSubmitCost) {
    if (!order) return;
    OrderManager* manager = OrderManager::Instance();
    // Settling comes before closing because the callback needs the answer. If the cost could not
    // be taken, the order is still closed and the customer still leaves, but no reward is paid.
    const bool earned = manager->specialOrderManager->CompleteOrder(order, isNeedSubmitCost);
    CloseOrderLayer(this, order.get(), Action([order, isDoubleReward, earned] {
        if (earned) OrderManager::Instance()->specialOrderManager->GetOrderReward(order, isDoubleReward);
    }));
}

void SpecialOrderLayer::DoStatistics(bool isGoodResult, const std::string& statisticsType) {
    // A good result with "Click" gives the event id "Ad_CustomerReward_Click_Num".
    const std::string id =
        std::string(isGoodResult ? "Ad_CustomerReward_" : "Ad_CustomerAvoid_") + statisticsType + "_Num";
    GameMgr::Instance()->DoGameStatisticsEvent(id, "Num", "1");
}

}  // namespace game
