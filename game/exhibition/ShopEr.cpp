/*
 * Sets up a hall visitor, gives its state machine the operations it drives, and returns it to the
 * pool. Init fills the visit's data, fits the walking components and only then starts the stroll
 * state. The states in turn call the waypoint, movement, animation and bubble methods here.
 * nextPoint and lastPoint are the shared record of where the visitor is heading and where it came
 * from. The remark table at the end supplies the text for the talk bubbles.
 */
#include "game/exhibition/ShopEr.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/Avoidance.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Seeker.h"
#include "game/config/ConfigManager.h"
#include "game/core/PoolManager.h"
#include "game/economy/Customer.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exhibition/BoothPoint.h"
#include "game/exhibition/ExhibitionHeaders.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/MyRVOAgent.h"
#include "game/exhibition/ShopErBuy.h"
#include "game/exhibition/ShopErFsm.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ShopEr);

// The kind's value is the index, so 2 gives "SpacemanBlue" and the order of the names matters. A
// negative value becomes a huge size_t and, like any other value past the table, gives an empty
// name.
const char* VisitorName(OrderCustomerEnum kind) {
    static constexpr const char* names[] = {"PurpleBall", "SpacemanRed", "SpacemanBlue", "AnimeGirl",     "BlackKnight",
                                            "BlueNoteGirl", "Chicken",   "IronMan",      "SpacemanOrange"};
    const auto i = static_cast<size_t>(kind);
    return i < std::size(names) ? names[i] : "";
}

// Must reset what an earlier visit left on a pooled object. It does not touch personIndex or
// IsBuyCustomer, and the stroll state reads the latter in its Update to choose between buying and
// leaving.
void ShopEr::Init(const glm::vec3& pos, const std::shared_ptr<BoothPointData>& pointData,
                  const std::shared_ptr<BoothInfo>& booth, OrderCustomerEnum mOrderCus) {
    transform()->SetPosition(pos);
    nextPoint = pointData;
    firstPoint = pointData;
    lastPoint.reset();
    originPoint = pos;
    data = booth;
    goodsId = booth ? booth->id : 0;
    toArea = booth ? booth->index : 0;
    orderinfo = std::make_shared<ShopErOrderInfo>();
    orderinfo->customerEnum = mOrderCus;
    orderinfo->cfg = WarehouseMgr::Instance()->GetGoodsConfigById(goodsId);
    isCanMove = true;

    engine::GameObject* go = gameObject();
    if (auto* link = go->GetComponent<MyLinkTraverser>()) link->SetEnabled(false);
    // The desk customers' own walker would fight the hall's agent.
    if (auto* rich = go->GetComponent<engine::NavAgent>()) engine::Object::DestroyImmediate(rich);
    ani = engine::Ref<engine::Animator>(go->GetComponentInChildren<engine::Animator>());
    // This and the components below are looked up before being added, since a reused visitor
    // already carries them from its earlier visit.
    auto* smoother = go->GetComponent<engine::PathSmoother>();
    if (!smoother) smoother = go->AddComponent<engine::PathSmoother>();
    smoother->smoothType = engine::PathSmoother::SmoothType::OffsetSimple;
    smoother->offset = 2;
    if (!go->GetComponent<engine::Seeker>()) go->AddComponent<engine::Seeker>();
    auto* controller = go->GetComponent<engine::AvoidanceController>();
    if (!controller) controller = go->AddComponent<engine::AvoidanceController>();
    controller->radius = 0;
    auto* agent = go->GetComponent<MyRVOAgent>();
    if (!agent) agent = go->AddComponent<MyRVOAgent>();
    // Replaces the agent's defaults: it looks 5 units ahead along the path and slows down only in
    // the last half unit.
    agent->moveNextDist = 5;
    agent->slowdownDistance = 0.5f;
    rvoAgent = engine::Ref<MyRVOAgent>(agent);

    auto* fsm = go->GetComponent<ShopErFsm>();
    if (!fsm) fsm = go->AddComponent<ShopErFsm>();
    // Comes last because entering the stroll state at once uses nextPoint, the agent and the
    // animator, and finds the visitor through the machine.
    fsm->Init(this);
    fsm->Enter(EShopErState::Stroll);
}

// Leaves the current state first, so a buyer drops its event subscription, then removes the
// bubbles and finally pushes the object. The pool name comes from the order's customer kind, so
// orderinfo must still describe this object here.
void ShopEr::BackToPool() {
    if (auto* fsm = GetComponent<ShopErFsm>()) {
        fsm->OnClear();
        // A pooled visitor hears no refusals and keeps no bubbles.
        if (fsm->fsmState) fsm->fsmState->Leave();
        // Cleared so that the next visit's first Enter does not leave this state a second time.
        fsm->fsmState = nullptr;
    }
    HideTalk();
    HideBuy();
    const char* name = VisitorName(orderinfo ? orderinfo->customerEnum : OrderCustomerEnum::PurpleBall);
    PoolManager::Instance()->PushItem(name, gameObject());
}

void ShopEr::OnClear() {
    BackToPool();
    engine::Log::Info("销毁购买顾客");
}

void ShopEr::CleanNormal() { BackToPool(); }

// Only hides the bubbles and keeps both references; HideTalk and HideBuy remove them for good.
void ShopEr::HideTalkBoxAndBuyBox() {
    if (ShopErTalk* t = talkItem.get()) t->SetVisible(false);
    if (ShopErBuy* b = buyItem.get()) b->SetVisible(false);
}

glm::vec3 ShopEr::GetSalePoint() const { return ExhibitionMgr::Instance()->GetSalePoint(toArea); }

// Answers the offset from the sale point, not a yes or no; the buy state measures its length.
glm::vec3 ShopEr::CheckArrive() const { return transform()->position() - GetSalePoint(); }

// Shifts both waypoints together: with lastPoint A and nextPoint B, an answer of C leaves B and C.
// GetPoint is thus told where the visitor came from.
std::shared_ptr<BoothPointData> ShopEr::GetNextPoint() {
    if (!nextPoint) return nullptr;
    auto next = nextPoint->GetPoint(lastPoint.get(), nextPoint.get());
    // With nowhere to go the visitor keeps its waypoint.
    if (!next) return nextPoint;
    lastPoint = nextPoint;
    nextPoint = next;
    return nextPoint;
}

// Steps with firstPoint as the goal and leaves lastPoint as it was; without an answer nextPoint
// stays.
std::shared_ptr<BoothPointData> ShopEr::GetNearEndPoint() {
    if (!nextPoint || !firstPoint) return nextPoint;
    if (auto near = nextPoint->GetNearPoint(*firstPoint)) nextPoint = near;
    return nextPoint;
}

// Like GetNextPoint, but the step is chosen for the booth index in toArea.
std::shared_ptr<BoothPointData> ShopEr::GetToEndPoint() {
    if (!nextPoint) return nullptr;
    auto next = BoothPointData::GetToEndPoint(*nextPoint, toArea, lastPoint.get());
    if (!next) return nextPoint;
    lastPoint = nextPoint;
    nextPoint = next;
    return nextPoint;
}

bool ShopEr::CheckPointIsNearEnd(const BoothPointData& point) const { return point.CheckNearEnd(originPoint); }

void ShopEr::RovMove(const glm::vec3& pos) {
    if (MyRVOAgent* a = rvoAgent.get()) a->SetTarget(pos);
}

// Only halts the agent; its path is kept, and the answer to a later RovMove sets it going again.
void ShopEr::StopMove() {
    if (MyRVOAgent* a = rvoAgent.get()) a->isCanMove = false;
}

void ShopEr::PlayAni(const std::string& name) {
    if (engine::Animator* a = ani.get()) a->Play(name);
}

void ShopEr::ShowTalk(const std::string& str, float timeInterval) {
    if (ShopErTalk* t = ShopErTalk::ShowOver(talkItem, transform())) t->SetWord(str, timeInterval);
}

void ShopEr::HideTalk() {
    if (ShopErTalk* t = talkItem.get()) t->OnDestroyGame();
    talkItem = engine::Ref<ShopErTalk>();
}

// Overwrites buyItem without removing an earlier bubble, so HideBuy must come between two calls.
// Without the header dialog buyItem ends up empty and no bubble appears.
void ShopEr::ShowBuy() {
    auto* dlg = UIManager::Instance()->GetLayer<ExhibitionHeaderDlg>();
    auto* item = dlg ? dynamic_cast<ShopErBuy*>(dlg->CreateItem(transform(), EExhibitionHeader::Buy)) : nullptr;
    buyItem = engine::Ref<ShopErBuy>(item);
    if (!item) return;
    item->SetIcon(orderinfo);
    item->SetVisible(true);
}

void ShopEr::HideBuy() {
    if (ShopErBuy* b = buyItem.get()) b->OnDestroyGame();
    buyItem = engine::Ref<ShopErBuy>();
}

// ---- remarks ----

void ShopTalkManger::Init() {
    if (isInit) return;
    // Set before the load, so a missing table leaves the list empty and is not asked for again.
    isInit = true;
    if (auto table = ConfigManager::Instance().GetDatabase<ShopTalkConfigDatabase>()) mListTalk = table->GetAllDataArray();
}

std::string ShopTalkManger::TalkAward(int32_t type) const {
    std::vector<const ShopTalkConfigData*> rows;
    for (const auto& row : mListTalk)
        if (row && row->type == type) rows.push_back(row.get());
    if (rows.empty()) return {};
    // The upper bound is exclusive: three matching rows give an index from 0 to 2.
    return rows[engine::Random::Range(0, static_cast<int32_t>(rows.size()))]->describe;
}

}  // namespace game
