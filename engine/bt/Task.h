#pragma once
// Tasks of behaviour trees, and the registry that makes them by class name.
//
// Leaves are Actions and Conditionals; ParentTasks (Composites and
// Decorators) run children. The hooks, in the order they run:
//   OnAwake             once, when the tree is first enabled (after the game set its variables)
//   OnStart             each time the task starts
//   OnUpdate            each tick while it runs: Running, Success or Failure
//   OnAbort             when it is interrupted while running (a conditional abort, disabling the tree)
//   OnEnd               each time it stops, finished or interrupted
//   OnBehaviorComplete  when the tree finishes or is disabled
//   OnReset             when the tree restarts with resetValuesOnRestart
//
// A parent decides which child runs: while CanExecute() holds it runs the
// child CurrentChildIndex() and hears the result in OnChildExecuted. When it
// may not go on (or names no child), it ends with OverrideStatus(last child's
// status). A parent's own OnUpdate is not used. A child runs at most once per
// tick: a parent that asks for the same child again goes on in the next tick.
//
//   class IsHungry : public engine::bt::Conditional { ... };
//   BT_REGISTER_TASK(IsHungry);

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/bt/SharedVariable.h"

namespace engine::bt {

enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };
const char* StatusName(TaskStatus s);

// Which running tasks a composite's conditionals may interrupt when their answer changes.
enum class AbortType { None = 0, Self = 1, LowerPriority = 2, Both = 3 };

class BehaviorTree;
class ParentTask;
class Composite;

class Task {
public:
    virtual ~Task() = default;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnAbort() {}
    virtual void OnEnd() {}
    virtual void OnBehaviorComplete() {}
    virtual void OnReset() {}

    // Stored fields, read from the node's "fields" in the graph.
    virtual void VisitFields(Visitor&) {}

    BehaviorTree* Owner() const { return mTree; }
    GameObject* gameObject() const;
    Transform* transform() const;
    template <class T>
    T* GetComponent() const {
        GameObject* go = gameObject();
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The node's "name" in the graph, else its class name.
    const std::string& FriendlyName() const { return mFriendlyName; }
    const std::string& ClassName() const { return mClassName; }
    // "root/1/0": where the node sits in the graph.
    const std::string& NodePath() const { return mPath; }
    // "<graph file>: node <path> (<class>)", for log lines.
    std::string Describe() const;
    TaskStatus status() const { return mStatus; }
    ParentTask* parent() const { return mParent; }
    int32_t indexInParent() const { return mIndex; }

private:
    friend class BehaviorTree;
    friend class TreeBuilder;
    BehaviorTree* mTree = nullptr;
    ParentTask* mParent = nullptr;
    int32_t mIndex = 0;
    std::string mFriendlyName, mClassName, mPath;
    TaskStatus mStatus = TaskStatus::Inactive;
    uint64_t mLastRunTick = 0;
    ParentTask* mAsParent = nullptr;
    Composite* mAsComposite = nullptr;
    bool mIsConditional = false;
};

class Action : public Task {};
class Conditional : public Task {};

class ParentTask : public Task {
public:
    virtual int32_t MaxChildren() const { return std::numeric_limits<int32_t>::max(); }
    virtual int32_t MinChildren() const { return 0; }
    // May the next child run?
    virtual bool CanExecute() { return true; }
    // Which child runs next.
    virtual int32_t CurrentChildIndex() { return 0; }
    virtual void OnChildStarted(int32_t /*childIndex*/) {}
    virtual void OnChildExecuted(int32_t /*childIndex*/, TaskStatus /*childStatus*/) {}
    // A conditional abort restarts this parent at the child of that index.
    virtual void OnConditionalAbort(int32_t /*childIndex*/) {}
    // The parent's result from its last child's result (Inactive when none ran).
    virtual TaskStatus OverrideStatus(TaskStatus lastChildStatus) {
        return lastChildStatus == TaskStatus::Inactive ? TaskStatus::Failure : lastChildStatus;
    }
    // Runs all children at once (Parallel).
    virtual bool CanRunParallelChildren() const { return false; }

    const std::vector<Task*>& children() const { return mChildren; }

private:
    friend class BehaviorTree;
    friend class TreeBuilder;
    std::vector<Task*> mChildren;
    int32_t mActiveChild = -1;
    TaskStatus mLastChildStatus = TaskStatus::Inactive;
    std::vector<TaskStatus> mParallelStatus;
};

class Composite : public ParentTask {
public:
    AbortType abortType = AbortType::None;
};

class Decorator : public ParentTask {
public:
    int32_t MaxChildren() const override { return 1; }
    int32_t MinChildren() const override { return 1; }
};

class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<Task>()>;
    using TypeTest = bool (*)(const Task*);
    static TaskRegistry& Get();

    // A second class under a name replaces the first only when it derives
    // from it (the game's own task over the engine's of the same name).
    void Add(const std::string& name, Factory factory, TypeTest isInstance);
    std::unique_ptr<Task> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return mEntries.count(name) != 0; }

private:
    struct Entry {
        Factory factory;
        TypeTest isInstance;
    };
    std::unordered_map<std::string, Entry> mEntries;
};

template <class T>
struct TaskRegistrar {
    explicit TaskRegistrar(const char* name) {
        TaskRegistry::Get().Add(
            name, [] { return std::unique_ptr<Task>(new T()); },
            [](const Task* t) { return dynamic_cast<const T*>(t) != nullptr; });
    }
};

}  // namespace engine::bt

// Registers a task class under its own name.
#define BT_REGISTER_TASK(T) static ::engine::bt::TaskRegistrar<T> ENGINE_CONCAT(sBtTaskRegistrar_, __COUNTER__)(#T)
