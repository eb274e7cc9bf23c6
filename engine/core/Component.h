#pragma once
// Components and behaviours. A Behaviour gets the lifecycle hooks, in this
// order over its life:
//   Awake        once, when it first exists on an active object
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update (in the next frame's update phase)
//   FixedUpdate  each physics step; Update each frame; LateUpdate after all Updates
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when destroyed (only if Awake ran)
// plus OnApplicationFocus(bool), OnApplicationPause(bool) and OnApplicationQuit.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
class Component;

namespace detail {
// The live components of one run-time class (plain transforms aside), in
// the order they were added; removals leave holes until the next look.
struct InstanceList {
    const std::type_info* type = nullptr;
    std::vector<Component*> items;
    int32_t holes = 0;
    size_t id = 0;
};
// Every list made so far, in the order their classes first appeared.
const std::vector<InstanceList*>& InstanceLists();
void CompactInstances(InstanceList& list);
}  // namespace detail
struct RoutineState;
struct InvokeState;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(const std::string& n) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // The registered class name of this object's run-time class.
    const std::string& GetTypeName() const;
    // Exact run-time class identity.
    template <class T>
    bool IsExactly() const {
        return typeid(*this) == typeid(T);
    }

    // Stored fields (scene and prefab data); derived classes call their base first.
    virtual void VisitFields(Visitor&) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* AddComponent() const;

    void SendMessage(const std::string& method) const;
    void SendMessage(const std::string& method, const std::string& arg) const;
    // An int argument, for receivers that take an int (a text one sees its digits).
    void SendMessage(const std::string& method, int32_t arg) const;
    // A cheap test for the frame loop: this component is a Behaviour.
    bool IsBehaviour() const { return mIsBehaviour; }

protected:
    // Engine-side notifications for non-behaviour components (colliders, UI graphics).
    virtual void OnAttached() {}
    virtual void OnHierarchyActiveChanged(bool) {}
    virtual void OnBeforeDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    friend class Transform;
    GameObject* mGameObject = nullptr;
    bool mIsBehaviour = false;
    bool mIsTransform = false;  // a Transform or a class derived from it

public:
    // Engine-side: this component's place in the list of its class.
    int32_t mInstanceSlot = -1;
    detail::InstanceList* mInstanceList = nullptr;
};

class Behaviour;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it is resumed by the
    // frame loop and stops with this behaviour (destroyed or deactivated).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed and repeated calls of a registered method by name, in game time.
    void Invoke(const std::string& method, float time);
    void InvokeRepeating(const std::string& method, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { mWants &= ~kWantsFixed; }
    virtual void Update() { mWants &= ~kWantsUpdate; }
    virtual void LateUpdate() { mWants &= ~kWantsLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    static constexpr uint8_t kWantsUpdate = 1, kWantsLate = 2, kWantsFixed = 4;
    uint8_t mWants = kWantsUpdate | kWantsLate | kWantsFixed;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mOnEnableCalled = false;  // OnEnable ran without a matching OnDisable
    int32_t mWorldIndex = -1;
    // Its own routines and delayed calls (the world runs them): stopping this
    // behaviour's looks at nobody else's.
    std::vector<std::shared_ptr<RoutineState>> mRoutines;
    std::vector<std::shared_ptr<InvokeState>> mInvokes;
};

inline Behaviour* AsBehaviour(Component* c) {
    return c && c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
}

}  // namespace engine
