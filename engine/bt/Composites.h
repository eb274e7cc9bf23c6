#pragma once
// The standard composites and decorators.
//
//   Selector        runs children in order until one succeeds; fails when all fail
//   Sequence        runs children in order until one fails; succeeds when all succeed
//   RandomSelector  a Selector over its children in a fresh random order each run
//   Parallel        runs all children at once; fails as soon as one fails, succeeds when all have
//   Inverter        its child's success is its failure and the other way round
//   Repeater        runs its child `count` times (or forever); with endOnFailure it stops at a failure
//   UntilFailure    runs its child again until it fails, then succeeds
//   UntilSuccess    runs its child again until it succeeds, then succeeds

#include <vector>

#include "engine/bt/Task.h"

namespace engine::bt {

// Shared state of the in-order composites.
class OrderedComposite : public Composite {
public:
    void OnStart() override;
    void OnEnd() override;
    int32_t CurrentChildIndex() override;
    void OnChildExecuted(int32_t childIndex, TaskStatus childStatus) override;
    void OnConditionalAbort(int32_t childIndex) override;

protected:
    int32_t mIndex = 0;
    TaskStatus mExecutionStatus = TaskStatus::Inactive;
};

class Selector : public OrderedComposite {
public:
    bool CanExecute() override;
};

class Sequence : public OrderedComposite {
public:
    bool CanExecute() override;
    TaskStatus OverrideStatus(TaskStatus last) override;
};

class RandomSelector : public Selector {
public:
    void OnStart() override;
    int32_t CurrentChildIndex() override;
    void OnConditionalAbort(int32_t childIndex) override;

private:
    std::vector<int32_t> mOrder;
};

class Parallel : public Composite {
public:
    bool CanRunParallelChildren() const override { return true; }
};

class Inverter : public Decorator {
public:
    void OnStart() override { mRan = false; }
    bool CanExecute() override { return !mRan; }
    void OnChildExecuted(int32_t, TaskStatus) override { mRan = true; }
    TaskStatus OverrideStatus(TaskStatus last) override;

private:
    bool mRan = false;
};

class Repeater : public Decorator {
public:
    SharedInt count{1};
    SharedBool repeatForever{false};
    SharedBool endOnFailure{false};

    void VisitFields(Visitor& v) override;
    void OnStart() override;
    bool CanExecute() override;
    void OnChildExecuted(int32_t, TaskStatus childStatus) override;
    TaskStatus OverrideStatus(TaskStatus last) override;

private:
    int32_t mDone = 0;
    TaskStatus mExecutionStatus = TaskStatus::Inactive;
};

class UntilFailure : public Decorator {
public:
    void OnStart() override { mExecutionStatus = TaskStatus::Inactive; }
    bool CanExecute() override { return mExecutionStatus != TaskStatus::Failure; }
    void OnChildExecuted(int32_t, TaskStatus s) override { mExecutionStatus = s; }
    TaskStatus OverrideStatus(TaskStatus) override { return TaskStatus::Success; }

private:
    TaskStatus mExecutionStatus = TaskStatus::Inactive;
};

class UntilSuccess : public Decorator {
public:
    void OnStart() override { mExecutionStatus = TaskStatus::Inactive; }
    bool CanExecute() override { return mExecutionStatus != TaskStatus::Success; }
    void OnChildExecuted(int32_t, TaskStatus s) override { mExecutionStatus = s; }
    TaskStatus OverrideStatus(TaskStatus) override { return TaskStatus::Success; }

private:
    TaskStatus mExecutionStatus = TaskStatus::Inactive;
};

}  // namespace engine::bt
