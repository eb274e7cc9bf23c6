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
    for (const auto& s : states)
        if (s.get() == fsmState) return;
    states.emplace_back(fsmState);
}

void FSMSystem::Transition(std::type_index type, const StateArgsList& objs) {
    // Compared in this order; the dying state is reached only by the typed call.
    static const std::array<std::type_index, 6> served{typeid(BattleState), typeid(BuildState), typeid(CollectState),
                                                       typeid(IdleState),   typeid(SleepState), typeid(WalkState)};
    for (const auto& t : served)
        if (t == type) return Transition(type, objs, true);
}

void FSMSystem::Transition(std::type_index type, const StateArgsList& objs, bool) {
    BaseFSMState* next = nullptr;
    for (const auto& s : states) {
        BaseFSMState* st = s.get();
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
    if (!next->DoBeforeEntering(last, objs)) {
        engine::Log::Error("状态切换失败");
        return;
    }
    if (last) last->DoAfterLeaving(next);
    nowState = engine::Ref<BaseFSMState>(next);
    next->OnEnter(objs);
}

// ---- BaseFSMState ----

void BaseFSMState::Awake() {
    role = engine::Ref<BaseRole>(GetComponent<BaseRole>());
    fsmSystem = engine::Ref<FSMSystem>(GetComponent<FSMSystem>());
    if (FSMSystem* fsm = fsmSystem.get()) fsm->AddState(this);
    if (subscribed) return;
    subscribed = true;
    auto* em = EventManager::Instance();
    em->AddEvent(AnimEvent::ANIM_START, this, &BaseFSMState::OnAnimationStart);
    em->AddEvent(AnimEvent::ANIM_EVENT, this, &BaseFSMState::OnAnimationEvent);
    em->AddEvent(AnimEvent::ANIM_COMPLETE, this, &BaseFSMState::OnAnimationComplete);
}

void BaseFSMState::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    auto* em = EventManager::Instance();
    em->DelEvent(AnimEvent::ANIM_START, this, &BaseFSMState::OnAnimationStart);
    em->DelEvent(AnimEvent::ANIM_EVENT, this, &BaseFSMState::OnAnimationEvent);
    em->DelEvent(AnimEvent::ANIM_COMPLETE, this, &BaseFSMState::OnAnimationComplete);
}

bool BaseFSMState::DoBeforeEntering(BaseFSMState*, const StateArgsList&) { return true; }
void BaseFSMState::OnEnter(const StateArgsList&) {}
void BaseFSMState::DoAfterLeaving(BaseFSMState*) {}
void BaseFSMState::OnAnimationStart(engine::GameObject*, std::string) {}
void BaseFSMState::OnAnimationEvent(engine::GameObject*, std::string) {}
void BaseFSMState::OnAnimationComplete(engine::GameObject*, std::string) {}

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
    EventManager::Instance()->TriggerEvent(ANIM_START, gameObject(), anim);
}
void AnimEvent::OnAnimEvent(const std::string& anim) {
    EventManager::Instance()->TriggerEvent(ANIM_EVENT, gameObject(), anim);
}
void AnimEvent::OnAnimComplete(const std::string& anim) {
    EventManager::Instance()->TriggerEvent(ANIM_COMPLETE, gameObject(), anim);
}

}  // namespace game
