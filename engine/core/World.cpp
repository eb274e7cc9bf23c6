#include "engine/core/World.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <thread>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SmallList.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World& World::Make() {
    static World w;
    sInstance.store(&w, std::memory_order_release);
    return w;
}

namespace {
// Objects destroyed with the world at exit find its lists gone.
bool sWorldGone = false;
}  // namespace

World::World() : mMainThread(std::this_thread::get_id()) {}
World::~World() { sWorldGone = true; }

void World::CheckMainThread(const char* registry) const {
    if (std::this_thread::get_id() == mMainThread) return;
    // The logger is the main thread's too: say it on stderr and stop.
    std::fprintf(stderr, "%s used off the main thread; workers hand work over with World::Post\n", registry);
    std::abort();
}

// ---- hooks and lifecycle ----

void World::Call(const char* hook, Behaviour* b, const std::function<void()>& fn) { Guarded(hook, b, fn); }

void World::Register(GameObject* go, bool asRoot) {
    DebugCheckMainThread("the object registry");
    go->mWorldIndex = static_cast<int32_t>(mObjects.size());
    mObjects.push_back(go);
    mOwned.emplace_back(go);
    if (!mActiveScene) {
        mActiveScene = CreateScene("Untitled");
        mActiveScene->mLoaded = true;
    }
    if (!asRoot) return;
    go->mScene = mActiveScene;
    detail::AddSibling(mActiveScene->mRoots, go, [](GameObject* g) -> int32_t& { return g->mTransform->mSiblingIndex; });
}

void World::OnComponentAdded(Component* c) {
    auto* b = AsBehaviour(c);
    if (b) {
        b->mWorldIndex = static_cast<int32_t>(mBehaviours.size());
        mBehaviours.push_back(b);
        mUpdateMask.push_back(0);
    }
    ActivateComponent(c);
}

void World::HoldForBuild(Component* c) {
    ++c->mPendingBuilds;
    mBuildPending.push_back(c);
}

void World::ForgetPending(Object* obj) {
    if (sWorldGone) return;
    for (auto& c : mBuildPending)
        if (c == obj) c = nullptr;
    for (auto* list : mBuildRunning)
        for (auto& c : *list)
            if (c == obj) c = nullptr;
    obj->mPendingBuilds = 0;
}

void World::ActivateComponent(Component* c) {
    if (mBuildDepth > 0) return HoldForBuild(c);
    if (!c->gameObject()->activeInHierarchy()) return;
    if (c->IsBehaviour()) return RunAwakeEnable(static_cast<Behaviour*>(c));
    c->OnHierarchyActiveChanged(true);
}

void World::EndBuild() {
    if (--mBuildDepth > 0) return;
    // Swapped with a kept list, so that neither loses its room between builds.
    std::vector<Component*> pending;
    pending.swap(mBuildSpare);
    pending.swap(mBuildPending);
    mBuildRunning.push_back(&pending);
    struct Unlist {
        std::vector<std::vector<Component*>*>& running;
        ~Unlist() { running.pop_back(); }
    } unlist{mBuildRunning};
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c) continue;
        --c->mPendingBuilds;
        if (c->IsAlive() && !c->IsDestroying()) ActivateComponent(c);
    }
    pending.clear();
    if (pending.capacity() > mBuildSpare.capacity()) pending.swap(mBuildSpare);
}

void World::RunAwakeEnable(Behaviour* b) {
    if (!b->IsAlive() || b->IsDestroying()) return;
    if (!b->gameObject()->activeInHierarchy()) return;
    Ref<Behaviour> keep(b);
    if (!b->mAwoken) {
        b->mAwoken = true;
        Call("Awake", b, [b] { b->Awake(); });
        if (!keep || b->IsDestroying() || !b->gameObject()->activeInHierarchy()) return;
    }
    if (b->mEnabled && !b->mOnEnableCalled) {
        b->mOnEnableCalled = true;
        Call("OnEnable", b, [b] { b->OnEnable(); });
        if (!keep) return;
    }
    if (b->mEnabled && !b->mStarted && !b->mStartQueued) {
        b->mStartQueued = true;
        mStartQueue.emplace_back(b);
    }
}

void World::Disable(Behaviour* b) {
    if (!b->mOnEnableCalled) return;
    b->mOnEnableCalled = false;
    Call("OnDisable", b, [b] { b->OnDisable(); });
}

inline void World::RunActivationHooks(Component* const* list, size_t n, bool active) {
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->IsAlive()) continue;
        if (!c->IsBehaviour()) {
            c->OnHierarchyActiveChanged(active);
            continue;
        }
        auto* b = static_cast<Behaviour*>(c);
        if (active) {
            if (mBuildDepth > 0) HoldForBuild(c);
            else RunAwakeEnable(b);
        } else {
            StopRoutinesOf(b);
            Disable(b);
        }
    }
}

void World::OnHierarchyActivation(GameObject* go, bool active) {
    // Hooks may add or remove components: walk the ones there now, kept on
    // the stack (objects carry a few).
    const ComponentList& now = go->mComponents;
    const size_t n = now.size();
    constexpr size_t kOnStack = 8;
    if (n > kOnStack) {
        std::vector<Component*> copy(n);
        for (size_t i = 0; i < n; ++i) copy[i] = now[i].get();
        RunActivationHooks(copy.data(), n, active);
        return;
    }
    Component* copy[kOnStack];
    for (size_t i = 0; i < n; ++i) {
        copy[i] = now[i].get();
        __builtin_prefetch(copy[i]);
    }
    RunActivationHooks(copy, n, active);
}

void World::BehaviourEnabledChanged(Behaviour* b, bool enabled) {
    if (!b->gameObject() || !b->gameObject()->activeInHierarchy() || b->IsDestroying()) return;
    if (mBuildDepth > 0) return;
    if (enabled) RunAwakeEnable(b);
    else Disable(b);
}

void World::ProcessStarts() {
    while (!mStartQueue.empty()) {
        std::vector<Ref<Behaviour>> refs;
        refs.swap(mStartQueue);
        for (auto& r : refs) {
            Behaviour* b = r.get();
            if (!b) continue;
            b->mStartQueued = false;
            if (b->mStarted || !b->isActiveAndEnabled()) continue;
            b->mStarted = true;
            if (b->mWorldIndex >= 0 && static_cast<size_t>(b->mWorldIndex) < mUpdateMask.size())
                mUpdateMask[static_cast<size_t>(b->mWorldIndex)] = b->mWants;
            Call("Start", b, [b] { b->Start(); });
        }
    }
}

void World::RunUpdates(int which) {
    const size_t n = mBehaviours.size();
    const uint8_t flag = which == 0 ? Behaviour::kWantsUpdate : which == 1 ? Behaviour::kWantsLate : Behaviour::kWantsFixed;
    // Eight behaviours at a time where none wants the hook (long runs of hidden UI).
    const uint64_t spread = 0x0101010101010101ull * flag;
    // A hook that unloads a scene compacts the list under the loop.
    for (size_t i = 0; i < n && i < mBehaviours.size(); ++i) {
        if ((i & 7) == 0 && i + 8 <= mUpdateMask.size()) {
            uint64_t eight;
            std::memcpy(&eight, mUpdateMask.data() + i, sizeof eight);
            if (!(eight & spread)) {
                i += 7;
                continue;
            }
        }
        if (!(mUpdateMask[i] & flag)) continue;
        Behaviour* b = mBehaviours[i];
        if (!b || !(b->mWants & flag) || !b->mStarted || !b->mEnabled) continue;
        GameObject* go = b->mGameObject;
        if (!go->mActiveInHierarchy || b->mDestroying) continue;
        Guarded(which == 0 ? "Update" : which == 1 ? "LateUpdate" : "FixedUpdate", b, [&] {
            if (which == 0) b->Update();
            else if (which == 1) b->LateUpdate();
            else b->FixedUpdate();
        });
        // A hook it does not override drops out; a behaviour destroyed in its hook is gone.
        if (mBehaviours[i] == b) mUpdateMask[i] = b->mWants;
    }
}

// ---- the frame ----

void World::Step(float unscaledDelta) {
    mInFrame = true;
    Clock::Advance(unscaledDelta);
    Time::BeginFrame(unscaledDelta);
    RunSystems(SystemPhase::Input);

    if (mMessageSource) Guarded("the message source", nullptr, [this] { mMessageSource(*this); });
    RunPosted();
    if (!mMessages.empty()) {
        auto msgs = std::move(mMessages);
        mMessages.clear();
        for (auto& m : msgs) {
            DeliverMessage(m.object, m.method, m.arg ? MessageArg::Text(*m.arg) : MessageArg::None());
        }
    }

    mFixedAccumulator += Time::deltaTime();
    float fixed = Time::fixedDeltaTime();
    int steps = 0;
    while (fixed > 0 && mFixedAccumulator + kTimeEpsilon >= fixed && steps < kMaxFixedStepsPerFrame) {
        mFixedAccumulator -= fixed;
        ++steps;
        RunUpdates(2);
        RunSystems(SystemPhase::Physics);
        ProcessRoutines(false, true);
    }
    if (steps == kMaxFixedStepsPerFrame) mFixedAccumulator = 0;

    ProcessStarts();
    RunUpdates(0);
    RunSystems(SystemPhase::AfterUpdate);
    ProcessInvokes();
    ProcessRoutines(false, false);
    RunSystems(SystemPhase::Tween);
    ProcessStarts();
    RunUpdates(1);
    RunSystems(SystemPhase::Late);
    ProcessRoutines(true, false);
    RunSystems(SystemPhase::EndOfFrame);
    ProcessDestroys();
    if (mSceneStep) Guarded("the scene step", nullptr, mSceneStep);
    CompactLists();
    Transform::CompactSiblingLists();
    mInFrame = false;
}

int32_t World::AddSystem(SystemPhase phase, std::function<void()> fn) {
    DebugCheckMainThread("the system registry");
    int32_t id = mNextSystemId++;
    mSystems.push_back({id, phase, std::move(fn)});
    for (auto& list : mPhaseSystems) list.reset();
    return id;
}

void World::RemoveSystem(int32_t id) {
    std::erase_if(mSystems, [id](const SystemEntry& e) { return e.id == id; });
    for (auto& list : mPhaseSystems) list.reset();
}

void World::RunSystems(SystemPhase p) {
    auto& kept = mPhaseSystems[static_cast<size_t>(p)];
    if (!kept) {
        auto list = std::make_shared<std::vector<std::function<void()>>>();
        for (auto& s : mSystems)
            if (s.phase == p) list->push_back(s.fn);
        kept = std::move(list);
    }
    const std::shared_ptr<const std::vector<std::function<void()>>> list = kept;
    for (const auto& fn : *list) Guarded("an engine system", nullptr, fn);
}

void World::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mPostedLock);
    mPosted.push_back(std::move(fn));
}

void World::RunPosted() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(mPostedLock);
        if (mPosted.empty()) return;
        run.swap(mPosted);
    }
    for (auto& fn : run) Guarded("a posted call", nullptr, fn);
}

void World::PostMessage(const std::string& objectName, const std::string& method, std::optional<std::string> arg) {
    mMessages.push_back({objectName, method, std::move(arg)});
}

bool World::DeliverMessage(const std::string& objectName, const std::string& method, const MessageArg& arg) {
    GameObject* go = GameObject::Find(objectName);
    if (!go) {
        Log::Warn("SendMessage " + method + ": no active object named \"" + objectName + "\"");
        return false;
    }
    std::vector<Ref<Component>> comps;
    for (auto& c : go->Components()) comps.emplace_back(c.get());
    bool any = false;
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        Guarded(method.c_str(), c, [&] { any |= ClassRegistry::Get().Call(c, method, arg); });
    }
    if (!any) Log::Warn("SendMessage " + method + ": \"" + objectName + "\" has no receiver");
    return true;
}

void World::SetFocus(bool focus) {
    mFocused = focus;
    std::vector<Ref<Behaviour>> list;
    for (auto* b : mBehaviours)
        if (b && b->mAwoken && b->isActiveAndEnabled()) list.emplace_back(b);
    for (auto& r : list)
        if (Behaviour* b = r.get()) Call("OnApplicationFocus", b, [b, focus] { b->OnApplicationFocus(focus); });
}

void World::SetPause(bool paused) {
    std::vector<Ref<Behaviour>> list;
    for (auto* b : mBehaviours)
        if (b && b->mAwoken && b->isActiveAndEnabled()) list.emplace_back(b);
    for (auto& r : list)
        if (Behaviour* b = r.get()) Call("OnApplicationPause", b, [b, paused] { b->OnApplicationPause(paused); });
}

void World::Quit() {
    if (mQuitting) return;
    mQuitting = true;
    std::vector<Ref<Behaviour>> list;
    for (auto* b : mBehaviours)
        if (b && b->mAwoken && b->isActiveAndEnabled()) list.emplace_back(b);
    for (auto& r : list)
        if (Behaviour* b = r.get()) Call("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
}

// ---- routines ----

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    DebugCheckMainThread("the routine registry");
    if (!routine) return {};
    if (owner && !owner->isActiveAndEnabled() && owner->gameObject() && !owner->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner->gameObject()->name() +
                   "' is inactive!");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->owner = Ref<Behaviour>(owner);
    // Started for an owner already gone: the next pass looks at every owner.
    if (owner && !s->owner) mDeathsSeen = ~0ull;
    s->ownerless = owner == nullptr;
    s->id = mNextRoutineId++;
    s->stack.push_back(std::make_shared<Routine>(std::move(routine)));
    mRoutines.push_back(s);
    if (owner) {
        std::erase_if(owner->mRoutines, [](const std::shared_ptr<RoutineState>& r) { return !r->running; });
        owner->mRoutines.push_back(s);
    }
    AdvanceRoutine(s);
    return RoutineHandle(s);
}

void World::AdvanceRoutine(const std::shared_ptr<RoutineState>& s) {
    while (s->running && !s->stack.empty()) {
        auto top = s->stack.back();
        bool more = false;
        if (!Guarded("a routine", s->owner.get(), [&] { more = top->MoveNext(); })) {
            s->running = false;
            mRoutinesEnded = true;
            return;
        }
        if (!s->running) return;
        if (!more) {
            s->stack.pop_back();
            continue;  // the waiting parent goes on at once
        }
        const YieldInstruction& y = top->Current();
        if (y.kind == YieldInstruction::Kind::Nested && y.nested) {
            s->stack.push_back(y.nested);
            continue;
        }
        s->wait = y;
        if (y.kind == YieldInstruction::Kind::EndOfFrame) mEndOfFrameWaits = true;
        if (y.kind == YieldInstruction::Kind::FixedUpdate) mFixedWaits = true;
        s->yieldFrame = Time::frameCount();
        if (y.kind == YieldInstruction::Kind::Seconds) s->waitUntilTime = Time::timeAsDouble() + y.seconds;
        if (y.kind == YieldInstruction::Kind::SecondsRealtime)
            s->waitUntilTime = static_cast<double>(Time::realtimeSinceStartup()) + y.seconds;
        return;
    }
    s->running = false;
    mRoutinesEnded = true;
}

bool World::WaitOver(RoutineState& s, bool endOfFrame, bool fixedStep) {
    using K = YieldInstruction::Kind;
    const YieldInstruction& y = s.wait;
    if (y.kind == K::EndOfFrame) return endOfFrame;
    if (y.kind == K::FixedUpdate) return fixedStep;
    if (endOfFrame || fixedStep) return false;
    if (Time::frameCount() <= s.yieldFrame) return false;
    switch (y.kind) {
        case K::NextFrame: return true;
        case K::Seconds: return Time::timeAsDouble() + kTimeEpsilon >= s.waitUntilTime;
        case K::SecondsRealtime: return static_cast<double>(Time::realtimeSinceStartup()) + kTimeEpsilon >= s.waitUntilTime;
        case K::Until: return !y.predicate || y.predicate();
        case K::While: return !y.predicate || !y.predicate();
        case K::Custom: return !y.custom || !y.custom->keepWaiting();
        case K::Handle: return !y.handle.IsRunning();
        default: return true;
    }
}

void World::ProcessRoutines(bool endOfFrame, bool fixedStep) {
    using K = YieldInstruction::Kind;
    const uint64_t deaths = Object::Deaths();
    // A routine waiting for something else is passed over by these passes,
    // unless its owner is gone: with no owner gone since every owner was
    // last looked at, only the routines waiting for them count.
    bool skip = false;
    if (endOfFrame || fixedStep) {
        bool& waits = endOfFrame ? mEndOfFrameWaits : mFixedWaits;
        skip = !waits && deaths == mDeathsSeen;
        waits = false;
    }
    const size_t n = skip ? 0 : mRoutines.size();
    if (!skip) mDeathsSeen = deaths;
    for (size_t i = 0; i < n && i < mRoutines.size(); ++i) {
        // Most routines wait on and on (a spark's second, a pool's frame):
        // they are looked at without taking a handle.
        RoutineState* s = mRoutines[i].get();
        if (!s->running) continue;
        if (!s->ownerless && !s->owner) {
            s->running = false;
            mRoutinesEnded = true;
            continue;
        }
        bool over = false;
        const K kind = s->wait.kind;
        // The end-of-frame and fixed-step passes end only their own waits
        // (nor do they ask a predicate): the rest are passed over here.
        if ((endOfFrame || fixedStep) && kind != (endOfFrame ? K::EndOfFrame : K::FixedUpdate)) continue;
        if (kind == K::Until || kind == K::While || kind == K::Custom) {
            // Game code decides: it may start routines or throw.
            const std::shared_ptr<RoutineState> keep = mRoutines[i];
            if (!Guarded("a routine's wait", s->owner.get(), [&] { over = WaitOver(*s, endOfFrame, fixedStep); })) {
                s->running = false;
                mRoutinesEnded = true;
                continue;
            }
        } else if (kind == K::Seconds && !endOfFrame && !fixedStep) {
            // WaitOver's answer for most waits (a spark's half second), inline.
            over = Time::frameCount() > s->yieldFrame && Time::timeAsDouble() + kTimeEpsilon >= s->waitUntilTime;
        } else {
            over = WaitOver(*s, endOfFrame, fixedStep);
        }
        if (over) {
            const std::shared_ptr<RoutineState> keep = mRoutines[i];
            AdvanceRoutine(keep);
        }
    }
    // An ended routine's frames go now: a frame may hold a handle to its own
    // state, and that cycle would otherwise never be freed. Every routine
    // that ends or is stopped says so, so a pass after which none did looks
    // at none.
    if (!mRoutinesEnded) return;
    mRoutinesEnded = false;
    std::vector<std::shared_ptr<Routine>> ended;
    std::erase_if(mRoutines, [&ended](const std::shared_ptr<RoutineState>& s) {
        if (s->running) return false;
        for (auto& f : s->stack) ended.push_back(std::move(f));
        s->stack.clear();
        s->wait = {};
        return true;
    });
    ended.clear();
}

void World::StopRoutine(const RoutineHandle& h) {
    if (!h.State()) return;
    h.State()->running = false;
    mRoutinesEnded = true;
}

void World::StopRoutinesOf(Behaviour* owner) {
    if (!owner) return;
    auto& own = owner->mRoutines;
    for (auto& s : own) s->running = false;
    if (!own.empty()) mRoutinesEnded = true;
    own.clear();
}

// ---- delayed calls ----

void World::AddInvoke(Behaviour* owner, const std::string& method, float time, float repeat) {
    DebugCheckMainThread("the delayed-call registry");
    if (!owner) return;
    if (!ClassRegistry::Get().HasMethod(owner, method)) {
        Log::Error("Trying to Invoke method: " + owner->GetTypeName() + "." + method + " couldn't be called.");
        return;
    }
    auto e = std::make_shared<InvokeState>();
    e->owner = Ref<Behaviour>(owner);
    e->method = method;
    e->at = Time::timeAsDouble() + std::max(0.0f, time);
    e->repeat = repeat;
    std::erase_if(owner->mInvokes, [](const std::shared_ptr<InvokeState>& i) { return i->cancelled; });
    owner->mInvokes.push_back(e);
    mInvokes.push_back(std::move(e));
}

void World::CancelInvokes(Behaviour* owner, const std::string* method) {
    if (!owner) return;
    auto& own = owner->mInvokes;
    std::erase_if(own, [method](const std::shared_ptr<InvokeState>& e) {
        if (method && e->method != *method) return e->cancelled;
        e->cancelled = true;
        return true;
    });
}

bool World::HasInvoke(const Behaviour* owner, const std::string* method) const {
    if (!owner) return false;
    for (auto& e : owner->mInvokes)
        if (!e->cancelled && (!method || e->method == *method)) return true;
    return false;
}

void World::ProcessInvokes() {
    const size_t n = mInvokes.size();
    for (size_t i = 0; i < n && i < mInvokes.size(); ++i) {
        std::shared_ptr<InvokeState> e = mInvokes[i];
        if (e->cancelled) continue;
        Behaviour* b = e->owner.get();
        if (!b) {
            e->cancelled = true;
            continue;
        }
        if (Time::timeAsDouble() + kTimeEpsilon < e->at) continue;
        if (e->repeat > 0) e->at += e->repeat;
        else e->cancelled = true;
        Guarded(e->method.c_str(), b, [&] { ClassRegistry::Get().Call(b, e->method, MessageArg::None()); });
    }
    std::erase_if(mInvokes, [](const std::shared_ptr<InvokeState>& e) { return e->cancelled; });
}

// ---- destruction ----

void World::ScheduleDestroy(Object* obj, float delay) {
    DebugCheckMainThread("the destroy queue");
    if (!obj->IsAlive()) return;
    mDestroyQueue.push_back({obj->Life(), obj, Time::timeAsDouble() + std::max(0.0f, delay)});
    if (delay <= 0) MarkDestroying(obj);
}

void World::MarkDestroying(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        go->MarkDestroying();
        for (auto& c : go->mComponents) c->MarkDestroying();
        for (auto* ch : go->mTransform->mChildren) MarkDestroying(ch->gameObject());
    } else if (auto* c = dynamic_cast<Component*>(obj); c && !dynamic_cast<Transform*>(c)) {
        c->MarkDestroying();
    }
}

void World::ProcessDestroys() {
    if (mDestroyQueue.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : mDestroyQueue) {
        if (!p.life->alive) continue;
        if (Time::timeAsDouble() + kTimeEpsilon >= p.at) due.push_back(p);
        else later.push_back(p);
    }
    mDestroyQueue = std::move(later);
    for (auto& p : due)
        if (p.life->alive) DestroyNow(p.obj);
}

void World::DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObject(go);
    } else if (auto* t = dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying the transform of " + t->gameObject()->name() + " is not allowed; destroy the object");
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponent(c);
    }
}

void World::DestroyComponent(Component* c) {
    if (c->mTornDown) return;
    c->mTornDown = true;
    c->MarkDestroying();
    if (auto* b = AsBehaviour(c)) {
        StopRoutinesOf(b);
        CancelInvokes(b, nullptr);
        Disable(b);
        if (b->mAwoken) Call("OnDestroy", b, [b] { b->OnDestroy(); });
        if (b->mWorldIndex >= 0 && static_cast<size_t>(b->mWorldIndex) < mBehaviours.size())
            mBehaviours[static_cast<size_t>(b->mWorldIndex)] = nullptr;
        mListsDirty = true;
    }
    Guarded("OnBeforeDestroy", c, [c] { c->OnBeforeDestroy(); });
    c->MarkDead();
    GameObject* go = c->gameObject();
    auto& list = go->mComponents;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            ++go->mComponentsVersion;
            ++Object::sStateVersion;
            break;
        }
    }
}

void World::DestroyGameObject(GameObject* go) {
    if (go->mTornDown) return;
    // Most objects destroyed are leaves: those need no lists.
    GameObject* leaf[1] = {go};
    std::vector<GameObject*> all;
    std::span<GameObject*> tree(leaf);
    if (!go->mTransform->Children().empty()) {
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->mTornDown) continue;
            all.push_back(g);
            auto& ch = g->mTransform->Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
        }
        tree = all;
    }
    for (auto* g : tree) {
        g->mTornDown = true;
        g->MarkDestroying();
    }
    // OnDisable bottom-up, then OnDestroy top-down.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        for (auto& c : (*it)->mComponents) {
            if (auto* b = AsBehaviour(c.get())) {
                StopRoutinesOf(b);
                CancelInvokes(b, nullptr);
                Disable(b);
            }
        }
    }
    for (auto* g : tree) {
        for (auto& c : g->mComponents) {
            c->mTornDown = true;
            c->MarkDestroying();
            if (auto* b = AsBehaviour(c.get())) {
                if (b->mAwoken) Call("OnDestroy", b, [b] { b->OnDestroy(); });
                if (b->mWorldIndex >= 0 && static_cast<size_t>(b->mWorldIndex) < mBehaviours.size())
                    mBehaviours[static_cast<size_t>(b->mWorldIndex)] = nullptr;
            }
            Guarded("OnBeforeDestroy", c.get(), [&c] { c->OnBeforeDestroy(); });
        }
    }
    for (auto* g : tree) {
        for (auto& c : g->mComponents) c->MarkDead();
        g->MarkDead();
    }
    Transform* t = go->mTransform;
    t->Unlink();
    t->mParent = nullptr;
    for (auto* g : tree) {
        if (g->mWorldIndex >= 0 && static_cast<size_t>(g->mWorldIndex) < mObjects.size() &&
            mObjects[static_cast<size_t>(g->mWorldIndex)] == g)
            mObjects[static_cast<size_t>(g->mWorldIndex)] = nullptr;
    }
    mListsDirty = true;
    for (auto* g : tree) {
        size_t i = static_cast<size_t>(g->mWorldIndex);
        if (g->mWorldIndex >= 0 && i < mOwned.size() && mOwned[i].get() == g) mOwned[i].reset();
    }
}

void World::CompactLists() {
    if (!mListsDirty) return;
    mListsDirty = false;
    size_t k = 0;
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (!mObjects[i]) continue;
        mObjects[k] = mObjects[i];
        if (k != i) mOwned[k] = std::move(mOwned[i]);
        mObjects[k]->mWorldIndex = static_cast<int32_t>(k);
        ++k;
    }
    mObjects.resize(k);
    mOwned.resize(k);
    size_t j = 0;
    for (size_t i = 0; i < mBehaviours.size(); ++i) {
        if (!mBehaviours[i]) continue;
        mBehaviours[j] = mBehaviours[i];
        mUpdateMask[j] = mUpdateMask[i];
        mBehaviours[j]->mWorldIndex = static_cast<int32_t>(j);
        ++j;
    }
    mBehaviours.resize(j);
    mUpdateMask.resize(j);
}

// ---- scenes ----

Scene* World::CreateScene(const std::string& name) {
    static int32_t nextHandle = 1;
    auto s = std::make_unique<Scene>();
    s->mName = name;
    s->mHandle = nextHandle++;
    Scene* raw = s.get();
    mScenes.push_back(std::move(s));
    return raw;
}

Scene* World::PersistentScene() {
    if (!mPersistent) {
        mPersistent = CreateScene("DontDestroyOnLoad");
        mPersistent->mLoaded = true;
    }
    return mPersistent;
}

void World::UnloadScene(Scene* s) {
    if (!s) return;
    // An OnDestroy may make objects, which join this scene: they go too, over
    // a few passes; any made on every pass leave the scene instead of
    // pointing at it once it is gone.
    for (int pass = 0; pass < 4 && !s->Roots().empty(); ++pass)
        for (auto* root : std::vector<GameObject*>(s->Roots())) DestroyGameObject(root);
    for (auto* root : std::vector<GameObject*>(s->Roots())) {
        root->mTransform->Unlink();
        root->mScene = nullptr;
    }
    s->mLoaded = false;
    if (mActiveScene == s) mActiveScene = nullptr;
    if (mPersistent == s) mPersistent = nullptr;
    std::erase_if(mScenes, [s](const std::unique_ptr<Scene>& p) { return p.get() == s; });
    if (!mActiveScene) {
        for (auto& sc : mScenes)
            if (sc.get() != mPersistent) {
                mActiveScene = sc.get();
                break;
            }
    }
    CompactLists();
}

void World::Reset() {
    for (auto& hook : mResetHooks) hook();
    for (auto& s : std::vector<Scene*>([this] {
             std::vector<Scene*> v;
             for (auto& p : mScenes) v.push_back(p.get());
             return v;
         }()))
        UnloadScene(s);
    // What is left includes objects made while the scenes went (a singleton
    // asked for by an OnDestroy, with its children): destroying one takes its
    // children with it, so each is reached through its handle.
    std::vector<Ref<GameObject>> left;
    for (auto* go : mObjects)
        if (go) left.emplace_back(go);
    for (auto& ref : left)
        if (GameObject* go = ref.get()) DestroyGameObject(go);
    mScenes.clear();
    mActiveScene = nullptr;
    mPersistent = nullptr;
    for (auto& r : std::vector<std::shared_ptr<RoutineState>>(std::move(mRoutines))) {
        r->running = false;
        auto frames = std::move(r->stack);
        r->wait = {};
    }
    mRoutines.clear();
    mInvokes.clear();
    mDestroyQueue.clear();
    mMessages.clear();
    {
        std::lock_guard<std::mutex> lock(mPostedLock);
        mPosted.clear();
    }
    mStartQueue.clear();
    for (Component* c : mBuildPending)
        if (c) c->mPendingBuilds = 0;
    mBuildPending.clear();
    mBuildDepth = 0;
    mObjects.clear();
    mBehaviours.clear();
    mUpdateMask.clear();
    mOwned.clear();
    mFixedAccumulator = 0;
    mQuitting = false;
    mFocused = true;
    mListsDirty = false;
    SceneManager::Reset();
    Time::Reset();
}

}  // namespace engine
