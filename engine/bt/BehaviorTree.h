#pragma once
// The behaviour-tree component: runs the graph named by its `graph` field.
//
// A graph file (JSON) declares the tree's variables and its nodes:
//   {"variables": {"self": "GameObject", "ViewDistance": {"type": "Float", "value": 8}},
//    "root": {"class": "Selector", "abortType": "LowerPriority", "children": [
//        {"class": "Seek", "name": "Chase", "fields": {"target": {"global": "Ship"}}}, ...]}}
// Variable types: Float, Int, Bool, String, Vector3, GameObject. A GameObject
// literal {"ref": "child/path"} names an object below the tree's own ("" is
// the object itself).
//
// The graph is read when the component wakes; a tree whose graph has an
// error (missing file, malformed JSON, unknown task class, a binding to a
// missing variable or one of the wrong type) logs every error with the graph
// file and the node, and never runs. With startWhenEnabled the tree is
// enabled on the component's first frame (so the game's set-up of variables
// and events comes first) and again whenever the component is re-enabled; it
// is disabled with the component. Enabled trees tick once per frame, after
// the Update hooks.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bt/SharedVariable.h"
#include "engine/bt/Task.h"
#include "engine/core/Component.h"

namespace engine::bt {

class BehaviorTree : public Behaviour {
public:
    BehaviorTree();
    ~BehaviorTree() override;

    // Stored fields.
    std::string graph;  // graph file, relative to the graphs folder
    bool startWhenEnabled = true;
    bool restartWhenComplete = false;
    bool resetValuesOnRestart = false;

    void VisitFields(Visitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the tree from its root (or resumes a paused one).
    void EnableBehavior();
    // Stops the tree: running tasks are aborted (OnAbort, OnEnd). A pause
    // keeps them as they are until the next EnableBehavior.
    void DisableBehavior(bool pause = false);
    void RestartBehavior();
    bool IsRunning() const { return mRunning && !mPaused; }
    bool IsPaused() const { return mRunning && mPaused; }
    // The root's result of the last finished run (Inactive before).
    TaskStatus ExecutionStatus() const { return mLastStatus; }

    // Replaces the graph (by file, or as data with a name for messages); false on errors.
    bool SetGraph(const std::string& file);
    bool SetGraphData(const Json& data, const std::string& source);
    bool Loaded() const { return mRoot != nullptr; }
    const std::string& Source() const { return mSource; }

    // Variables, by name; setting a missing one creates it.
    template <class U>
    bool SetVariableValue(const std::string& name, const U& value) {
        return mVariables.Set(name, value, mSource.empty() ? "behaviour tree" : mSource);
    }
    SharedVariable* GetVariable(const std::string& name) const { return mVariables.Find(name).get(); }
    template <class T>
    Variable<T>* GetVariable(const std::string& name) const {
        return mVariables.Get<T>(name);
    }
    const VariableTable& Variables() const { return mVariables; }

    // Named events: code registers callbacks, tasks and code send.
    int32_t RegisterEvent(const std::string& name, std::function<void()> callback);
    void UnregisterEvent(const std::string& name, int32_t id);
    void UnregisterEvent(const std::string& name);
    void SendEvent(const std::string& name);

    Task* Root() const { return mRoot; }
    const std::vector<std::unique_ptr<Task>>& Tasks() const { return mTasks; }
    Task* FindTaskWithName(const std::string& friendlyName) const;
    template <class T>
    T* FindTask() const {
        for (auto& t : mTasks)
            if (auto* x = dynamic_cast<T*>(t.get())) return x;
        return nullptr;
    }

    // One tick (the tree system calls it every frame).
    void Tick();

private:
    friend class TreeBuilder;
    friend class Task;
    struct Reevaluation {
        Task* conditional;
        Composite* composite;
        TaskStatus status;
    };

    bool Load();
    void Unload();
    TaskStatus Run(Task* t);
    TaskStatus RunParallel(ParentTask* p);
    void Begin(Task* t);
    void Finish(Task* t, TaskStatus s);
    void Abort(Task* t);
    void Reevaluate();
    void Forget(const Task* ended, bool startedAgain);
    TaskStatus Update(Task* t);
    template <class F>
    void Guard(Task* t, const char* hook, F&& f);

    std::string mSource;
    std::vector<std::unique_ptr<Task>> mTasks;
    Task* mRoot = nullptr;
    VariableTable mVariables;
    std::vector<Reevaluation> mReevaluations;
    std::map<std::string, std::vector<std::pair<int32_t, std::function<void()>>>> mEvents;
    int32_t mNextEventId = 1;
    uint64_t mTick = 0;
    bool mRunning = false, mPaused = false, mAwoken = false, mStarted = false, mLoadTried = false;
    bool mRestartNextTick = false, mTicking = false, mDisableAfterTick = false;
    TaskStatus mLastStatus = TaskStatus::Inactive;
};

// Where graph files come from: a folder, or a loader set by the asset layer.
class BehaviorGraphs {
public:
    static void SetFolder(const std::string& folder);
    static const std::string& Folder();
    // Returns the file's text, or nothing when there is no such file.
    using Loader = std::function<std::optional<std::string>(const std::string& file)>;
    static void SetLoader(Loader loader);
    // The parsed graph; null with the reason in `error` (naming the file).
    static std::shared_ptr<const Json> Get(const std::string& file, std::string& error);
    static void ClearCache();
};

}  // namespace engine::bt
