/*
 * Runs the dialog for customers' orders: it shows one order, lists the goods it wants with a
 * button to make or fetch each, and completes, refuses or postpones it. The order on show is
 * `mOrderInfo`; callers replace it and then call ShowNewOrder, which fades out, refills through
 * UpdateLayer and fades in. Stock changes arrive by the "UpdateRes" event at CheckResFull, which
 * refreshes the rows first and then derives the complete button and the list's visibility from
 * them. `isCanClick` locks the buttons while orders are being swapped. Rows and flying icons are
 * pooled and reused from order to order.
 */
#include "game/economy/OfflineOrderLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureBuildLayer.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UserCtrl.h"
#include "game/economy/CounterManManager.h"
#include "game/economy/Customer.h"
#include "game/economy/MakeBt.h"
#include "game/economy/MakeManager.h"
#include "game/economy/WarehouseMgr.h"
#include "game/economy/EconomyDlgs.h"
#include "game/economy/OrderLayerCommon.h"
#include "game/economy/OrderManager.h"
#include "game/guide/GuideManager.h"
#include "game/tasks/DayTaskControl.h"
#include "game/ui/CameraManager.h"
#include "game/ui/Extension.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(OfflineOrderLayer);
ENGINE_REGISTER_CLASS(OrderSubmitItem);
ENGINE_REGISTER_CLASS(OfflineDlg);

void OrderNeedResItem::Init(engine::Transform* container) {
    // With a null container the two references stay as they are, and UpdateItem skips whichever
    // part is not bound.
    if (!container) return;
    icon = engine::Ref<engine::Image>(Extension::CsGetComponent<engine::Image>(container, "Icon"));
    text = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(container, "Text"));
}

void OrderNeedResItem::UpdateItem(const GoodsInfo& goodsInfo) {
    if (engine::Image* img = icon.get())
        img->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(goodsInfo.type)));
    if (engine::Text* label = text.get()) label->SetText(std::to_string(goodsInfo.count));
}

namespace {

constexpr const char* kRowTemplate = "Prefabs/UI/OrderLayer/OrderSubmitItem";

// The result tells whether the step was really started, so a caller can fall back to another one;
// OnShow uses this to try two steps in turn.
bool GuideStart(GuideMainStep step, int32_t sub) {
    if (!GuideManager::Instance()->CheckTrigger(step, sub, false)) return false;
    EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", step, sub);
    return true;
}

bool GuideOver(GuideMainStep step, int32_t sub) {
    // The over event goes out only if the guide accepts that this step ends now, so the click
    // handlers can call this on each click.
    if (!GuideManager::Instance()->CheckTriggerOver(step, sub, false)) return false;
    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", step, sub);
    return true;
}

void AddDailyOrder() {
    DayTaskControl::Instance()->AddDayTask(static_cast<int32_t>(DailyTaskType::Complete_Order), 1, 0);
}

}  // namespace

// ---- rows ----

const char* OrderSubmitItem::TitleFor(int32_t id) {
    // The id groups mirror the branches of GoToTarget, so the title names the source that the
    // button leads to. An id in none of them, such as 1 or 50, gets an empty title; change both
    // places together.
    if (id >= 2 && id <= 4) return "生产获取";
    if (id == 5 || id == 7) return "冒险获取";
    if (id == 6) return "收集获取";
    if (id >= 1100) return "制造获取";
    return "";
}

void OrderSubmitItem::Init() {
    engine::Transform* root = transform();
    iconImg = OrderPart<engine::Image>(root, "IconBg/Icon");
    goBt = OrderPart<engine::Button>(root, "GoBt");
    if (engine::Transform* t = root->Find("TickImg")) tick = t->gameObject();
    sliderImg = OrderPart<engine::Image>(root, "Slider/FillImg");
    titleText = OrderPart<engine::Text>(root, "TitleText");
    // Call Init once for each row: another call would add a second listener, and one click would
    // then run OnGoBtClick twice.
    if (engine::Button* b = goBt.get()) b->onClick().AddListener(this, [this] { OnGoBtClick(); });
}

void OrderSubmitItem::UpdateItem(const GoodsInfo& goodsInfo) {
    // The goods are stored first because UpdateEnough and UpdateGoBtText read them from the
    // member, not from the argument.
    mGoodsInfo = goodsInfo;
    UpdateTitleText(static_cast<ResEnum>(goodsInfo.type));
    if (engine::Image* icon = iconImg.get())
        icon->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(goodsInfo.type)));
    // Ids from 1100 up are made goods and show what one unit costs to make, whatever number the
    // order wants. Rows are reused, so the other branch must hide a cost list left from an earlier
    // order; UpdateResContent switches the container on again.
    if (mGoodsInfo.type >= 1100)
        MakeManager::UpdateResContent(MakeManager::Instance()->CalculateMakeNeedRes(mGoodsInfo.type), transform()->Find("ResContent"));
    else if (engine::Transform* cost = transform()->Find("ResContent"))
        cost->gameObject()->SetActive(false);
    UpdateEnough();
    makeBtClickCount = 0;
}

void OrderSubmitItem::UpdateTitleText(ResEnum resEnum) {
    if (engine::Text* t = titleText.get()) t->SetText(TitleFor(static_cast<int32_t>(resEnum)));
}

void OrderSubmitItem::UpdateSliderImg(const GoodsInfo& goodsInfo) {
    const int32_t have = UserCtrl::Instance()->GetResNum(static_cast<ResEnum>(goodsInfo.type));
    const int32_t need = goodsInfo.count;
    // The bar is clamped but the text is not: 3 of 4 fills 0.75 of BarWidth, while 7 of 4 fills it
    // fully and still reads "7/4". A need of 0 counts as full and avoids the division.
    const float rate = need > 0 ? std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f;
    if (engine::Image* fill = sliderImg.get())
        if (auto* rt = fill->gameObject()->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({BarWidth * rate, 20});
    if (auto text = OrderPart<engine::Text>(transform(), "Slider/FillText"); text.get())
        text.get()->SetText(std::to_string(have) + "/" + std::to_string(need));
}

void OrderSubmitItem::UpdateEnough() {
    UpdateSliderImg(mGoodsInfo);
    IsEnough = UserCtrl::Instance()->IsResEnough(static_cast<ResEnum>(mGoodsInfo.type), mGoodsInfo.count);
    if (engine::Button* b = goBt.get()) b->gameObject()->SetActive(!IsEnough);
    UpdateGoBtText();
    if (engine::GameObject* t = tick.get()) t->SetActive(IsEnough);
    // Covered rows move to the end, leaving those that still need work at the top. This changes
    // only the order of the children; `submitItemList` keeps its own, so row i still matches
    // wanted entry i.
    if (IsEnough) transform()->SetAsLastSibling();
}

void OrderSubmitItem::UpdateGoBtText() {
    const auto id = static_cast<ResEnum>(mGoodsInfo.type);
    // This sets what the click does, not just the label. A made good that is still locked gets Go,
    // and GoToTarget then opens the making dialog at that good.
    const bool make = mGoodsInfo.type >= 1100 && UserCtrl::Instance()->IsResUnlock(id);
    goBtStatus = make ? GoBtStatus::Make : GoBtStatus::Go;
    if (engine::Button* b = goBt.get())
        if (auto text = OrderPart<engine::Text>(b->transform(), "Text"); text.get()) text.get()->SetText(make ? "制造" : "前往");
}

void OrderSubmitItem::OnGoBtClick() {
    if (!layer || !layer->isCanClick) return;
    SoundManager::Instance()->Play("Button");
    if (goBtStatus == GoBtStatus::Go) {
        HideLayer(true);
        return;
    }
    auto row = WarehouseMgr::Instance()->GetGoodsConfigById(mGoodsInfo.type);
    MakeManager* making = MakeManager::Instance();
    // IsCanMakeGoods has already told the player about a missing seat or resource, so here the
    // dialog only closes, without moving on to a target.
    if (!row || !making->IsCanMakeGoods(*row)) {
        HideLayer(false);
        return;
    }
    GuideOver(GuideMainStep::FirstMake, 1);
    engine::Transform* icon = iconImg.get() ? iconImg->transform() : transform();
    MakeBt* bar = engine::World::Get().FindObjectOfType<MakeBt>();
    // Without a bar or an empty seat the target falls back to the start, so the icon jumps on the
    // spot and its callback still runs.
    engine::Transform* seat = bar ? bar->GetEmptyItem() : nullptr;
    const glm::vec3 start = icon->position();
    layer->GoodsFlyToMakeBar(mGoodsInfo.type, start, seat ? seat->position() : start,
                             Action(layer, [layer = layer, row] {
                                 // Nothing is paid until the icon lands; MakeGoods then checks
                                 // again, takes the cost and fills the seat. After a success the
                                 // dialog moves on while the model still lists orders not yet
                                 // shown; after a failure, or with none left, it closes.
                                 if (MakeManager::Instance()->MakeGoods(*row)) {
                                     UIManager::Instance()->ShowLayer<NoticeDlg>("你已开始制作" + row->name);
                                     if (!OrderModel::Instance()->GetNotShowOrderArr().empty()) {
                                         layer->OnRightBtClick();
                                         return;
                                     }
                                 }
                                 layer->CloseAndReturn();
                             }));
    layer->ResImgFlutter(making->CalculateMakeNeedRes(mGoodsInfo.type), start);
    // Clicks are counted against the wanted number: for 2 units the second click hides the button.
    // UpdateItem sets the count back to 0, and UpdateEnough decides the visibility anew from the
    // stock.
    if (++makeBtClickCount >= mGoodsInfo.count)
        if (engine::Button* b = goBt.get()) b->gameObject()->SetActive(false);
}

void OrderSubmitItem::HideLayer(bool isGoToTarget) {
    if (!layer) return;
    const auto id = static_cast<ResEnum>(mGoodsInfo.type);
    // The id is copied into the callback, so it stays right even if this row has been filled with
    // other goods by the time the callback runs.
    layer->CloseAndReturn(Action([isGoToTarget, id] {
        if (isGoToTarget) GoToTarget(id);
    }));
}

void OrderSubmitItem::GoToTarget(ResEnum resEnum) {
    const int32_t id = static_cast<int32_t>(resEnum);
    UIManager* ui = UIManager::Instance();
    auto producer = [ui](ArchitectureType type, int32_t architectureId) {
        BaseArchitecture* a = ArchitectureManager::Instance()->GetArchitectureData(type, architectureId);
        if (!a) return;
        // A building at level 0, or one without its info, counts as not built and opens the build
        // dialog; from level 1 the camera goes to it instead. An unknown building does nothing.
        if (a->architectureInfo && a->architectureInfo->level > 0) {
            if (CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(a->transform(), false, true);
        } else {
            ui->ShowLayer<ArchitectureBuildLayer>(type);
        }
    };
    if (id == 2) producer(ArchitectureType::RolledSteelProduct, 8);
    else if (id == 3) producer(ArchitectureType::MetalProduct, 3);
    else if (id == 4) producer(ArchitectureType::TitaniumAlloyProduct, 4);
    else if (id == 5 || id == 7) {
        if (MainLayer* main = ui->GetLayer<MainLayer>()) main->OnExploreBtClick();
    } else if (id == 6) {
        BaseArchitecture* a = ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::MetalDivertor, 20);
        if (a && CameraManager::HasInstance()) CameraManager::Instance()->SetTarget(a->transform(), false, false);
    } else if (id >= 1100) {
        // The plain int is passed because MakeLayer::OnShow expects that type; a ResEnum inside
        // std::any would not match it.
        ui->ShowLayer<MakeLayer>(id);
    }
}

// ---- dialog ----

void OfflineOrderLayer::InitProperty() {
    engine::Transform* root = transform();
    headImg = OrderPart<engine::Image>(root, "OrderBg/Head");
    customerNameText = OrderPart<engine::Text>(root, "OrderBg/Head/Text");
    orderTitleText = OrderPart<engine::Text>(root, "OrderBg/ObjectBg/TitleText");
    qualityBg = OrderPart<engine::Image>(root, "OrderBg/ObjectBg/QualityBg");
    orderObjectImg = OrderPart<engine::Image>(root, "OrderBg/ObjectBg/ObjectImg");
    rewardCoinText = OrderPart<engine::Text>(root, "OrderBg/ObjectBg/RewardNumText");
    orderSubmitContent = root->Find("Scroll View/Viewport/Content");
    refuseBt = OrderPart<engine::Button>(root, "RefuseBt");
    completeBt = OrderPart<engine::Button>(root, "CompleteBt");
    waitBt = OrderPart<engine::Button>(root, "WaitBt");
    if (engine::Transform* t = root->Find("Scroll View")) scrollView = t->gameObject();
    goodsImg = root->Find("GoodsImg");
    resImg = root->Find("ResImg");
    // The images from the prefab are the first members of their pools and also the patterns that
    // further ones are cloned from. The goods pool marks a free image by its being inactive, while
    // the resource pool holds only free ones.
    if (goodsImg.get()) goodsImgList.push_back(goodsImg);
    if (resImg.get()) resImgQueue.push_back(resImg);
    BindOrderButton(this, refuseBt.get(), &OfflineOrderLayer::OnRefuseBtClick);
    BindOrderButton(this, completeBt.get(), &OfflineOrderLayer::OnCompleteBtClick);
    BindOrderButton(this, waitBt.get(), &OfflineOrderLayer::OnWaitBtClick);
    BindOrderButton(this, OrderPart<engine::Button>(root, "LeftBt").get(), &OfflineOrderLayer::OnLeftBtClick);
    BindOrderButton(this, OrderPart<engine::Button>(root, "RightBt").get(), &OfflineOrderLayer::OnRightBtClick);
    // The subscription lasts from here to OnDestroy, not from show to hide.
    EventManager::Instance()->AddEvent("UpdateRes", this, &OfflineOrderLayer::CheckResFull, EventOrderEnum::First);
}

// Event, object and method must match those given in InitProperty, or the event would go on
// calling a destroyed dialog.
void OfflineOrderLayer::OnDestroy() { EventManager::Instance()->DelEvent("UpdateRes", this, &OfflineOrderLayer::CheckResFull); }

void OfflineOrderLayer::OnShow(const std::any& obj) {
    BaseLayer::OnShow(obj);
    // The pointer form of any_cast gives null on a wrong type instead of throwing. The argument
    // must hold exactly a shared pointer to OrderInfo; with anything else the dialog keeps its
    // earlier contents and is not faded in here.
    const auto* order = std::any_cast<std::shared_ptr<OrderInfo>>(&obj);
    if (!order || !*order) return;
    isCanClick = true;
    OrderModel* model = OrderModel::Instance();
    model->SortOrderList();
    // The reset comes before UpdateLayer, which marks the order it fills as shown.
    model->ResetAllOrderShow();
    mOrderInfo = *order;
    UpdateLayer(mOrderInfo);
    Fade(1, 0.1f, Action(this, [] {
        // The making step has priority; the order step is tried only if the first did not start.
        // Both wait for the fade, so the guide begins on a visible dialog.
        if (!GuideStart(GuideMainStep::FirstMake, 1)) GuideStart(GuideMainStep::FirstOrder, 1);
        UIManager::Instance()->ShowLayer<MakeBarLayer>(MakeBarBgEnum::OrderLayer);
    }));
    isCompleteClose = false;
    CounterManManager::Instance()->PlayTalk();
}

void OfflineOrderLayer::OnHide() {
    UIManager::Instance()->HideLayer<MakeBarLayer>();
    // OnCompleteBtClick sets the flag just before it closes the dialog and OnShow clears it, so
    // the happy animation is played here only after a completed order.
    if (isCompleteClose) CounterManManager::Instance()->PlayHappy();
    else CounterManManager::Instance()->PlayStand();
}

void OfflineOrderLayer::UpdateLayer(const std::shared_ptr<OrderInfo>& order) {
    if (!order) return;
    order->isShowedLayer = true;
    const int32_t figure = static_cast<int32_t>(order->customerEnum);
    if (engine::Image* img = headImg.get()) img->SetSprite(PersonManager::GetCustomerHeadPath(figure));
    if (engine::Text* t = customerNameText.get()) t->SetText("客户" + PersonManager::GetCustomerChineseName(figure) + "想要购买");
    const OrderConfigData& row = order->configData;
    if (engine::Text* t = orderTitleText.get()) t->SetText(row.orderTitle);
    if (auto num = OrderPart<engine::Text>(transform(), "OrderBg/ObjectBg/NumText"); num.get())
        num.get()->SetText("x" + std::to_string(row.orderRes.empty() ? 0 : row.orderRes.front().count));
    OrderManager* manager = OrderManager::Instance();
    if (engine::Image* img = orderObjectImg.get()) img->SetSprite(manager->GetOrderGoodsIconPath(*order));
    if (engine::Text* t = rewardCoinText.get()) t->SetText(std::to_string(manager->CalculateOrderReward(row)));
    UpdateSubmitContent(*order);
    // Orders with mode 0 cannot be refused; OnRefuseBtClick tests the same condition.
    if (engine::Button* b = refuseBt.get()) b->SetInteractable(row.orderMode != 0);
    // This has to be last: it judges the rows that UpdateSubmitContent has just filled.
    CheckResFull();
}

void OfflineOrderLayer::UpdateSubmitContent(const OrderInfo& order) {
    engine::Transform* content = orderSubmitContent.get();
    if (!content) return;
    const auto& wanted = order.configData.orderRes;
    // New rows are made only when an order wants more than any before it. The count is taken from
    // the children, so the content should hold nothing but these rows. A failed load breaks off,
    // since otherwise the loop would not end.
    while (content->childCount() < static_cast<int32_t>(wanted.size())) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(kRowTemplate);
        engine::GameObject* go = prefab && prefab->prefab ? engine::Instantiate(*prefab->prefab, content) : nullptr;
        if (!go) break;
        go->SetActive(true);
        auto* item = go->AddComponent<OrderSubmitItem>();
        // The row needs its layer for clicks: OnGoBtClick and HideLayer do nothing while it is
        // null.
        item->layer = this;
        item->Init();
        submitItemList.emplace_back(item);
    }
    for (size_t i = 0; i < submitItemList.size(); ++i) {
        OrderSubmitItem* item = submitItemList[i].get();
        if (!item) continue;
        // After an order with 3 entries, one with 2 leaves row 2 inactive; it is kept for later
        // and ignored by the checks.
        item->gameObject()->SetActive(i < wanted.size());
        if (i < wanted.size()) item->UpdateItem(wanted[i]);
    }
}

void OfflineOrderLayer::CheckResFull() {
    // The rows' own active flag is tested, not their visibility in the hierarchy, because the last
    // line of this method hides the whole list once everything is covered. With the other test the
    // rows would then be skipped and later shortages missed.
    for (const auto& ref : submitItemList)
        if (OrderSubmitItem* item = ref.get(); item && item->gameObject()->activeSelf()) item->UpdateEnough();
    const bool enough = IsAllResEnough();
    UpdateCompleteBt(enough);
    if (engine::GameObject* list = scrollView.get()) list->SetActive(!enough);
}

bool OfflineOrderLayer::IsAllResEnough() const {
    // Reads the flags that UpdateEnough left, so the rows must be refreshed first. With no active
    // row the result is true: an order that wants nothing can be completed.
    return std::all_of(submitItemList.begin(), submitItemList.end(), [](const auto& ref) {
        const OrderSubmitItem* item = ref.get();
        return !item || !item->gameObject()->activeSelf() || item->IsEnough;
    });
}

void OfflineOrderLayer::UpdateCompleteBt(bool isEnough) {
    engine::Button* bt = completeBt.get();
    if (!bt) return;
    bt->SetInteractable(isEnough);
    if (engine::Transform* t = bt->transform()->Find("CoinImg")) t->gameObject()->SetActive(isEnough);
    if (engine::Transform* t = bt->transform()->Find("CoinImgGray")) t->gameObject()->SetActive(!isEnough);
}

void OfflineOrderLayer::Fade(float targetAlpha, float time, Action callback) {
    FadeOrderLayer(this, targetAlpha, time, std::move(callback));
}

void OfflineOrderLayer::ShowNewOrder(float aniTime, float waitTime) {
    if (!gameObject()->activeInHierarchy()) return;
    // A swap still running is stopped first, so two of them never refill and fade the dialog at
    // once. Set `mOrderInfo` before the call, as the routine takes the order from there.
    if (showNewOrderRoutine.IsRunning()) StopCoroutine(showNewOrderRoutine);
    showNewOrderRoutine = StartCoroutine(ShowNewOrderRoutine(aniTime, waitTime));
}

engine::Routine OfflineOrderLayer::ShowNewOrderRoutine(float aniTime, float waitTime) {
    isCanClick = false;
    Fade(0, aniTime, nullptr);
    // With times 0.2 and 0.8 the old order is faded out by 0.2, the new one is filled in at 0.8,
    // and clicks work again at 1.0. The wait should be no shorter than the fade, or the contents
    // would change in plain sight.
    co_yield engine::WaitForSeconds(waitTime);
    UpdateLayer(mOrderInfo);
    LookAtCustomer();
    Fade(1, aniTime, nullptr);
    co_yield engine::WaitForSeconds(aniTime);
    isCanClick = true;
}

void OfflineOrderLayer::LookAtCustomer() {
    if (!mOrderInfo || !CameraManager::HasInstance()) return;
    PersonManager* persons = OrderManager::Instance()->personManager.get();
    // The camera stays where it is when no customer is found for the order.
    BaseCustomer* customer = persons ? persons->GetCustomer(mOrderInfo.get()) : nullptr;
    if (customer) CameraManager::Instance()->CameraLookAt(customer->CameraLookAtPos(), nullptr);
}

void OfflineOrderLayer::CloseAndReturn(Action callBack) { CloseOrderLayer(this, mOrderInfo.get(), std::move(callBack)); }

void OfflineOrderLayer::OnCompleteBtClick() {
    if (!isCanClick || !mOrderInfo) return;
    GuideOver(GuideMainStep::FirstOrder, 1);
    // A copy of the pointer is kept because `mOrderInfo` moves on to the next order, while the
    // reward is still to be paid for this one.
    auto done = mOrderInfo;
    OrderManager* manager = OrderManager::Instance();
    manager->CompleteOfflineOrder(done);
    OrderModel* model = OrderModel::Instance();
    model->SortOrderList();
    // Only the front of the freshly sorted list is looked at. If that customer is at the desk the
    // dialog stays open and the reward is paid at once; otherwise it is paid in the closing
    // callback.
    if (!model->offlineOrderList.empty() && model->offlineOrderList.front()->isArriveDesk) {
        manager->GetOrderReward(done);
        mOrderInfo = model->offlineOrderList.front();
        ShowNewOrder(0.2f, 0.8f);
        CounterManManager::Instance()->PlayHappy();
        AddDailyOrder();
        return;
    }
    // Set before closing, since OnHide reads it to choose the animation.
    isCompleteClose = true;
    CloseAndReturn(Action([done] { OrderManager::Instance()->GetOrderReward(done); }));
    AddDailyOrder();
}

void OfflineOrderLayer::OnRefuseBtClick() {
    if (!isCanClick || !mOrderInfo || mOrderInfo->configData.orderMode == 0) return;
    auto refused = mOrderInfo;
    OrderManager::Instance()->RefuseOrder(refused);
    OrderModel* model = OrderModel::Instance();
    model->SortOrderList();
    // Goes on to the next order as after a completion, but without a reward or daily task
    // progress, and with a shorter wait of 0.2 seconds.
    if (!model->offlineOrderList.empty() && model->offlineOrderList.front()->isArriveDesk) {
        mOrderInfo = model->offlineOrderList.front();
        ShowNewOrder(0.2f, 0.2f);
        return;
    }
    CloseOrderLayer(this, refused.get());
}

void OfflineOrderLayer::OnWaitBtClick() {
    if (!isCanClick) return;
    CloseAndReturn();
}

void OfflineOrderLayer::OnLeftBtClick() {
    if (!isCanClick) return;
    Browse(-1);
}

void OfflineOrderLayer::OnRightBtClick() {
    if (!isCanClick) return;
    Browse(1);
}

void OfflineOrderLayer::Browse(int32_t step) {
    const auto& list = OrderModel::Instance()->offlineOrderList;
    const int32_t at = OrderModel::Instance()->GetOrderIndex(mOrderInfo);
    // A negative index means the order is no longer in the list, so there is no place to step
    // from.
    if (at < 0) return;
    const int32_t n = static_cast<int32_t>(list.size());
    for (int32_t k = 1; k <= n; ++k) {
        // The second `+ n` is needed because % keeps the sign in C++: from index 0 of 4 a step of
        // -1 gives -1, then 3. Orders whose customer has not arrived are passed over. At k = n the
        // search is back at the current order, so a lone arrived one is simply shown again.
        const auto& candidate = list[static_cast<size_t>(((at + step * k) % n + n) % n)];
        if (!candidate || !candidate->isArriveDesk) continue;
        mOrderInfo = candidate;
        ShowNewOrder(0.2f, 0.2f);
        return;
    }
}

glm::vec3 OfflineOrderLayer::ToLocal(const glm::vec3& world) const {
    return glm::vec3(transform()->worldToLocalMatrix() * glm::vec4(world, 0));
}

void OfflineOrderLayer::GoodsFlyToMakeBar(int32_t resEnum, const glm::vec3& start, const glm::vec3& target,
                                          Action callBack) {
    engine::Transform* img = nullptr;
    for (const auto& ref : goodsImgList)
        if (engine::Transform* t = ref.get(); t && !t->gameObject()->activeSelf()) {
            img = t;
            break;
        }
    // When all images are in flight the first is cloned, and the clone joins the pool for later
    // flights.
    if (!img && !goodsImgList.empty() && goodsImgList.front().get()) {
        engine::GameObject* copy = engine::Instantiate(goodsImgList.front()->gameObject(), transform());
        img = copy->transform();
        goodsImgList.emplace_back(img);
    }
    if (!img) {
        // Without an image the callback runs at once, so a missing picture does not keep the good
        // from being made.
        if (callBack) callBack();
        return;
    }
    if (auto* image = img->gameObject()->GetComponent<engine::Image>())
        image->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(resEnum)));
    engine::Transform* trail = img->Find("tuowei_02");
    img->SetLocalPosition(ToLocal(start));
    img->gameObject()->SetActive(true);
    if (trail) trail->gameObject()->SetActive(true);
    const glm::vec3 size = img->localScale();
    engine::Ref<engine::Transform> flying(img);
    engine::DOLocalJump(img, ToLocal(target), 150, 1, 1).SetOwner(this).OnComplete([flying, trail, callBack] {
        // The image is held by reference and looked up again, as it may be gone when the flight
        // ends. It is hidden before the callback, so it is already free if the callback starts
        // another flight.
        if (engine::Transform* t = flying.get()) t->gameObject()->SetActive(false);
        if (trail) trail->gameObject()->SetActive(false);
        if (callBack) callBack();
    });
    engine::Sequence grow = engine::Tweens::NewSequence();
    grow.SetOwner(this);
    // Growing for 0.3 seconds and shrinking for 0.7 adds up to the one second of the jump, so the
    // icon lands at the size it had at the start.
    grow.Append(engine::DOScale(img, size * 2.0f, 0.3f));
    grow.Append(engine::DOScale(img, size, 0.7f));
}

void OfflineOrderLayer::ResImgFlutter(const std::vector<GoodsInfo>& resArr, const glm::vec3& start) {
    for (size_t i = 0; i < resArr.size(); ++i) {
        engine::Ref<engine::Transform> img;
        // An image leaves the queue while in use, so two entries never share one; FlutterOne puts
        // it back. If the queue is empty, or the image taken from it is gone, a new one is cloned.
        if (!resImgQueue.empty()) {
            img = resImgQueue.front();
            resImgQueue.pop_front();
        }
        if (!img.get() && resImg.get()) img = engine::Instantiate(resImg->gameObject(), transform())->transform();
        if (!img.get()) continue;
        img->gameObject()->SetActive(false);
        // Three cost entries rise after 0, 0.5 and 1 second; until its turn each image stays
        // hidden.
        CoroutineManager::Instance()->ExecuteOnce(FlutterOne(img, resArr[i], 0.5f * static_cast<float>(i), ToLocal(start)));
    }
}

engine::Routine OfflineOrderLayer::FlutterOne(engine::Ref<engine::Transform> img, GoodsInfo entry, float delay,
                                              glm::vec3 local) {
    if (engine::Transform* t = img.get()) t->SetLocalPosition(local);
    co_yield engine::WaitForSeconds(delay);
    // The reference is read again after each wait, because the image can be destroyed in the
    // meantime.
    engine::Transform* t = img.get();
    if (!t) co_return;
    t->gameObject()->SetActive(true);
    if (auto* image = t->gameObject()->GetComponent<engine::Image>())
        image->SetSprite(UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(entry.type)));
    if (auto text = OrderPart<engine::Text>(t, "Text"); text.get()) text.get()->SetText("-" + std::to_string(entry.count));
    engine::DOLocalMoveY(t, local.y + 100, 1);
    // This wait matches the one second of the rise, so the image is hidden and returned to the
    // queue only when it has finished moving.
    co_yield engine::WaitForSeconds(1);
    if ((t = img.get())) {
        t->gameObject()->SetActive(false);
        resImgQueue.push_back(img);
    }
}

}  // namespace game
