/*
 * Runs a customer's visit to the front desk, from arrival to the return to the pool. Init comes
 * first; Appear then walks the figure in or puts it straight at its desk place, and arrival takes
 * a header bubble whose tap opens the order dialog. Update drives the walks in and out through
 * `isMoving` and `moveCallBack`, while PlayCustomerState keeps mood and bubble in step. Leave
 * plays a reaction, walks the figure out and ends in LeaveCallBack. The subclasses supply the
 * order type, bubble kind and dialog; MyLinkTraverser moves agents across off-mesh links.
 */
#include "game/economy/Customer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/core/TimeManager.h"
#include "game/core/Tool.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/OfflineOrderLayer.h"
#include "game/economy/OrderManager.h"
#include "game/economy/OrderModel.h"
#include "game/economy/PersonManager.h"
#include "game/economy/ResOrderLayer.h"
#include "game/economy/SpecialOrderLayer.h"
#include "game/guide/GuideManager.h"
#include "game/tasks/TaskRecords.h"
#include "game/ui/CameraManager.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(Customer);
ENGINE_REGISTER_CLASS(SpecialCustomer);
ENGINE_REGISTER_CLASS(ResCustomer);
ENGINE_REGISTER_CLASS(MyLinkTraverser);
ENGINE_REGISTER_CLASS(FrontDesk);

const char* PersonAniName(PersonAniEnum ani) {
    switch (ani) {
        case PersonAniEnum::Stand: return "stand";
        case PersonAniEnum::Walk: return "walk";
        case PersonAniEnum::Happy: return "happy";
        case PersonAniEnum::Happy1: return "happy1";
        case PersonAniEnum::Anger: return "anger";
        case PersonAniEnum::Stand1: return "stand1";
        case PersonAniEnum::Upset: return "upset";
    }
    return "";
}

namespace {

// Null for a missing bubble as well as a missing part, so callers need a single test.
engine::Transform* BubblePart(engine::GameObject* bubble, const char* path) {
    return bubble ? bubble->transform()->Find(path) : nullptr;
}

void SetPartSprite(engine::GameObject* bubble, const char* path, const std::string& sprite) {
    engine::Transform* t = BubblePart(bubble, path);
    if (auto* image = t ? t->gameObject()->GetComponent<engine::Image>() : nullptr)
        image->SetSprite(sprite);
}

// Shows the header layer on first need. The second lookup may still find none, which TakeBubble
// allows for.
HeaderDlg* Headers() {
    UIManager* ui = UIManager::Instance();
    if (!ui->GetLayer<HeaderDlg>()) ui->ShowLayer<HeaderDlg>();
    return ui->GetLayer<HeaderDlg>();
}

}  // namespace

// ---- life ----

void BaseCustomer::Init(const std::shared_ptr<BaseOrderInfo>& order) {
    animator = GetComponentInChildren<engine::Animator>(true);
    richAI = GetComponent<engine::NavAgent>();
    if (engine::NavAgent* ai = richAI.get()) ai->speed = 4;
    headPoint = transform()->Find("HeadPoint");
    personManager = OrderManager::Instance()->personManager.get();
    OrderInfo = order;
    // Patience grows with each full ten technology levels: at level 25, a = 2 + 1 = 3, and the
    // wait is drawn between 180 and 270 s.
    const int32_t a = UserData::Instance()->technologyLevel / 10 + 1;
    standTotalTime = static_cast<float>(engine::Random::Range(a * 60, a * 90));
    isFirstShowBubble = true;
}

// Needs Init first, since personManager is used here without a check. A new customer walks in; any
// other is placed at the desk with its bubble at once.
void BaseCustomer::Appear(bool isNewCustomer) {
    if (!OrderInfo) return;
    // The desk place is marked as used before the walk starts, so it is already taken while the
    // customer is on the way.
    personManager->AddUsedDeskPosIdx(OrderInfo->deskPosIdx);
    if (isNewCustomer) {
        // Agent and transform are both moved, so the walk starts from the same point in each.
        if (engine::NavAgent* ai = richAI.get()) ai->Warp(GetAppearPos());
        transform()->SetPosition(GetAppearPos());
        MoveToFrontDesk();
        PlayCustomerState(CustomerStateEnum::Moving);
        return;
    }
    transform()->SetPosition(PersonManager::GetStandPos(OrderInfo->deskPosIdx));
    if (engine::NavAgent* ai = richAI.get()) ai->Warp(transform()->position());
    CreatHeaderBubble();
    PlayCustomerState(CustomerStateEnum::Stand);
}

void BaseCustomer::MoveToFrontDesk() {
    if (engine::NavAgent* ai = richAI.get()) ai->SetDestination(PersonManager::GetStandPos(OrderInfo->deskPosIdx));
    StartCoroutine(WalkToDesk());
}

engine::Routine BaseCustomer::WalkToDesk() {
    // Gives the agent a frame to take up the new destination before Update begins to ask whether
    // its path has ended.
    co_yield nullptr;
    isMoving = true;
    moveCallBack = Action(this, [this] {
        CreatHeaderBubble();
        PlayCustomerState(CustomerStateEnum::Stand);
    });
    PlayAni(PersonAniEnum::Walk);
}

void BaseCustomer::Update() {
    if (isMoving) {
        engine::NavAgent* ai = richAI.get();
        // Without an agent the walk counts as finished at once, so the arrival or leaving step
        // still runs.
        if (!ai || ai->reachedEndOfPath()) {
            isMoving = false;
            PlayAni(PersonAniEnum::Stand);
            // Moved out and cleared before the call, because the callback may end this customer's
            // visit and must not run a second time.
            Action done = std::move(moveCallBack);
            moveCallBack = nullptr;
            if (done) done();
        }
    }
    // Time counts only while standing; another state pauses the count instead of restarting it.
    // When the limit is reached the count returns to 0, so a customer left waiting complains again
    // after another full wait.
    if (mStateEnum != CustomerStateEnum::Stand) return;
    standTimer += engine::Time::deltaTime();
    if (standTimer >= standTotalTime) {
        standTimer = 0;
        PlayCustomerState(CustomerStateEnum::LongTime);
    }
}

void BaseCustomer::Leave(bool isCompleteOrder) {
    if (isCompleteOrder) {
        PlayCustomerState(CustomerStateEnum::Happy);
        PlayAni(PersonAniEnum::Happy);
    } else {
        PlayCustomerState(CustomerStateEnum::Refuse);
        PlayAni(PersonAniEnum::Anger);
    }
    // Stops a WalkToDesk still in its one-frame wait, which would otherwise put the desk callback
    // in place after the leaving began. It must come before StartCoroutine, or it would stop the
    // leaving as well.
    StopAllCoroutines();
    isMoving = false;
    StartCoroutine(LeaveRoutine(isCompleteOrder));
}

engine::Routine BaseCustomer::LeaveRoutine(bool isCompleteOrder) {
    // The figure stays for the length of its reaction clip, and the bubble with it, since the
    // Moving state further down is what gives the bubble back.
    co_yield engine::WaitForSeconds(ClipLength(isCompleteOrder ? PersonAniEnum::Happy : PersonAniEnum::Anger));
    if (engine::NavAgent* ai = richAI.get()) ai->SetDestination(GetBackPos());
    // The same one-frame wait as in WalkToDesk, before Update checks the new path.
    co_yield nullptr;
    PlayCustomerState(CustomerStateEnum::Moving);
    isMoving = true;
    moveCallBack = Action(this, [this] { LeaveCallBack(); });
    PlayAni(PersonAniEnum::Walk);
}

void BaseCustomer::LeaveCallBack() {
    isMoving = false;
    // The component goes with this call; the figure stays pooled without it.
    PoolManager::Instance()->PushItem(PoolKey(), gameObject(), 0);
    if (personManager) personManager->RemoveCustomer(OrderInfo.get());
    engine::Object::Destroy(this);
}

void BaseCustomer::ClearImmediately() {
    // LeaveCallBack does not touch the bubble. On the normal way out the Moving state has already
    // returned it, but this shortcut skips that state.
    RecycleHeaderBubble();
    LeaveCallBack();
}

glm::vec3 BaseCustomer::GetAppearPos() const { return PersonManager::GetRestRoomEnterPos(); }
glm::vec3 BaseCustomer::GetBackPos() const { return PersonManager::GetRestRoomExitPos(); }

std::string BaseCustomer::PoolKey() const {
    return PersonManager::GetCustomerName(OrderInfo ? static_cast<int32_t>(OrderInfo->customerEnum) : -1) + "Customer";
}

glm::vec3 BaseCustomer::CameraLookAtPos() const {
    // Aims 2 units below the head point, or below the figure's own position when there is no head
    // point: a head at y = 3 gives y = 1.
    const engine::Transform* head = headPoint.get();
    return (head ? head->position() : transform()->position()) - glm::vec3(0, 2, 0);
}

float BaseCustomer::ClipLength(PersonAniEnum ani) const {
    return Tool::GetAniClipLength(animator.get(), PersonAniName(ani));
}

void BaseCustomer::PlayAni(PersonAniEnum ani) {
    if (engine::Animator* a = animator.get()) a->Play(PersonAniName(ani));
}

// ---- desk ----

void BaseCustomer::OnArriveDesk() {
    // CloseLookAndHideBubbles hides the customers' bubbles when a dialog opens; one who arrives
    // while a dialog is up has to hide its new bubble itself.
    if (OrderManager::Instance()->IsShowOrderLayer()) HideBubble();
    PlayAni(PersonAniEnum::Stand);
    if (OrderInfo) OrderInfo->isArriveDesk = true;
    glm::vec3 look = PersonManager::GetDeskLookPos() - transform()->position();
    // The height is dropped so that the figure turns without tilting. A customer almost on the
    // look point keeps its rotation, as a vector of zero length cannot be normalized.
    look.y = 0;
    if (glm::length(look) > 1e-4f) transform()->SetRotation(engine::Mathf::LookRotation(glm::normalize(look)));
}

void BaseCustomer::PlayCustomerState(CustomerStateEnum state) {
    mStateEnum = state;
    switch (state) {
        // Moving only gives the bubble back; the callers start the walk and its animation
        // themselves.
        case CustomerStateEnum::Moving: RecycleHeaderBubble(); break;
        case CustomerStateEnum::Stand:
            PlayAni(PersonAniEnum::Stand);
            PlayBubbleState(CustomerBubbleEnum::Order);
            break;
        case CustomerStateEnum::Happy: PlayBubbleState(CustomerBubbleEnum::Happy); break;
        case CustomerStateEnum::Refuse: PlayBubbleState(CustomerBubbleEnum::Refuse); break;
        case CustomerStateEnum::LongTime: PlayLongTimeState(); break;
    }
}

void BaseCustomer::PlayLongTimeState() {
    PlayAni(PersonAniEnum::Upset);
    PlayBubbleState(CustomerBubbleEnum::LongTime);
    // The timer is not cancelled when the state changes, so the check is needed: a customer sent
    // away during the clip is by then in Happy, Refuse or Moving and must not be put back to
    // standing.
    TimeManager::Instance()->InvokeMethod(Action(this, [this] {
        if (mStateEnum == CustomerStateEnum::LongTime) PlayCustomerState(CustomerStateEnum::Stand);
    }), ClipLength(PersonAniEnum::Upset), 0, 1);
}

void BaseCustomer::PlayStandState() {
    PlayAni(PersonAniEnum::Stand);
    PlayBubbleState(CustomerBubbleEnum::Order);
}

void BaseCustomer::PlayBubbleState(CustomerBubbleEnum bubble) {
    engine::GameObject* go = headerBubble.get();
    // Without a bubble there is nothing to animate, but the state set by the caller still holds.
    if (!go) return;
    engine::Transform* order = BubblePart(go, "Order");
    engine::Transform* tip = BubblePart(go, "Tip");
    if (!order || !tip) return;
    // An earlier sequence would go on scaling the same two parts, so it ends before their scales
    // are reset.
    bubbleSeq.Kill();
    order->SetLocalScale(glm::vec3(0));
    tip->SetLocalScale(glm::vec3(0));
    bubbleSeq = engine::Tweens::NewSequence();
    bubbleSeq.SetOwner(this);
    if (bubble == CustomerBubbleEnum::Order) {
        // The first order bubble after Init appears at full size at once. Later ones come back
        // from a mood: the tip shrinks for 0.3 s, then the order grows for 0.3 s.
        if (isFirstShowBubble) {
            order->SetLocalScale(glm::vec3(1));
            isFirstShowBubble = false;
            return;
        }
        tip->SetLocalScale(glm::vec3(1));
        bubbleSeq.Append(engine::DOScale(tip, glm::vec3(0), 0.3f));
        bubbleSeq.Append(engine::DOScale(order, glm::vec3(1), 0.3f).SetEase(engine::Ease::OutBack));
        return;
    }
    // The reverse of the order case: the order shrinks away first, then the tip grows in its
    // place.
    order->SetLocalScale(glm::vec3(1));
    bubbleSeq.Append(engine::DOScale(order, glm::vec3(0), 0.3f));
    bubbleSeq.Append(engine::DOScale(tip, glm::vec3(1), 0.3f).SetEase(engine::Ease::OutBack));
    // The draw is 0 to 99: up to 50 shows a face, from 51 on a line of text, so a face is very
    // slightly more likely (51 in 100).
    const int32_t g = engine::Random::Range(0, 100);
    engine::Transform* face = BubblePart(go, "Tip/Face");
    engine::Transform* txt = BubblePart(go, "Tip/TXT");
    if (face) face->gameObject()->SetActive(g <= 50);
    if (txt) txt->gameObject()->SetActive(g > 50);
    if (g <= 50) {
        SetPartSprite(go, "Tip/Face/FaceImg",
                      bubble == CustomerBubbleEnum::Happy ? GetRandomHappySprite() : GetRandomUpsetSprite());
    } else if (engine::Transform* line = BubblePart(go, "Tip/TXT/Text")) {
        if (auto* text = line->gameObject()->GetComponent<engine::Text>()) text->SetText(GetRandomTalk(bubble));
    }
}

std::string BaseCustomer::GetRandomTalk(CustomerBubbleEnum bubble) const {
    auto db = ConfigManager::Instance().GetDatabase<CustomerBubbleTextConfigDatabase>();
    std::vector<const CustomerBubbleTextConfigData*> rows;
    if (db) {
        // A row fits when its type is the bubble's number and its orderType is either 0, which
        // suits every customer, or this customer's own.
        for (const auto& row : db->GetAllDataList())
            if (row->type == static_cast<int32_t>(bubble) && (row->orderType == 0 || row->orderType == GetCustomerType()))
                rows.push_back(row.get());
    }
    if (rows.empty()) return "无话可说";
    return rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(rows.size())))]->talk;
}

std::string BaseCustomer::GetRandomHappySprite() {
    // The upper bound is excluded, so the name ends in 1 to 4; the upset faces are drawn the same
    // way.
    return "UIImg/Order/biaoqing_gaoxing" + std::to_string(engine::Random::Range(1, 5));
}

std::string BaseCustomer::GetRandomUpsetSprite() {
    return "UIImg/Order/biaoqing_shengqi" + std::to_string(engine::Random::Range(1, 5));
}

void BaseCustomer::SetCanvasOrder() {
    engine::GameObject* go = headerBubble.get();
    if (!go || !OrderInfo) return;
    // The desk place decides which bubble lies on top: place 3 gets order -17 and covers place 2
    // at -18.
    if (auto* canvas = go->GetComponent<engine::Canvas>()) canvas->SetSortingOrder(OrderInfo->deskPosIdx - 20);
}

void BaseCustomer::ShowBubble() {
    if (engine::GameObject* go = headerBubble.get()) go->SetActive(true);
}

void BaseCustomer::HideBubble() {
    if (engine::GameObject* go = headerBubble.get()) go->SetActive(false);
}

void BaseCustomer::TakeBubble(HeaderState state) {
    HeaderDlg* headers = Headers();
    // The bubble answers taps only while the customer stands; during a walk or a reaction they are
    // ignored.
    BaseHeaderBtn* btn = headers ? headers->ShowClickStateHeader(state, headPoint.get(), Action(this, [this] {
        if (mStateEnum == CustomerStateEnum::Stand) OnBubbleClick();
    })) : nullptr;
    // Stored before OnArriveDesk, which may have to hide it. With no bubble to be had, the arrival
    // is still carried out.
    headerBubble = btn ? btn->gameObject() : nullptr;
    OnArriveDesk();
}

void BaseCustomer::GiveBackBubble(HeaderState state) {
    engine::GameObject* go = headerBubble.get();
    if (!go) return;
    // The sequence must end before the bubble goes back, or it would keep scaling a bubble that
    // another customer may hold by then. A second call finds `headerBubble` null and returns
    // early.
    bubbleSeq.Kill();
    if (HeaderDlg* headers = UIManager::Instance()->GetLayer<HeaderDlg>()) headers->PushRoleStateHeader(state, go);
    headerBubble = nullptr;
}

template <class Dlg>
void BaseCustomer::OpenOrderLayer() {
    SoundManager::Instance()->Play("ShowWindow");
    // The callback below holds its own share of the order, so it does not depend on this customer
    // still being there when the main layer has been hidden.
    std::shared_ptr<BaseOrderInfo> order = OrderInfo;
    auto open = [order] {
        // An order of another type than the dialog expects opens nothing.
        if (auto typed = std::dynamic_pointer_cast<typename Dlg::OrderType>(order))
            UIManager::Instance()->ShowLayer<Dlg>(typed);
    };
    UIManager* ui = UIManager::Instance();
    // A main screen never loaded has nothing to hide first.
    if (ui->GetLayer<MainLayer>()) ui->HideLayer<MainLayer>(open);
    else open();
    CloseLookAndHideBubbles();
}

void BaseCustomer::CloseLookAndHideBubbles() {
    // Only the camera part depends on the camera manager; the bubbles are hidden either way.
    if (CameraManager::HasInstance()) {
        CameraManager* cam = CameraManager::Instance();
        cam->isBanCamera = true;
        cam->CloseLook(CameraLookAtPos(), 0, nullptr);
    }
    if (personManager) personManager->HideAllCustomerBubble();
}

// ---- common customer ----

void Customer::Init(const std::shared_ptr<BaseOrderInfo>& order) {
    BaseCustomer::Init(order);
    // The same order under its own type, or null when it is of another kind; the methods below
    // check for that.
    mOrderInfo = std::dynamic_pointer_cast<game::OrderInfo>(order);
}

glm::vec3 Customer::GetAppearPos() const {
    if (!mOrderInfo) return BaseCustomer::GetAppearPos();
    // What was ordered decides the way in: prop buyers come through the rest room, ship buyers
    // from the ship-off point. GetBackPos pairs the cases in the same way, with the rest room's
    // exit in place of its entrance.
    switch (static_cast<OrderObjectEnum>(mOrderInfo->configData.orderObject)) {
        case OrderObjectEnum::Prop: return PersonManager::GetRestRoomEnterPos();
        case OrderObjectEnum::Ship: return PersonManager::GetShipOffPos();
    }
    return glm::vec3(0);
}

glm::vec3 Customer::GetBackPos() const {
    if (!mOrderInfo) return BaseCustomer::GetBackPos();
    switch (static_cast<OrderObjectEnum>(mOrderInfo->configData.orderObject)) {
        case OrderObjectEnum::Prop: return PersonManager::GetRestRoomExitPos();
        case OrderObjectEnum::Ship: return PersonManager::GetShipOffPos();
    }
    return glm::vec3(0);
}

void Customer::CreatHeaderBubble() {
    // Comes first, because the picture, the colour and the sorting order below are all set on the
    // bubble it takes.
    TakeBubble(HeaderState::CustomerBubble);
    engine::GameObject* go = headerBubble.get();
    if (go && mOrderInfo) {
        SetPartSprite(go, "Order/GoodsImg", OrderManager::Instance()->GetOrderGoodsIconPath(*mOrderInfo));
        UpdateBubbleColor();
        // The arrow is shown while the mainline index is 0 or 1.
        if (engine::Transform* arrow = BubblePart(go, "Order/ArrowImg"))
            arrow->gameObject()->SetActive(OrderModel::Instance()->mainlineOrderIdx < 2);
        // Keeps the colour current while the bubble is held; RecycleHeaderBubble takes the
        // listener off again.
        EventManager::Instance()->AddEvent("UpdateRes", this, &Customer::UpdateBubbleColor, EventOrderEnum::First);
    }
    SetCanvasOrder();
    if (!mOrderInfo) return;
    GuideManager* guide = GuideManager::Instance();
    // The order of this list is the priority: the first step whose trigger fits is started and the
    // loop ends, so one arrival starts at most one step.
    for (GuideMainStep step : {GuideMainStep::FirstCustomer, GuideMainStep::FirstMake, GuideMainStep::FirstOrder,
                               GuideMainStep::BuildProductionUnits}) {
        // An order whose resEnum is 1100 or less does not start this step.
        if (step == GuideMainStep::BuildProductionUnits && mOrderInfo->configData.resEnum <= 1100) continue;
        if (!guide->CheckTrigger(step, 0, false)) continue;
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", step, 0);
        break;
    }
}

void Customer::UpdateBubbleColor() {
    engine::Transform* bg = BubblePart(headerBubble.get(), "Order/Bg");
    auto* image = bg ? bg->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image || !mOrderInfo) return;
    const auto& wanted = mOrderInfo->configData.orderRes;
    std::vector<ResEnum> ids;
    for (const auto& g : wanted) ids.push_back(static_cast<ResEnum>(g.type));
    UserCtrl* wallet = UserCtrl::Instance();
    // Tried from best to worst: green when the wallet covers the whole order, white when it falls
    // short but all the resources are unlocked, pink when one of them is still locked.
    if (wallet->IsResAllEnough(wanted, false, false)) image->SetColor(engine::Color(32 / 255.0f, 1, 31 / 255.0f));
    else if (wallet->IsAllResUnlock(ids)) image->SetColor(engine::Color::white());
    else image->SetColor(engine::Color(1, 148 / 255.0f, 1));
}

void Customer::RecycleHeaderBubble() {
    // The Moving state also comes when a new customer sets out, before it has a bubble; there is
    // then nothing to return.
    if (!headerBubble.get()) return;
    GiveBackBubble(HeaderState::CustomerBubble);
    EventManager::Instance()->DelEvent("UpdateRes", this, &Customer::UpdateBubbleColor);
}

bool Customer::TapStartsSteelLesson() {
    auto task = MainLineTaskData::Instance()->GetMainTaskData(0);
    // The steel works' lesson starts from its first sub-step only: a tap while
    // it runs opens the order as any other.
    return task && task->taskCount == 2 && GuideManager::Instance()->CheckTrigger(GuideMainStep::BuildSteel, 0, true);
}

void Customer::OnBubbleClick() {
    GuideManager* guide = GuideManager::Instance();
    if (TapStartsSteelLesson()) {
        SoundManager::Instance()->Play("ShowWindow");
        // The lesson takes the place of the order dialog for this tap. Sub-step 0 starts before
        // the camera moves, and the camera's callback ends it and starts sub-step 1.
        EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::BuildSteel, 0);
        if (CameraManager::HasInstance())
            CameraManager::Instance()->SetTarget(transform(), false, Action([] {
                EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::BuildSteel, 0);
                EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", GuideMainStep::BuildSteel, 1);
            }), false);
        return;
    }
    OpenOrderLayer<OfflineOrderLayer>();
    // One tap ends at most one guide step, with FirstMake tried before FirstOrder.
    if (guide->CheckTriggerOver(GuideMainStep::FirstMake, 0, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::FirstMake, 0);
    else if (guide->CheckTriggerOver(GuideMainStep::FirstOrder, 0, false))
        EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", GuideMainStep::FirstOrder, 0);
}

// ---- special and resource customers ----

void SpecialCustomer::Init(const std::shared_ptr<BaseOrderInfo>& order) {
    BaseCustomer::Init(order);
    // Null when the order is not a special one.
    mOrderInfo = std::dynamic_pointer_cast<SpecialOrderInfo>(order);
}

void SpecialCustomer::CreatHeaderBubble() {
    // Must come before SetCanvasOrder, which works on the bubble taken here.
    TakeBubble(HeaderState::SpecialCustomerBubble);
    SetCanvasOrder();
}

void SpecialCustomer::RecycleHeaderBubble() { GiveBackBubble(HeaderState::SpecialCustomerBubble); }

void SpecialCustomer::OnBubbleClick() { OpenOrderLayer<SpecialOrderLayer>(); }

void ResCustomer::Init(const std::shared_ptr<BaseOrderInfo>& order) {
    BaseCustomer::Init(order);
    mOrderInfo = std::dynamic_pointer_cast<ResOrderInfo>(order);
}

void ResCustomer::CreatHeaderBubble() {
    TakeBubble(HeaderState::ResCustomerBubble);
    // Only the order needs a check, as SetPartSprite passes over a missing bubble.
    if (mOrderInfo)
        SetPartSprite(headerBubble.get(), "Order/GoodsImg",
                      UserCtrl::Instance()->GetResSpritePath(static_cast<ResEnum>(mOrderInfo->data.resEnum)));
    SetCanvasOrder();
}

void ResCustomer::RecycleHeaderBubble() { GiveBackBubble(HeaderState::ResCustomerBubble); }

void ResCustomer::OnBubbleClick() { OpenOrderLayer<ResOrderLayer>(); }

// ---- link crossing ----

void MyLinkTraverser::OnEnable() {
    ai = GetComponent<engine::NavAgent>();
    // The handler captures this component, so OnDisable has to take it off the agent; otherwise
    // the agent could call into a component that is disabled or gone.
    if (engine::NavAgent* agent = ai.get())
        agent->onTraverseOffMeshLink = [this](const engine::OffMeshLinkData& data) -> engine::Routine {
            return Traverse(data.endPos);
        };
}

void MyLinkTraverser::OnDisable() {
    if (engine::NavAgent* agent = ai.get()) agent->onTraverseOffMeshLink = nullptr;
}

// `end` is taken by value because the routine is still running after the link data it came from
// may have gone.
engine::Routine MyLinkTraverser::Traverse(glm::vec3 end) {
    // The figure pauses for 0.3 s and then appears at the far end of the link, with no movement in
    // between.
    co_yield engine::WaitForSeconds(0.3f);
    transform()->SetPosition(end);
}

}  // namespace game
