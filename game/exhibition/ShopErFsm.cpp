/*
 * Runs a visitor's behaviour as a machine of four states. A visitor strolls between waypoints; a
 * buyer breaks this up with waits, then goes to its sale point and shows its bubble, while a
 * stroller goes straight to leaving. A buyer leaves once it is refused or has waited too long.
 * Leaving walks back through the waypoints to the origin, where the manager clears the visitor.
 * States act through the ShopEr held by the machine and switch by calling its Enter, after which
 * they must return at once.
 */
#include "game/exhibition/ShopErFsm.h"

#include <limits>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/exhibition/BoothPoint.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/exhibition/MyRVOAgent.h"
#include "game/exhibition/ShopEr.h"
#include "game/ui/UIEventKey.h"

namespace game {

ENGINE_REGISTER_CLASS(ShopErFsm);

const char* ShopErStateName(EShopErState state) {
    switch (state) {
        case EShopErState::Wait: return "Wait";
        case EShopErState::Stroll: return "Stroll";
        case EShopErState::Buy: return "Buy";
        case EShopErState::Leave: return "Leave";
    }
    return "";
}

// Compares the squared length, so reach is a squared distance: 4 means within 2 units. The first
// test lets a zero vector count as arrived whatever the reach.
bool WithinReach(const glm::vec3& v, float reach) {
    const float l2 = glm::dot(v, v);
    return l2 < std::numeric_limits<float>::denorm_min() || l2 <= reach;
}

// ---- the machine ----

void ShopErFsm::Init(ShopEr* visitor) {
    shopEr = engine::Ref<ShopEr>(visitor);
    durTime = 0;
}

// Leaves the old state before entering the new one, so subscriptions and bubbles never overlap.
// State objects are created on first use and kept, so their fields outlast a switch and each Enter
// must reset what should start afresh.
void ShopErFsm::Enter(EShopErState state) {
    if (fsmState) fsmState->Leave();
    auto& slot = stateDic[state];
    if (!slot) {
        switch (state) {
            case EShopErState::Wait: slot = std::make_unique<ShopErWaitState>(); break;
            case EShopErState::Stroll: slot = std::make_unique<ShopErStrollState>(); break;
            case EShopErState::Buy: slot = std::make_unique<ShopErBuyState>(); break;
            case EShopErState::Leave: slot = std::make_unique<ShopErLeaveState>(); break;
        }
        // Set before the state's Enter runs, because Visitor() and Position() depend on them.
        slot->fsm = this;
        slot->trans = engine::Ref<engine::Transform>(transform());
        slot->obj = engine::Ref<engine::GameObject>(gameObject());
    }
    fsmState = slot.get();
    current = state;
    engine::Log::Info(std::string("state:") + ShopErStateName(state));
    fsmState->Enter();
}

void ShopErFsm::Update() {
    ShopEr* visitor = shopEr.get();
    // While isCanMove is false no state timer advances, so a buyer held by its dialog cannot run
    // out of patience.
    if (!fsmState || !visitor || !visitor->isCanMove) return;
    fsmState->Update();
    durTime += engine::Time::deltaTime();
}

void ShopErFsm::OnDestroy() {
    // A buyer destroyed while buying still gives up its subscription.
    if (fsmState) fsmState->Leave();
    fsmState = nullptr;
}

ShopEr* ShopErBaseState::Visitor() const { return fsm ? fsm->shopEr.get() : nullptr; }

glm::vec3 ShopErBaseState::Position() const {
    engine::Transform* t = trans.get();
    return t ? t->position() : glm::vec3(0);
}

// ---- wait ----

void ShopErWaitState::Enter() {
    // Stands for 2 to 4 seconds, then goes back to strolling.
    CD = engine::Random::Range(2.0f, 4.0f);
    durTime = 0;
    if (ShopEr* v = Visitor()) v->PlayAni("stand");
}

void ShopErWaitState::Update() {
    durTime += engine::Time::deltaTime();
    if (durTime >= CD) fsm->Enter(EShopErState::Stroll);
}

// ---- stroll ----

void ShopErStrollState::Enter() {
    ShopEr* v = Visitor();
    if (!v) return;
    toPoint = v->nextPoint;
    vec = toPoint ? toPoint->pos - Position() : glm::vec3(0);
    CD = engine::Random::Range(5.0f, 10.0f);
    durTime = 0;
    // CheckPoint already sends the visitor onward when it stands at the waypoint; only otherwise
    // is the walk to the present one requested.
    if (!CheckPoint() && v->nextPoint) v->RovMove(v->nextPoint->pos);
    // Drawn only while still 0, so returning from a wait keeps the same overall limit of 60 to 120
    // seconds instead of starting a new one.
    if (strollCD == 0) {
        strollCD = engine::Random::Range(60.0f, 120.0f);
        talkTime = talkCD;
    }
    orderinfo = v->orderinfo;
    v->PlayAni("walk");
}

// Relies on the caller for a current vec and a live visitor. Within 2 units of the waypoint it
// moves on to the next.
bool ShopErStrollState::CheckPoint() {
    if (!WithinReach(vec, 4)) return false;
    ShopEr* v = Visitor();
    toPoint = v->GetNextPoint();
    if (toPoint) v->RovMove(toPoint->pos);
    return true;
}

void ShopErStrollState::Update() {
    ShopEr* v = Visitor();
    if (!v) return;
    const float dt = engine::Time::deltaTime();
    durTime += dt;
    allTime += dt;
    const bool over = allTime + durTime >= strollCD;
    // Only buyers take pauses, when this leg's CD has run out. The overall limit is tested first,
    // so a buyer due at its booth does not wait once more.
    if (v->IsBuyCustomer) {
        if (over) {
            allTime = 0;
            HideTalk();
            fsm->Enter(EShopErState::Buy);
            engine::Log::Info("进入购买状态");
            return;
        }
        if (durTime >= CD) {
            fsm->Enter(EShopErState::Wait);
            return;
        }
    } else if (over) {
        allTime = 0;
        HideTalk();
        fsm->Enter(EShopErState::Leave);
        return;
    }
    // Not reset by Enter, so the time towards the next remark carries on after a wait.
    talkIntervl += dt;
    if (talkIntervl > talkTime) {
        talkIntervl = 0;
        TalkBegin(talkTimeIntervl);
        talkTime = talkCD;
    }
    vec = toPoint ? toPoint->pos - Position() : glm::vec3(0);
    CheckPoint();
}

void ShopErStrollState::HideTalk() {
    if (ShopEr* v = Visitor()) v->HideTalk();
}

void ShopErStrollState::TalkBegin(float timeInterval) {
    ShopEr* v = Visitor();
    if (!v) return;
    // Without goods data the visitor talks about type 2.
    const int32_t type = orderinfo && orderinfo->cfg ? orderinfo->cfg->type : 2;
    const std::string text = ShopTalkManger::Instance()->TalkAward(type);
    // Nothing to say on these goods: no empty bubble.
    if (text.empty()) return;
    v->ShowTalk(text, timeInterval);
}

// ---- buy ----

void ShopErBuyState::Enter() {
    ShopEr* v = Visitor();
    if (!v) return;
    v->RovMove(v->GetSalePoint());
    v->HideTalk();
    // The state object is reused, so the arrival flag and the timer must start over on every
    // entry.
    isBuy = false;
    durTime = 0;
    // Must be matched by the DelEvent in Leave, with the same key and handler.
    EventManager::Instance()->AddEvent(UIEventKey::RefuseShopEr, this, &ShopErBuyState::OnRefuse, EventOrderEnum::First);
}

void ShopErBuyState::Update() {
    ShopEr* v = Visitor();
    if (!v) return;
    // Until the visitor is within 1 unit of the sale point only the arrival is checked; waitCD
    // starts counting afterwards. The flag also makes the bubble appear once.
    if (!isBuy) {
        if (WithinReach(v->CheckArrive(), 1)) {
            isBuy = true;
            v->ShowBuy();
            v->StopMove();
            v->PlayAni("stand");
        }
        return;
    }
    durTime += engine::Time::deltaTime();
    if (durTime >= waitCD) fsm->Enter(EShopErState::Leave);
}

// Every buying visitor hears each refusal, so the goods id picks out the one meant. Entering the
// leave state unsubscribes this handler while it is still running.
void ShopErBuyState::OnRefuse(int32_t goodsId) {
    ShopEr* v = Visitor();
    if (v && goodsId == v->goodsId) fsm->Enter(EShopErState::Leave);
}

// Also reached from pooling and destruction, perhaps before any bubble was shown; HideBuy copes
// with that. The manager may already be gone at shutdown, hence the check.
void ShopErBuyState::Leave() {
    if (ShopEr* v = Visitor()) v->HideBuy();
    if (EventManager::HasInstance())
        EventManager::Instance()->DelEvent(UIEventKey::RefuseShopEr, this, &ShopErBuyState::OnRefuse);
}

bool ShopErBuyState::CheckPoint() {
    if (!WithinReach(vec, speed * speed)) return false;
    ShopEr* v = Visitor();
    toPoint = v->GetToEndPoint();
    if (toPoint) v->RovMove(toPoint->pos);
    return true;
}

// ---- leave ----

void ShopErLeaveState::Enter() {
    ShopEr* v = Visitor();
    if (!v) return;
    toPoint = v->GetNearEndPoint();
    if (toPoint) {
        const glm::vec3& p = toPoint->pos;
        engine::Log::Info("当前终点" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
    }
    isToOrigin = false;
    originPoint = v->originPoint;
    CheckNextPoint();
    // isFind tells whether CheckNextPoint has just sent a move; if not, the walk starts here.
    if (!isFind && v->nextPoint) v->RovMove(v->nextPoint->pos);
    v->PlayAni("walk");
}

// Answers true only once the visitor is already bound for its origin. The call that makes that
// turn still answers false, so the final approach is measured from the next call on.
bool ShopErLeaveState::CheckNextPoint() {
    isFind = false;
    if (isToOrigin) return true;
    if (!WithinReach(vec, 1)) return false;
    ShopEr* v = Visitor();
    toPoint = v->GetNearEndPoint();
    isToOrigin = toPoint && v->CheckPointIsNearEnd(*toPoint);
    if (isToOrigin) v->RovMove(originPoint);
    else if (v->nextPoint) v->RovMove(v->nextPoint->pos);
    isFind = true;
    return false;
}

void ShopErLeaveState::Update() {
    ShopEr* v = Visitor();
    if (!v) return;
    const glm::vec3 pos = Position();
    vec = toPoint ? toPoint->pos - pos : glm::vec3(0);
    glm::vec3 aim;
    if (CheckNextPoint()) {
        vec = originPoint - pos;
        if (WithinReach(vec, 1)) {
            // Ends the visit within 1 unit of the origin. personIndex is -1 for a buyer, so the
            // goods id goes along as well. Nothing may use the visitor after this.
            ExhibitionMgr::Instance()->ClearShopEr(v->goodsId, v->personIndex);
            return;
        }
        aim = originPoint;
    } else {
        aim = toPoint ? toPoint->pos : pos;
    }
    const glm::vec3 d = aim - pos;
    const float len = glm::length(d);
    // The length check avoids dividing by zero when the visitor stands exactly on its aim.
    vec = len > 0 ? d / len * speed : glm::vec3(0);
}

}  // namespace game
