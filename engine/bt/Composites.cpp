/*
 * Decides which child a composite or decorator runs next and what its result is, while
 * BehaviorTree::Run does the actual running. Run asks CanExecute and CurrentChildIndex before each
 * child, reports back through OnChildExecuted, and takes the result from OverrideStatus.
 */
#include "engine/bt/Composites.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace engine::bt {

BT_REGISTER_TASK(Selector);
BT_REGISTER_TASK(Sequence);
BT_REGISTER_TASK(RandomSelector);
BT_REGISTER_TASK(Parallel);
BT_REGISTER_TASK(Inverter);
BT_REGISTER_TASK(Repeater);
BT_REGISTER_TASK(UntilFailure);
BT_REGISTER_TASK(UntilSuccess);

void OrderedComposite::OnStart() {
    mIndex = 0;
    mExecutionStatus = TaskStatus::Inactive;
}

void OrderedComposite::OnEnd() {
    mIndex = 0;
    mExecutionStatus = TaskStatus::Inactive;
}

int32_t OrderedComposite::CurrentChildIndex() { return mIndex; }

// This mIndex is the cursor of the run, apart from the base class's mIndex that BehaviorTree reads
// as a task's place in its parent.
void OrderedComposite::OnChildExecuted(int32_t, TaskStatus childStatus) {
    ++mIndex;
    mExecutionStatus = childStatus;
}

void OrderedComposite::OnConditionalAbort(int32_t childIndex) {
    mIndex = childIndex;
    mExecutionStatus = TaskStatus::Inactive;
}

bool Selector::CanExecute() {
    return mIndex < static_cast<int32_t>(children().size()) && mExecutionStatus != TaskStatus::Success;
}

bool Sequence::CanExecute() {
    return mIndex < static_cast<int32_t>(children().size()) && mExecutionStatus != TaskStatus::Failure;
}

// Inactive means that no child ran, so an empty Sequence succeeds.
TaskStatus Sequence::OverrideStatus(TaskStatus last) {
    return last == TaskStatus::Inactive ? TaskStatus::Success : last;
}

void RandomSelector::OnStart() {
    Selector::OnStart();
    mOrder.resize(children().size());
    for (size_t i = 0; i < mOrder.size(); ++i) mOrder[i] = static_cast<int32_t>(i);
    std::shuffle(mOrder.begin(), mOrder.end(), Random::Engine());
}

int32_t RandomSelector::CurrentChildIndex() {
    return mIndex < static_cast<int32_t>(mOrder.size()) ? mOrder[static_cast<size_t>(mIndex)] : -1;
}

// Here mIndex is a position in mOrder, not a child index. With mOrder {2, 0, 1}, going back to
// child 0 sets mIndex to 1, and child 1 still follows.
void RandomSelector::OnConditionalAbort(int32_t childIndex) {
    auto it = std::find(mOrder.begin(), mOrder.end(), childIndex);
    mIndex = it == mOrder.end() ? 0 : static_cast<int32_t>(it - mOrder.begin());
    mExecutionStatus = TaskStatus::Inactive;
}

TaskStatus Inverter::OverrideStatus(TaskStatus last) {
    if (last == TaskStatus::Success) return TaskStatus::Failure;
    if (last == TaskStatus::Failure) return TaskStatus::Success;
    return last;
}

void Repeater::VisitFields(Visitor& v) {
    v("count", count);
    v("repeatForever", repeatForever);
    v("endOnFailure", endOnFailure);
}

void Repeater::OnStart() {
    mDone = 0;
    mExecutionStatus = TaskStatus::Inactive;
}

// With count 3 it allows runs at mDone 0, 1 and 2 and refuses at 3. A count of 0 runs nothing and
// ends in Success.
bool Repeater::CanExecute() {
    if (endOnFailure.Value() && mExecutionStatus == TaskStatus::Failure) return false;
    return repeatForever.Value() || mDone < count.Value();
}

void Repeater::OnChildExecuted(int32_t, TaskStatus childStatus) {
    ++mDone;
    mExecutionStatus = childStatus;
}

TaskStatus Repeater::OverrideStatus(TaskStatus last) {
    if (endOnFailure.Value() && last == TaskStatus::Failure) return TaskStatus::Failure;
    return TaskStatus::Success;
}

}  // namespace engine::bt
