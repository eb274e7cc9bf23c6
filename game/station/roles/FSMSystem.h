#pragma once
// The component state machine of a role object: one FSMSystem, one component
// per state, one role component and the animation relay, all on the same
// scene object. The hangar's pirates derive from the same bases.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class BaseFSMState;
class BaseRole;

// Every argument a state receives derives from this one.
class BaseStateArgs {
public:
    virtual ~BaseStateArgs() = default;
};

using StateArgsList = std::vector<std::shared_ptr<BaseStateArgs>>;

class FSMSystem : public engine::Behaviour {
public:
    // In registration order, each state at most once.
    std::vector<engine::Ref<BaseFSMState>> states;
    engine::Ref<BaseFSMState> nowState;

    void AddState(BaseFSMState* fsmState);

    template <class T>
    void Transition(const StateArgsList& objs = {}) {
        Transition(std::type_index(typeid(T)), objs, true);
    }
    // Serves only the battle, build, collect, idle, sleep and walk states;
    // any other class is ignored without a word.
    void Transition(std::type_index type, const StateArgsList& objs);

    BaseFSMState* NowState() const { return nowState.get(); }

private:
    void Transition(std::type_index type, const StateArgsList& objs, bool typed);
};

class BaseFSMState : public engine::Behaviour {
public:
    engine::Ref<FSMSystem> fsmSystem;
    engine::Ref<BaseRole> role;

    virtual bool DoBeforeEntering(BaseFSMState* lastState, const StateArgsList& objs);
    virtual void OnEnter(const StateArgsList& objs);
    virtual void DoAfterLeaving(BaseFSMState* nextState);

    // Registration; a derived state calls it first.
    void Awake() override;
    void OnDestroy() override;

    bool IsCurrent() const;

protected:
    virtual void OnAnimationStart(engine::GameObject* obj, std::string anim);
    virtual void OnAnimationEvent(engine::GameObject* obj, std::string anim);
    virtual void OnAnimationComplete(engine::GameObject* obj, std::string anim);

    // The first argument as the state's record, or null (logged) when it is
    // of another kind.
    template <class A>
    std::shared_ptr<A> FirstArgs(const StateArgsList& objs) const {
        if (objs.empty()) return nullptr;
        auto a = std::dynamic_pointer_cast<A>(objs.front());
        if (!a) WrongArgs();
        return a;
    }

private:
    void WrongArgs() const;
    static void Deliver(engine::GameObject* obj, void (BaseFSMState::*handler)(engine::GameObject*, std::string),
                        const std::string& anim);
    static void RelayStart(engine::GameObject* obj, std::string anim);
    static void RelayEvent(engine::GameObject* obj, std::string anim);
    static void RelayComplete(engine::GameObject* obj, std::string anim);
};

class BaseRole : public engine::Behaviour {
public:
    // Set on the template, never by code.
    engine::Ref<engine::Animator> animator;
    engine::Ref<FSMSystem> fsmSystem;

    void Awake() override;
    virtual void OnNextStep() {}

    FSMSystem* FsmSystem() const { return fsmSystem.get(); }
    engine::Animator* GetAnimator() const { return animator.get(); }

    void VisitFields(engine::Visitor& v) override;
};

// Called by the role's animation clips; raises the texts as global events
// with the relay's own object.
class AnimEvent : public engine::Behaviour {
public:
    static constexpr const char* ANIM_START = "AnimStart";
    static constexpr const char* ANIM_EVENT = "AnimEvent";
    static constexpr const char* ANIM_COMPLETE = "AnimComplete";

    void OnAnimStart(const std::string& anim);
    void OnAnimEvent(const std::string& anim);
    void OnAnimComplete(const std::string& anim);
};

}  // namespace game
