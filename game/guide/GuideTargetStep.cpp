/*
 * Gives tutorial steps a shared toolkit for finding the scene object they point at, driving the
 * guide overlay and the camera, and withdrawing while the player cannot act. A step's start passes
 * through OwnStart, which filters out other steps' events and hands back the overlay to draw on.
 * Work that finishes later, such as a camera move or a wait, looks the overlay up again and checks
 * that the step still exists. A step that must withdraw registers its (main step, sub-step) pair
 * in a process-wide set, so one wait at a time exists per pair.
 */
#include "game/guide/GuideTargetStep.h"

#include <set>
#include <utility>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/EventManager.h"
#include "game/core/MonoUtility.h"
#include "game/core/UserCtrl.h"
#include "game/economy/Customer.h"
#include "game/economy/OrderModel.h"
#include "game/guide/GuideDlg.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(GuideTargetStep);

namespace {

// The first path segment is looked up by object name across the scene, the rest relative to it:
// "A/B/C" finds "A", then "B/C" below it. A path without a slash yields the root itself.
engine::Transform* FindFromRoot(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    engine::GameObject* root = engine::GameObject::Find(rootName);
    if (!root) return nullptr;
    engine::Transform* t = root->transform();
    return slash == std::string::npos ? t : t->Find(path.substr(slash + 1));
}

}  // namespace

// A live direct reference wins over the path. Leading "../" parts climb from this step's own
// transform, so "../../A/B" goes up two parents and then searches "A/B"; other paths start at a
// named root. Null when nothing is set or the climb runs past the top.
engine::Transform* GuideTargetStep::Target() const {
    if (engine::Transform* t = target.get()) return t;
    if (targetPath.empty()) return nullptr;
    std::string rest = targetPath;
    auto upward = [&rest] { return rest == ".." || rest.rfind("../", 0) == 0; };
    if (!upward()) return FindFromRoot(rest);
    engine::Transform* from = transform();
    while (from && upward()) {
        from = from->parent();
        // A bare ".." or a trailing "../" has nothing after it and leaves rest empty, which makes
        // the ancestor reached the target.
        rest = rest.size() > 3 ? rest.substr(3) : std::string();
    }
    if (!from) return nullptr;
    return rest.empty() ? from : from->Find(rest);
}

// Relies on the step sitting exactly three levels below the architecture's object; a different
// nesting gives null.
BaseArchitecture* GuideTargetStep::OwnArchitecture() const {
    engine::Transform* t = transform();
    for (int i = 0; i < 3 && t; ++i) t = t->parent();
    return t ? t->gameObject()->GetComponent<BaseArchitecture>() : nullptr;
}

// Null means either that the event belongs to another step or that no overlay exists, so callers
// must stop on it. The Start status is written before the overlay is fetched and stays even if
// that yields null.
GuideDlg* GuideTargetStep::OwnStart(GuideMainStep main, int32_t step, bool show, bool markStarted) {
    BaseGuideStep::OnEventGuideSubStepStart(main, step);
    if (!IsMine(main, step)) return nullptr;
    if (markStarted) StepData().status = GuideStepData::GuideStepStatus::Start;
    return show ? ShowOverlay() : Overlay();
}

// The overlay is fetched when the callback runs, not captured now, since the dialog may be
// replaced or closed in between. If the step or the overlay is gone by then, the continuation is
// dropped silently.
std::function<void()> GuideTargetStep::WhileThere(std::function<void(GuideDlg*)> then) {
    engine::Ref<GuideTargetStep> self(this);
    return [self, then] {
        GuideDlg* overlay = Overlay();
        if (self && overlay && then) then(overlay);
    };
}

// Needs a non-null dlg. Without a camera manager the continuation runs at once, inside this call.
void GuideTargetStep::BanAndZoom(GuideDlg* dlg, std::function<void(GuideDlg*)> then) {
    dlg->SetBanClick();
    auto next = WhileThere(std::move(then));
    if (CameraManager::HasInstance()) CameraManager::Instance()->SetFov(25, 0.5f, Action(next));
    else next();
}

GuideDlg* GuideTargetStep::Overlay() { return UIManager::Instance()->GetLayer<GuideDlg>(); }

GuideDlg* GuideTargetStep::ShowOverlay() {
    UIManager::Instance()->ShowLayer<GuideDlg>();
    return Overlay();
}

void GuideTargetStep::BanCamera(bool ban) {
    if (CameraManager::HasInstance()) CameraManager::Instance()->isBanCamera = ban;
}

void GuideTargetStep::RaiseOver(GuideMainStep main, int32_t step) {
    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", main, step);
}

void GuideTargetStep::RaiseStart(GuideMainStep main, int32_t step) {
    EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", main, step);
}

void GuideTargetStep::PointAt(GuideDlg* dlg, float scale, engine::Transform* at) {
    if (!dlg) return;
    dlg->ClearAll();
    dlg->SetMaskBg(scale, at, true, 0.1f);
    dlg->SetCenterClick(true);
}

namespace {

// Prefers the customer holding the first offline order; failing that, the first one found with a
// visible bubble. Customers without an active bubble are skipped, so callers may use headerBubble
// of the result unchecked.
Customer* CustomerAtDesk() {
    const auto& orders = OrderModel::Instance()->offlineOrderList;
    const OrderInfo* first = orders.empty() ? nullptr : orders.front().get();
    Customer* any = nullptr;
    for (Customer* customer : engine::World::Get().FindObjectsOfType<Customer>()) {
        engine::GameObject* bubble = customer->headerBubble.get();
        if (!bubble || !bubble->activeInHierarchy()) continue;
        if (first && customer->mOrderInfo.get() == first) return customer;
        if (!any) any = customer;
    }
    return any;
}

}  // namespace

engine::Transform* GuideTargetStep::DeskCustomerBubble() {
    Customer* customer = CustomerAtDesk();
    return customer ? customer->headerBubble->transform() : nullptr;
}

engine::Transform* GuideTargetStep::DeskCustomer() {
    Customer* customer = CustomerAtDesk();
    return customer ? customer->transform() : nullptr;
}

// Applies to sub-step 0 alone, and needs both the gate's consent and a customer with a visible
// bubble.
bool GuideTargetStep::DueAtDeskCustomer() const {
    return stepIndex == 0 && GuideManager::Instance()->CheckTrigger(mainId, 0, false) && DeskCustomer();
}

void GuideTargetStep::AtDeskCustomer(GuideDlg* dlg, std::function<void(GuideDlg*)> then) {
    dlg->SetBanClick();
    auto next = WhileThere(std::move(then));
    engine::Transform* customer = CameraManager::HasInstance() ? DeskCustomer() : nullptr;
    if (customer) CameraManager::Instance()->SetTarget(customer, false, Action(next), false);
    else next();
}

engine::Transform* GuideTargetStep::DistrictUnlockButton(int32_t district) {
    UnlockDistrictObj* cover = UnlockDistrictManager::Instance()->Cover(district);
    BaseHeaderBtn* header = cover ? cover->header.get() : nullptr;
    return header ? header->transform() : nullptr;
}

void GuideTargetStep::ContinueOnTap(GuideDlg* dlg, Action then) {
    if (dlg) dlg->SetBgBtClickMethod(std::move(then), true);
}

void GuideTargetStep::SeeThroughTap(GuideDlg* dlg, Action then) {
    if (!dlg) return;
    dlg->SetBgColor(engine::Color::clear());
    dlg->SetBgBtClickMethod(std::move(then), true);
}

// The tap handler captures just the two ids, so it does not depend on this step object still
// existing.
void GuideTargetStep::TalkThenTapOver(GuideDlg* dlg, int32_t talkId, float posY, GuideMainStep main, int32_t step) {
    if (!dlg) return;
    dlg->ClearAll();
    dlg->SetTalkTip(talkId, posY, 0.1f, false);
    SeeThroughTap(dlg, Action([main, step] { RaiseOver(main, step); }));
}

void GuideTargetStep::CameraThen(engine::Transform* at, Action arrived) {
    if (CameraManager::HasInstance() && at) CameraManager::Instance()->SetTarget(at, false, std::move(arrived), false);
    else if (arrived) arrived();
}

// The wait also ends when the step is destroyed, otherwise it would poll forever for a target
// nobody needs. A negative talkId points without any talk.
void GuideTargetStep::PointWhenThere(float scale, int32_t talkId, float posY, std::function<engine::Transform*()> find,
                                     std::function<bool()> stepsAside) {
    engine::Ref<GuideTargetStep> self(this);
    MonoUtility::WaitUtil(
        CoroutineManager::Instance(), [self, find] { return !self || find() != nullptr; },
        [self, scale, talkId, posY, find, stepsAside] {
            GuideDlg* overlay = Overlay();
            if (!self || !overlay) return;
            // Lets the caller take over at the last moment; returning true leaves the overlay
            // untouched.
            if (stepsAside && stepsAside()) return;
            PointAt(overlay, scale, find());
            if (talkId >= 0) overlay->SetTalkTip(talkId, posY, 0.1f, false);
        });
}

namespace {

std::set<std::pair<int32_t, int32_t>>& WaitingAside() {
    static std::set<std::pair<int32_t, int32_t>> pairs;
    return pairs;
}

}  // namespace

// The camera ban is lifted here because the player needs to move freely while the step waits.
void GuideTargetStep::StepAside() {
    if (GuideDlg* dlg = Overlay()) dlg->ClearAll();
    UIManager::Instance()->HideLayer<GuideDlg>();
    BanCamera(false);
}

// True while the main layer is shown and no normal layer is shown along with it.
bool GuideTargetStep::InFreePlay() {
    UIManager* ui = UIManager::Instance();
    if (!ui->IsShowLayer<MainLayer>()) return false;
    for (BaseLayer* layer : ui->GetAllLayer())
        if (layer->layerEnum == LayerEnum::NormalLayer && UIManager::IsShowLayer(layer)) return false;
    return true;
}

bool GuideTargetStep::IsWaitingAside(GuideMainStep main, int32_t step) {
    return WaitingAside().count({static_cast<int32_t>(main), step}) > 0;
}

// The wait ends when the player may go on or when the sub-step is no longer due; in the latter
// case nothing is offered.
void GuideTargetStep::OfferAgainWhen(GuideMainStep main, int32_t step, bool isAutoTrigger, std::function<bool()> mayGoOn,
                                     Action offer) {
    const std::pair<int32_t, int32_t> key{static_cast<int32_t>(main), step};
    // A pair already waiting keeps its first wait, and the new offer is discarded.
    if (!WaitingAside().insert(key).second) return;
    // A restart inside the process drops the waits with their routines.
    engine::Statics::OnReset([] { WaitingAside().clear(); });
    auto due = [main, step, isAutoTrigger] { return GuideManager::Instance()->CheckTrigger(main, step, isAutoTrigger); };
    // The wait belongs to no dialog: it outlives the ones it waits for.
    MonoUtility::WaitUtil(
        CoroutineManager::Instance(), [due, mayGoOn] { return !due() || mayGoOn(); },
        [key, due, offer] {
            // Erased before the offer, because the offer may step aside again; with the key still
            // present that second wait would be refused and the step would never return.
            WaitingAside().erase(key);
            if (due() && offer) offer();
        });
}

// True means the step has withdrawn and the caller must not go on drawing it. With a cost of 100
// and 60 in hand it withdraws, and offers again once 100 is payable, the button is pressable and
// the player is in free play. An empty cost counts as payable, an unset pressable as pressable.
bool GuideTargetStep::StepAsideWhileShort(const std::vector<GoodsInfo>& cost, GuideMainStep main, int32_t step,
                                          bool isAutoTrigger, Action offer, std::function<bool()> pressable) {
    auto payable = [cost] { return cost.empty() || UserCtrl::Instance()->IsResAllEnough(cost, false, false); };
    auto canPress = [pressable] { return !pressable || pressable(); };
    if (payable() && canPress()) return false;
    StepAside();
    // Skipped when only pressable held the step back, since no goods are short then.
    if (!payable()) UserCtrl::Instance()->IsResAllEnough(cost, false, true);
    OfferAgainWhen(
        main, step, isAutoTrigger, [payable, canPress] { return payable() && canPress() && InFreePlay(); },
        std::move(offer));
    return true;
}

void GuideTargetStep::ResetFinger(GuideDlg* dlg) {
    engine::GameObject* finger = dlg ? dlg->guideAni.get() : nullptr;
    if (auto* rect = finger ? dynamic_cast<engine::RectTransform*>(finger->transform()) : nullptr)
        rect->SetAnchoredPosition({0.0f, 0.0f});
}

void GuideTargetStep::VisitFields(engine::Visitor& v) {
    BaseGuideStep::VisitFields(v);
    v("target", target);
    v("targetPath", targetPath);
}

}  // namespace game
