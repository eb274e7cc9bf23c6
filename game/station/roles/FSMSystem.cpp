/*
 * Switches an object between its states and passes animation notifications on to them. Each state
 * adds itself to the FSMSystem on its object in Awake, and Transition then finds it by its runtime
 * type. AnimEvent raises each notification on the event bus together with its own object. Static
 * relays shared by all states receive it there and use that object to find the states concerned.
 */
#include "game/station/roles/FSMSystem.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/hangar/BattleState.h"
#include "game/station/roles/SpacemanStates.h"

namespace game {

ENGINE_REGISTER_CLASS(FSMSystem);
ENGINE_REGISTER_CLASS(BaseRole);
ENGINE_REGISTER(AnimEvent) {
    r.Method("OnAnimStart", &AnimEvent::OnAnimStart);
    r.Method("OnAnimEvent", &AnimEvent::OnAnimEvent);
    r.Method("OnAnimComplete", &AnimEvent::OnAnimComplete);
}

// ---- FSMSystem ----

void FSMSystem::AddState(BaseFSMState* fsmState) {
    if (!fsmState) return;
    // A state added twice is listed once. New ones go to the end, an order that Deliver relies on
    // when it walks the list backwards.
    for (const auto& s : states)
        if (s.get() == fsmState) return;
    states.emplace_back(fsmState);
}

void FSMSystem::Transition(std::type_index type, const StateArgsList& objs) {
    // Compared in this order; the dying state is reached only by the typed call.
    static const std::array<std::type_index, 6> served{typeid(BattleState), typeid(BuildState), typeid(CollectState),
                                                       typeid(IdleState),   typeid(SleepState), typeid(WalkState)};
    // A type outside the list returns without a log entry and leaves the current state running.
    for (const auto& t : served)
        if (t == type) return Transition(type, objs, true);
}

void FSMSystem::Transition(std::type_index type, const StateArgsList& objs, bool) {
    BaseFSMState* next = nullptr;
    for (const auto& s : states) {
        BaseFSMState* st = s.get();
        // The exact dynamic type is compared, so asking for a base type does not find a state
        // derived from it.
        if (st && std::type_index(typeid(*st)) == type) {
            next = st;
            break;
        }
    }
    if (!next) {
        engine::Log::Error("状态机 不包括当前状态机");
        return;
    }
    BaseFSMState* last = nowState.get();
    // The next state is asked before the last one is left, so a refusal leaves the old state in
    // place and untouched. On the very first transition last is null, which an override has to
    // expect.
    if (!next->DoBeforeEntering(last, objs)) {
        engine::Log::Error("状态切换失败");
        return;
    }
    // The order matters to the states: DoAfterLeaving still runs with the old state as nowState,
    // while OnEnter already finds the new one there. Asking for the current state again leaves it
    // and enters it anew.
    if (last) last->DoAfterLeaving(next);
    nowState = engine::Ref<BaseFSMState>(next);
    next->OnEnter(objs);
}

// ---- BaseFSMState ----

// Every state ignores the notifications of other objects, so the bus calls
// one relay per notification, which hands it to the states on the raising
// object only: a station frame grows with its workers, not their square.
void BaseFSMState::Deliver(engine::GameObject* obj, void (BaseFSMState::*handler)(engine::GameObject*, std::string),
                           const std::string& anim) {
    // Notifications from an object without a state machine, or with no object at all, are dropped.
    FSMSystem* fsm = obj ? obj->GetComponent<FSMSystem>() : nullptr;
    if (!fsm) return;
    // Newest first, as the bus calls subscriptions of one kind; a handler may
    // add or destroy states, so the list is copied.
    const std::vector<engine::Ref<BaseFSMState>> states = fsm->states;
    // Each reference is read just before its call, because a handler that ran earlier may have
    // destroyed that state.
    for (auto it = states.rbegin(); it != states.rend(); ++it)
        if (BaseFSMState* st = it->get(); st && st->gameObject() == obj) (st->*handler)(obj, anim);
}
void BaseFSMState::RelayStart(engine::GameObject* obj, std::string anim) {
    Deliver(obj, &BaseFSMState::OnAnimationStart, anim);
}
void BaseFSMState::RelayEvent(engine::GameObject* obj, std::string anim) {
    Deliver(obj, &BaseFSMState::OnAnimationEvent, anim);
}
void BaseFSMState::RelayComplete(engine::GameObject* obj, std::string anim) {
    Deliver(obj, &BaseFSMState::OnAnimationComplete, anim);
}

void BaseFSMState::Awake() {
    role = engine::Ref<BaseRole>(GetComponent<BaseRole>());
    fsmSystem = engine::Ref<FSMSystem>(GetComponent<FSMSystem>());
    if (FSMSystem* fsm = fsmSystem.get()) fsm->AddState(this);
    auto* em = EventManager::Instance();
    // The first state to wake subscribes the relays for all of them. Testing ANIM_START is enough,
    // as the three are added together; a second subscription would deliver every notification
    // twice.
    if (!em->HasEvent(AnimEvent::ANIM_START, &BaseFSMState::RelayStart)) {
        em->AddEvent(AnimEvent::ANIM_START, &BaseFSMState::RelayStart);
        em->AddEvent(AnimEvent::ANIM_EVENT, &BaseFSMState::RelayEvent);
        em->AddEvent(AnimEvent::ANIM_COMPLETE, &BaseFSMState::RelayComplete);
    }
}

// Nothing to unsubscribe: the relays are static and belong to no single state, and a destroyed
// state is skipped in Deliver by its null reference.
void BaseFSMState::OnDestroy() {}

// By default a state accepts any arguments. An override that returns false makes Transition give
// up before anything has changed.
bool BaseFSMState::DoBeforeEntering(BaseFSMState*, const StateArgsList&) { return true; }
void BaseFSMState::OnEnter(const StateArgsList&) {}
void BaseFSMState::DoAfterLeaving(BaseFSMState*) {}
void BaseFSMState::OnAnimationStart(engine::GameObject*, std::string) {}
void BaseFSMState::OnAnimationEvent(engine::GameObject*, std::string) {}
void BaseFSMState::OnAnimationComplete(engine::GameObject*, std::string) {}

// Also false when the object has no FSMSystem.
bool BaseFSMState::IsCurrent() const {
    FSMSystem* fsm = fsmSystem.get();
    return fsm && fsm->NowState() == this;
}

void BaseFSMState::WrongArgs() const {
    engine::Log::Error(GetTypeName() + ": the state was entered with an argument of another kind");
}

// ---- BaseRole ----

void BaseRole::Awake() { fsmSystem = engine::Ref<FSMSystem>(GetComponent<FSMSystem>()); }

void BaseRole::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("animator", animator);
}

// ---- AnimEvent ----

void AnimEvent::OnAnimStart(const std::string& anim) {
    // The object goes along as the first argument because the bus reaches one relay for all
    // spacemen, and Deliver picks the right states by it.
    EventManager::Instance()->TriggerEvent(ANIM_START, gameObject(), anim);
}
void AnimEvent::OnAnimEvent(const std::string& anim) {
    EventManager::Instance()->TriggerEvent(ANIM_EVENT, gameObject(), anim);
}
void AnimEvent::OnAnimComplete(const std::string& anim) {
    EventManager::Instance()->TriggerEvent(ANIM_COMPLETE, gameObject(), anim);
}

}  // namespace game
