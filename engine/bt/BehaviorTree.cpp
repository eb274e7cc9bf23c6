/*
 * Runs a loaded task tree as a walk from the root that can pause and resume between frames.
 * EnableBehavior only marks the tree as running and hands it to the ticker. Each Tick first lets
 * Reevaluate re-check earlier conditional results, then Run descends to the unfinished tasks, with
 * Begin and Finish around each task's run and Abort unwinding a branch that is cut short. Progress
 * between ticks is kept in the tasks themselves (mStatus, mActiveChild). Task hooks go through
 * Guard or Update, so a std::exception from one is logged and the walk goes on.
 */
#include "engine/bt/BehaviorTree.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::bt {

ENGINE_REGISTER_CLASS(BehaviorTree);

namespace {

// Ticks every enabled tree once per frame, after the Update hooks.
class TreeTicker {
public:
    static TreeTicker& Get() {
        static TreeTicker ticker;
        return ticker;
    }
    void Add(BehaviorTree* t) {
        for (auto& r : mTrees)
            if (r.get() == t) return;
        mTrees.emplace_back(t);
    }

private:
    TreeTicker() {
        // Runs once, when the first enabled tree calls Get. The ticker is a function static, so
        // the captured this stays valid between frames.
        World::Get().AddSystem(SystemPhase::AfterUpdate, [this] { Tick(); });
    }
    void Tick() {
        // Iterates over a copy because a task may enable another tree, and Add would then grow
        // mTrees during the loop. A tree added this way gets its first tick in the next frame.
        for (auto& r : std::vector<Ref<BehaviorTree>>(mTrees))
            if (BehaviorTree* t = r.get(); t && t->IsRunning() && t->isActiveAndEnabled()) t->Tick();
        // Paused trees must stay listed: EnableBehavior resumes them by clearing mPaused and
        // returns before it reaches Add.
        std::erase_if(mTrees, [](const Ref<BehaviorTree>& r) { return !r || (!r->IsRunning() && !r->IsPaused()); });
    }
    std::vector<Ref<BehaviorTree>> mTrees;
};

}  // namespace

BehaviorTree::BehaviorTree() = default;
BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("graph", graph);
    v("startWhenEnabled", startWhenEnabled);
    v("restartWhenComplete", restartWhenComplete);
    v("resetValuesOnRestart", resetValuesOnRestart);
}

void BehaviorTree::Awake() {
    // An empty name is no error yet, which leaves time for SetGraph. Load reports it if the tree
    // is enabled without one.
    if (!graph.empty()) Load();
}

void BehaviorTree::Start() {
    mStarted = true;
    if (startWhenEnabled) EnableBehavior();
}

void BehaviorTree::OnEnable() {
    // Before Start has run this does nothing, so the first enabling is left to Start and only
    // later ones happen here.
    if (mStarted && startWhenEnabled) EnableBehavior();
}

void BehaviorTree::OnDisable() { DisableBehavior(); }

void BehaviorTree::OnDestroy() {
    DisableBehavior();
    mEvents.clear();
}

bool BehaviorTree::Load() {
    if (mRoot) return true;
    if (mLoadTried) return false;  // its errors were logged already
    mLoadTried = true;
    if (graph.empty()) {
        Log::Error("BehaviorTree on \"" + transform()->GetPath() + "\" names no graph");
        return false;
    }
    std::string error;
    auto data = BehaviorGraphs::Get(graph, error);
    if (!data) {
        Log::Error("BehaviorTree on \"" + transform()->GetPath() + "\": " + error);
        return false;
    }
    return SetGraphData(*data, graph);
}

void BehaviorTree::Unload() {
    DisableBehavior();
    mReevaluations.clear();
    mRoot = nullptr;
    mTasks.clear();
    mAwoken = false;
    mLoadTried = false;
}

bool BehaviorTree::SetGraph(const std::string& file) {
    // Read before Unload, which stops the tree. A paused tree counts as running too.
    const bool wasRunning = mRunning;
    Unload();
    graph = file;
    if (!Load()) return false;
    if (wasRunning && !mRunning) EnableBehavior();
    return true;
}

void BehaviorTree::EnableBehavior() {
    if (!mRoot && !Load()) return;
    if (mRunning) {
        mPaused = false;
        return;
    }
    if (!mAwoken) {
        // OnAwake runs once per loaded graph, not once per enabling; Unload clears the flag for
        // the next set of tasks.
        mAwoken = true;
        for (auto& t : mTasks) Guard(t.get(), "OnAwake", [&] { t->OnAwake(); });
    }
    mRunning = true;
    mPaused = false;
    mRestartNextTick = false;
    mDisableAfterTick = false;
    mLastStatus = TaskStatus::Inactive;
    TreeTicker::Get().Add(this);
}

// Pausing leaves each mStatus and mActiveChild untouched, so the next tick after resuming
// continues in the same task. A full stop aborts from the root and then tells every task,
// including those that never ran, that the behavior is complete.
void BehaviorTree::DisableBehavior(bool pause) {
    if (!mRunning) return;
    if (pause) {
        mPaused = true;
        return;
    }
    if (mTicking) {  // asked from inside a task: stop once the tick is over
        mDisableAfterTick = true;
        return;
    }
    if (mRoot) Abort(mRoot);
    mReevaluations.clear();
    // Cleared before the hooks below, so a DisableBehavior call from one of them returns at once.
    mRunning = false;
    mPaused = false;
    for (auto& t : mTasks) Guard(t.get(), "OnBehaviorComplete", [&] { t->OnBehaviorComplete(); });
}

void BehaviorTree::RestartBehavior() {
    DisableBehavior();
    if (resetValuesOnRestart)
        for (auto& t : mTasks) Guard(t.get(), "OnReset", [&] { t->OnReset(); });
    EnableBehavior();
}

// Ids come from one counter shared by all names, but removing a single callback needs both its
// name and its id.
int32_t BehaviorTree::RegisterEvent(const std::string& name, std::function<void()> callback) {
    const int32_t id = mNextEventId++;
    mEvents[name].emplace_back(id, std::move(callback));
    return id;
}

void BehaviorTree::UnregisterEvent(const std::string& name, int32_t id) {
    auto it = mEvents.find(name);
    if (it == mEvents.end()) return;
    std::erase_if(it->second, [id](const auto& e) { return e.first == id; });
}

void BehaviorTree::UnregisterEvent(const std::string& name) { mEvents.erase(name); }

// The callbacks present at the start of the send are the ones called: one that is unregistered
// meanwhile still runs, and one that is added waits for the next send. An unknown name does
// nothing.
void BehaviorTree::SendEvent(const std::string& name) {
    auto it = mEvents.find(name);
    if (it == mEvents.end()) return;
    auto callbacks = it->second;  // a callback may change the registrations
    for (auto& [id, cb] : callbacks) {
        if (!cb) continue;
        Guarded(("the tree event \"" + name + "\"").c_str(), this, cb);
    }
}

Task* BehaviorTree::FindTaskWithName(const std::string& friendlyName) const {
    for (auto& t : mTasks)
        if (t->FriendlyName() == friendlyName) return t.get();
    return nullptr;
}

// After an exception the caller keeps whatever it set beforehand, so callers start with the
// cautious value: go is false, idx is -1 and the final status is Failure.
template <class F>
void BehaviorTree::Guard(Task* t, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(t->Describe() + ": " + hook + " failed: " + e.what());
    }
}

// Turns Inactive into Failure, so callers see only Running, Success or Failure. Reevaluate uses it
// as well, calling OnUpdate on a conditional without OnStart or OnEnd.
TaskStatus BehaviorTree::Update(Task* t) {
    try {
        TaskStatus s = t->OnUpdate();
        return s == TaskStatus::Inactive ? TaskStatus::Failure : s;
    } catch (const std::exception& e) {
        Log::Error(t->Describe() + ": OnUpdate failed: " + e.what());
        return TaskStatus::Failure;
    }
}

void BehaviorTree::Tick() {
    if (!mRunning || mPaused || !mRoot) return;
    ++mTick;
    mTicking = true;
    if (mRestartNextTick) {
        mRestartNextTick = false;
        if (resetValuesOnRestart)
            for (auto& t : mTasks) Guard(t.get(), "OnReset", [&] { t->OnReset(); });
    }
    Reevaluate();
    const TaskStatus s = Run(mRoot);
    // Must be cleared before the postponed DisableBehavior below, which would otherwise postpone
    // itself again. That path returns before mLastStatus is written, so the result of this tick is
    // not recorded.
    mTicking = false;
    if (mDisableAfterTick) {
        mDisableAfterTick = false;
        DisableBehavior();
        return;
    }
    if (s == TaskStatus::Running) return;
    mLastStatus = s;
    // The tree stays running between such runs and OnBehaviorComplete is not called. The root has
    // finished, so Run begins it afresh in the next tick, after any OnReset.
    if (restartWhenComplete) {
        mRestartNextTick = true;
        return;
    }
    mRunning = false;
    mReevaluations.clear();
    for (auto& t : mTasks) Guard(t.get(), "OnBehaviorComplete", [&] { t->OnBehaviorComplete(); });
}

void BehaviorTree::Begin(Task* t) {
    t->mStatus = TaskStatus::Running;
    // Stamped at the start only. A child that began in an earlier tick and finishes in this one
    // may therefore start again at once, while one that began and finished in this tick has to
    // wait.
    t->mLastRunTick = mTick;
    if (ParentTask* p = t->mAsParent) {
        p->mActiveChild = -1;
        p->mLastChildStatus = TaskStatus::Inactive;
        // RunParallel indexes this by child, so it needs one entry for each.
        p->mParallelStatus.assign(p->mChildren.size(), TaskStatus::Inactive);
        Forget(t, true);
    }
    Guard(t, "OnStart", [&] { t->OnStart(); });
}

void BehaviorTree::Finish(Task* t, TaskStatus s) {
    t->mStatus = s;
    Guard(t, "OnEnd", [&] { t->OnEnd(); });
    Forget(t, false);
}

// Works from the leaves up, so children are ended before their parent. Tasks that are not running
// are skipped, which keeps OnAbort and OnEnd from reaching finished siblings.
void BehaviorTree::Abort(Task* t) {
    if (t->mStatus != TaskStatus::Running) return;
    if (ParentTask* p = t->mAsParent) {
        for (Task* c : p->mChildren) Abort(c);
        p->mActiveChild = -1;
    }
    Guard(t, "OnAbort", [&] { t->OnAbort(); });
    t->mStatus = TaskStatus::Inactive;
    Guard(t, "OnEnd", [&] { t->OnEnd(); });
    Forget(t, false);
}

// Drops re-check records that no longer apply. A composite that starts again loses all of its own,
// as its conditionals will be judged anew. When a composite ends, only Self records go, because
// LowerPriority and Both still have to watch while later siblings run; those go when its parent
// ends.
void BehaviorTree::Forget(const Task* task, bool startedAgain) {
    if (mReevaluations.empty()) return;
    std::erase_if(mReevaluations, [&](const Reevaluation& e) {
        if (e.composite == task) return startedAgain || e.composite->abortType == AbortType::Self;
        return !startedAgain && e.composite->parent() == task;
    });
}

// Continues a running task or begins a new one, and returns Running or the final result. A parent
// loops: it runs the active child, reports the result through OnChildExecuted, then asks
// CanExecute and CurrentChildIndex for the next one. When a child is still running, mActiveChild
// is kept and the next tick goes straight back to it.
TaskStatus BehaviorTree::Run(Task* t) {
    if (t->mStatus != TaskStatus::Running) Begin(t);
    ParentTask* p = t->mAsParent;
    if (!p) {
        const TaskStatus s = Update(t);
        if (s != TaskStatus::Running) Finish(t, s);
        return s;
    }
    if (p->CanRunParallelChildren()) return RunParallel(p);
    const int32_t count = static_cast<int32_t>(p->mChildren.size());
    for (;;) {
        if (p->mActiveChild >= 0) {
            const int32_t idx = p->mActiveChild;
            Task* c = p->mChildren[static_cast<size_t>(idx)];
            const TaskStatus s = Run(c);
            if (s == TaskStatus::Running) return s;
            p->mActiveChild = -1;
            p->mLastChildStatus = s;
            Guard(p, "OnChildExecuted", [&] { p->OnChildExecuted(idx, s); });
            // Only conditionals directly under a composite are recorded, not those under a
            // decorator. The older record is replaced, so each conditional has at most one.
            if (c->mIsConditional && p->mAsComposite && p->mAsComposite->abortType != AbortType::None) {
                std::erase_if(mReevaluations, [c](const Reevaluation& e) { return e.conditional == c; });
                mReevaluations.push_back({c, p->mAsComposite, s});
            }
        }
        bool go = false;
        Guard(p, "CanExecute", [&] { go = p->CanExecute(); });
        if (!go) break;
        int32_t idx = -1;
        Guard(p, "CurrentChildIndex", [&] { idx = p->CurrentChildIndex(); });
        if (idx < 0 || idx >= count) break;
        // Each child runs at most once per tick; a repeat waits for the next tick.
        if (p->mChildren[static_cast<size_t>(idx)]->mLastRunTick == mTick) return TaskStatus::Running;
        p->mActiveChild = idx;
        Guard(p, "OnChildStarted", [&] { p->OnChildStarted(idx); });
    }
    TaskStatus s = TaskStatus::Failure;
    Guard(p, "OverrideStatus", [&] { s = p->OverrideStatus(p->mLastChildStatus); });
    // The task is over at this point, so a status that says otherwise counts as Failure.
    if (s == TaskStatus::Running || s == TaskStatus::Inactive) s = TaskStatus::Failure;
    Finish(p, s);
    return s;
}

// Children that succeeded are skipped in later ticks while the rest continue. The first failure
// aborts the running ones, and children after it are not run in that tick. With no children the
// result is Success.
TaskStatus BehaviorTree::RunParallel(ParentTask* p) {
    auto& st = p->mParallelStatus;
    bool anyRunning = false;
    for (size_t i = 0; i < p->mChildren.size(); ++i) {
        if (st[i] == TaskStatus::Success) continue;
        Task* c = p->mChildren[i];
        const TaskStatus s = Run(c);
        st[i] = s;
        if (s == TaskStatus::Running) {
            anyRunning = true;
            continue;
        }
        const int32_t idx = static_cast<int32_t>(i);
        Guard(p, "OnChildExecuted", [&] { p->OnChildExecuted(idx, s); });
        if (s == TaskStatus::Failure) {
            for (Task* other : p->mChildren) Abort(other);
            Finish(p, TaskStatus::Failure);
            return TaskStatus::Failure;
        }
    }
    if (anyRunning) return TaskStatus::Running;
    Finish(p, TaskStatus::Success);
    return TaskStatus::Success;
}

// Handles at most one changed conditional per tick, before Run, so the new branch starts in the
// same tick. Example: a Selector runs child 1 while child 0, a LowerPriority Sequence, failed on
// its conditional. When that conditional succeeds, child 1 is aborted and the Selector goes back
// to index 0.
void BehaviorTree::Reevaluate() {
    for (size_t i = 0; i < mReevaluations.size(); ++i) {
        const Reevaluation e = mReevaluations[i];
        Composite* c = e.composite;
        ParentTask* p = c->parent();
        const bool self = c->abortType == AbortType::Self || c->abortType == AbortType::Both;
        const bool lower = c->abortType == AbortType::LowerPriority || c->abortType == AbortType::Both;
        bool active = false;
        // While the composite runs, its own later children can be interrupted (Self). Once it has
        // ended, only siblings further along in the parent can be (LowerPriority).
        if (c->mStatus == TaskStatus::Running)
            active = self && c->mActiveChild != e.conditional->mIndex;
        else
            active = lower && p && p->mStatus == TaskStatus::Running && !p->CanRunParallelChildren() &&
                     p->mActiveChild > c->mIndex;
        if (!active) continue;
        const TaskStatus now = Update(e.conditional);
        if (now == TaskStatus::Running || now == e.status) continue;

        // The answer changed: interrupt what runs and go back to it.
        ParentTask* restart = c->mStatus == TaskStatus::Running ? static_cast<ParentTask*>(c) : p;
        // The index is relative to the task being restarted: the conditional's place in its
        // composite, or the composite's place in its parent.
        const int32_t at = restart == c ? e.conditional->mIndex : c->mIndex;
        for (Task* child : restart->mChildren) Abort(child);
        restart->mActiveChild = -1;
        restart->mLastChildStatus = TaskStatus::Inactive;
        Guard(restart, "OnConditionalAbort", [&] { restart->OnConditionalAbort(at); });
        // These results are out of date; Run records new ones as the conditionals run again.
        std::erase_if(mReevaluations, [c](const Reevaluation& r) { return r.composite == c; });
        return;
    }
}

}  // namespace engine::bt
