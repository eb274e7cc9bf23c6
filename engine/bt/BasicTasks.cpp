/*
 * Two behaviour tree tasks: one keeps running until a set or random time has passed, the other
 * sends a named event to a behaviour tree and finishes at once.
 */
#include "engine/bt/BasicTasks.h"

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine::bt {

BT_REGISTER_TASK(Wait);
BT_REGISTER_TASK(SendEvent);

void Wait::VisitFields(Visitor& v) {
    v("waitTime", waitTime);
    v("randomWait", randomWait);
    v("randomWaitMin", randomWaitMin);
    v("randomWaitMax", randomWaitMax);
}

void Wait::OnStart() {
    mStart = Time::timeAsDouble();
    // The duration is settled once per start, so a random wait is not drawn again on each update.
    mDuration = randomWait.Value() ? Random::Range(randomWaitMin.Value(), randomWaitMax.Value()) : waitTime.Value();
}

TaskStatus Wait::OnUpdate() {
    // The small slack absorbs rounding; a duration of 0 succeeds on the first update.
    return Time::timeAsDouble() - mStart + 1e-6 >= mDuration ? TaskStatus::Success : TaskStatus::Running;
}

void SendEvent::VisitFields(Visitor& v) {
    v("eventName", eventName);
    v("targetGameObject", targetGameObject);
}

TaskStatus SendEvent::OnUpdate() {
    BehaviorTree* tree = Owner();
    // A target without a tree gives null here, which fails below instead of falling back to the
    // owner.
    if (GameObject* target = targetGameObject.Value().get()) tree = target->GetComponent<BehaviorTree>();
    if (!tree) {
        Log::Warn(Describe() + ": no behaviour tree on the target for event \"" + eventName.Value() + "\"");
        return TaskStatus::Failure;
    }
    tree->SendEvent(eventName.Value());
    return TaskStatus::Success;
}

}  // namespace engine::bt
