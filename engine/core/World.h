#pragma once
// The world: every live scene object, the scenes, and the frame loop.
//
// One frame, in order:
//   1. time advances (scaled and unscaled), the frame count goes up
//   2. systems of phase Input (pointer and touch state, then UI events)
//   3. queued inbound messages are delivered (the host's messages), then the
//      calls that other threads posted
//   4. fixed steps: FixedUpdate hooks, then systems of phase Physics
//   5. Start of behaviours that have not started yet
//   6. Update hooks
//   7. systems of phase AfterUpdate (animators, particles, agents, trees)
//   8. delayed and repeated calls by method name
//   9. routines whose wait is over (frames, seconds, predicates, custom waits)
//  10. systems of phase Tween
//  11. LateUpdate hooks, then systems of phase Late (audio, cameras)
//  12. routines waiting for the end of the frame
//  13. objects destroyed during the frame are removed
//  14. scene loads: finished loads are activated
// So per-frame hooks run before routines resume in the same frame.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Scene;

enum class SystemPhase { Input, Physics, AfterUpdate, Tween, Late, EndOfFrame };

struct RoutineState {
    Ref<Behaviour> owner;
    bool ownerless = false;
    std::vector<std::shared_ptr<Routine>> stack;  // the routine and the nested ones it waits on
    YieldInstruction wait;
    double waitUntilTime = 0;
    int32_t yieldFrame = 0;
    bool running = true;
    uint64_t id = 0;
};

// A delayed or repeated call by method name.
struct InvokeState {
    Ref<Behaviour> owner;
    std::string method;
    double at = 0;
    float repeat = 0;
    bool cancelled = false;
};

class World {
public:
    // Inline and without a guard: asked for hundreds of thousands of times
    // while a floor is built. Made on first use (from any static initializer).
    static World& Get() {
        World* w = sInstance.load(std::memory_order_acquire);
        if (__builtin_expect(w != nullptr, 1)) return *w;
        return Make();
    }

    // Frame loop.
    void Step(float unscaledDelta);
    int32_t AddSystem(SystemPhase phase, std::function<void()> fn);
    void RemoveSystem(int32_t id);
    // Application events, delivered to every active behaviour.
    void SetFocus(bool focus);
    void SetPause(bool paused);
    void Quit();
    bool IsQuitting() const { return mQuitting; }
    bool focused() const { return mFocused; }
    // Queues a message for step 3: object name (or path) and method, optional text.
    void PostMessage(const std::string& objectName, const std::string& method, std::optional<std::string> arg);
    // Source of inbound messages polled each frame (the host bridge).
    void SetMessageSource(std::function<void(World&)> poll) { mMessageSource = std::move(poll); }
    // From any thread: runs fn on the main thread in step 3 of the next frame.
    // Everything else in the engine is main-thread only.
    void Post(std::function<void()> fn);
    // Debug builds stop the program when a registry is used off the main thread.
    static void DebugCheckMainThread([[maybe_unused]] const char* registry) {
#ifndef NDEBUG
        Get().CheckMainThread(registry);
#endif
    }
    // Delivers a message now; false when no active object has that name.
    bool DeliverMessage(const std::string& objectName, const std::string& method, const MessageArg& arg);

    // Destroys every object and scene, clears routines, systems stay. Used by
    // tests and by a restart of the game in the same process.
    void Reset();
    // Engine modules drop their own per-run state (tweens, sounds) on Reset.
    void AddResetHook(std::function<void()> fn) { mResetHooks.push_back(std::move(fn)); }

    // Routines.
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(Behaviour* owner);
    size_t RoutineCount() const { return mRoutines.size(); }

    // Delayed calls by method name.
    void AddInvoke(Behaviour* owner, const std::string& method, float time, float repeat);
    void CancelInvokes(Behaviour* owner, const std::string* method);
    bool HasInvoke(const Behaviour* owner, const std::string* method) const;

    // Objects.
    const std::vector<GameObject*>& AllObjects() const { return mObjects; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Scenes.
    Scene* ActiveScene() const { return mActiveScene; }
    void SetActiveScene(Scene* s) { mActiveScene = s; }
    Scene* PersistentScene();
    // The survivors' scene if it exists yet (never creates it).
    Scene* PersistentSceneIfAny() const { return mPersistent; }
    Scene* CreateScene(const std::string& name);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return mScenes; }
    void UnloadScene(Scene* s);
    std::function<void()>& SceneStep() { return mSceneStep; }

    // Used by the object model.
    // A root of the active scene unless `asRoot` is false (the caller links it under a parent).
    void Register(GameObject* go, bool asRoot = true);
    void OnComponentAdded(Component* c);
    void ActivateComponent(Component* c);
    void OnHierarchyActivation(GameObject* go, bool active);
    void BehaviourEnabledChanged(Behaviour* b, bool enabled);
    void ScheduleDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void RunAwakeEnable(Behaviour* b);
    bool InFrame() const { return mInFrame; }
    // While building a tree from data, hooks wait until the whole tree exists.
    void BeginBuild() { ++mBuildDepth; }
    void EndBuild();
    // An object that is going (or takes a new identity) leaves the lists of a build's end.
    void ForgetPending(Object* obj);

private:
    World();
    ~World();
    static World& Make();
    static constinit inline std::atomic<World*> sInstance{nullptr};
    // Out of line: the callers stay small for the common case.
    [[gnu::noinline]] void HoldForBuild(Component* c);
    // OnEnable/OnDisable (or the component's own hook) for a snapshot of an object's components.
    [[gnu::always_inline]] void RunActivationHooks(Component* const* list, size_t n, bool active);
    void CheckMainThread(const char* registry) const;
    void RunPosted();
    void ProcessStarts();
    void RunUpdates(int which);
    void ProcessInvokes();
    void ProcessRoutines(bool endOfFrame, bool fixedStep);
    void AdvanceRoutine(const std::shared_ptr<RoutineState>& s);
    bool WaitOver(RoutineState& s, bool endOfFrame, bool fixedStep);
    void ProcessDestroys();
    void RunSystems(SystemPhase p);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    // Destroy was called: the object (a whole tree for a scene object) reads
    // as destroying from now on.
    void MarkDestroying(Object* obj);
    void Disable(Behaviour* b);
    void CompactLists();
    void Call(const char* hook, Behaviour* b, const std::function<void()>& fn);

    std::vector<GameObject*> mObjects;
    std::vector<std::unique_ptr<GameObject>> mOwned;  // parallel to mObjects
    int32_t mBuildDepth = 0;
    // Components whose hooks wait for the build's end. Plain pointers: a
    // component that goes first takes its entries out (ForgetPending).
    std::vector<Component*> mBuildPending;
    std::vector<Component*> mBuildSpare;
    // The lists EndBuild is walking, the innermost last.
    std::vector<std::vector<Component*>*> mBuildRunning;
    std::vector<Behaviour*> mBehaviours;  // live behaviours, for update; nulls compacted
    // Parallel to mBehaviours: the per-frame hooks each one wants, 0 until it
    // has started, so behaviours that never ran (hidden UI) cost no visit.
    std::vector<uint8_t> mUpdateMask;
    std::vector<Ref<Behaviour>> mStartQueue;
    std::vector<std::shared_ptr<RoutineState>> mRoutines;
    // A routine ended or was stopped since the last sweep of the list.
    bool mRoutinesEnded = false;
    // A routine may wait for the end of the frame, or for a fixed step; and
    // Object::Deaths when every routine's owner was last looked at. The
    // end-of-frame and fixed-step passes find nothing to do without either.
    bool mEndOfFrameWaits = true, mFixedWaits = true;
    uint64_t mDeathsSeen = ~0ull;
    uint64_t mNextRoutineId = 1;

    std::vector<std::shared_ptr<InvokeState>> mInvokes;

    struct PendingDestroy {
        std::shared_ptr<LifeToken> life;
        Object* obj;
        double at;
    };
    std::vector<PendingDestroy> mDestroyQueue;

    struct SystemEntry {
        int32_t id;
        SystemPhase phase;
        std::function<void()> fn;
    };
    std::vector<SystemEntry> mSystems;
    // Each phase's systems as a list to run, made again after a system comes
    // or goes; a run holds the list it began with (a system may add or remove
    // systems).
    std::shared_ptr<const std::vector<std::function<void()>>> mPhaseSystems[static_cast<size_t>(SystemPhase::EndOfFrame) + 1];
    std::vector<std::function<void()>> mResetHooks;
    int32_t mNextSystemId = 1;

    struct Message {
        std::string object, method;
        std::optional<std::string> arg;
    };
    std::vector<Message> mMessages;
    std::function<void(World&)> mMessageSource;
    std::mutex mPostedLock;
    std::vector<std::function<void()>> mPosted;
    std::thread::id mMainThread;

    std::vector<std::unique_ptr<Scene>> mScenes;
    Scene* mActiveScene = nullptr;
    Scene* mPersistent = nullptr;
    std::function<void()> mSceneStep;
    double mFixedAccumulator = 0;
    bool mInFrame = false;
    bool mQuitting = false;
    bool mFocused = true;
    bool mListsDirty = false;
};

namespace detail {
// Whether the classes of the instance lists are a T, asked once per list.
template <class T>
bool ListIsA(const InstanceList& list) {
    thread_local std::vector<int8_t> verdict;
    if (verdict.size() <= list.id) verdict.resize(list.id + 1, 0);
    int8_t& k = verdict[list.id];
    if (k == 0) {
        for (Component* c : list.items)
            if (c) {
                k = ComponentAs<T>(c) ? 1 : -1;
                break;
            }
    }
    return k > 0;
}
// Plain transforms have no list: every object has one.
template <class T>
constexpr bool kListed = !std::is_base_of_v<T, Transform> && !std::is_base_of_v<Transform, T>;
}  // namespace detail

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    if constexpr (detail::kListed<T>) {
        // The first object in world order, from the lists of the classes that are a T.
        GameObject* best = nullptr;
        T* found = nullptr;
        for (detail::InstanceList* list : detail::InstanceLists()) {
            if (!detail::ListIsA<T>(*list)) continue;
            for (Component* c : list->items) {
                if (!c) continue;
                GameObject* go = c->gameObject();
                if (best && go->mWorldIndex >= best->mWorldIndex) continue;
                if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
                T* t = go->GetComponent<T>();
                if (!t) continue;
                if constexpr (std::is_base_of_v<Behaviour, T>) {
                    if (!includeInactive && !t->enabled()) continue;
                }
                best = go;
                found = t;
            }
        }
        return found;
    }
    for (auto* go : mObjects) {
        if (!go || go->IsDestroying()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* t = go->GetComponent<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !t->enabled()) continue;
            }
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (detail::kListed<T>) {
        std::vector<GameObject*> owners;
        for (detail::InstanceList* list : detail::InstanceLists())
            if (detail::ListIsA<T>(*list))
                for (Component* c : list->items)
                    if (c) owners.push_back(c->gameObject());
        std::sort(owners.begin(), owners.end(),
                  [](const GameObject* a, const GameObject* b) { return a->mWorldIndex < b->mWorldIndex; });
        owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
        for (auto* go : owners) {
            if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
            for (auto* t : go->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    for (auto* go : mObjects) {
        if (!go || go->IsDestroying()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
