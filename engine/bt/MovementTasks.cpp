/*
 * Moves and turns the tree's object. The walking tasks only give orders to the NavAgent found in
 * OnAwake and then poll it each tick: Seek renews its destination until it arrives, and Wander
 * alternates between walking and pausing. RotateTowards needs no agent and turns the transform
 * directly.
 */
#include "engine/bt/MovementTasks.h"

#include <cmath>
#include <limits>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"

namespace engine::bt {

BT_REGISTER_TASK(Seek);
BT_REGISTER_TASK(Wander);
BT_REGISTER_TASK(RotateTowards);

void NavMovement::VisitFields(Visitor& v) {
    v("speed", speed);
    v("angularSpeed", angularSpeed);
    v("arriveDistance", arriveDistance);
    v("stopOnTaskEnd", stopOnTaskEnd);
    v("updateRotation", updateRotation);
}

void NavMovement::OnAwake() {
    mAgent = GetComponent<NavAgent>();
    if (!mAgent) Log::Error(Describe() + ": needs a NavAgent on \"" + transform()->GetPath() + "\"");
}

// Sets the agent up again at every start, since another task may have left it stopped or with
// other speeds.
void NavMovement::OnStart() {
    if (!mAgent) return;
    mAgent->speed = speed.Value();
    mAgent->angularSpeed = angularSpeed.Value();
    mAgent->updateRotation = updateRotation.Value();
    mAgent->isStopped = false;
}

void NavMovement::OnEnd() {
    if (stopOnTaskEnd.Value()) Stop();
}

// Stops the agent even when stopOnTaskEnd is false, so movement that was left going on purpose
// ends with the tree.
void NavMovement::OnBehaviorComplete() { Stop(); }

bool NavMovement::SetDestination(const glm::vec3& destination) {
    if (!mAgent) return false;
    mAgent->isStopped = false;
    return mAgent->SetDestination(destination);
}

// A pending path counts as infinitely far, so a new order cannot succeed on a distance that does
// not belong to it yet.
bool NavMovement::HasArrived() const {
    if (!mAgent) return false;
    const float remaining =
        mAgent->pathPending() ? std::numeric_limits<float>::infinity() : mAgent->remainingDistance();
    return remaining <= arriveDistance.Value();
}

bool NavMovement::HasPath() const { return mAgent && mAgent->hasPath() && mAgent->remainingDistance() > arriveDistance.Value(); }

glm::vec3 NavMovement::Velocity() const { return mAgent ? mAgent->velocity() : glm::vec3(0.0f); }

void NavMovement::Stop() {
    if (mAgent && mAgent->hasPath()) mAgent->isStopped = true;
}

void Seek::VisitFields(Visitor& v) {
    NavMovement::VisitFields(v);
    v("target", target);
    v("targetPosition", targetPosition);
}

glm::vec3 Seek::Target() const {
    if (GameObject* t = target.Value().get()) return t->transform()->position();
    return targetPosition.Value();
}

void Seek::OnStart() {
    NavMovement::OnStart();
    SetDestination(Target());
}

TaskStatus Seek::OnUpdate() {
    if (!mAgent) return TaskStatus::Failure;
    // Checked before the destination is renewed, because a renewed path could be pending and would
    // then hide the arrival.
    if (HasArrived()) return TaskStatus::Success;
    SetDestination(Target());
    return TaskStatus::Running;
}

void Seek::OnReset() {
    target.SetValue(nullptr);
    targetPosition.SetValue(glm::vec3(0.0f));
}

void Wander::VisitFields(Visitor& v) {
    NavMovement::VisitFields(v);
    v("minWanderDistance", minWanderDistance);
    v("maxWanderDistance", maxWanderDistance);
    v("wanderRate", wanderRate);
    v("minPauseDuration", minPauseDuration);
    v("maxPauseDuration", maxPauseDuration);
    v("targetRetries", targetRetries);
}

void Wander::OnStart() {
    NavMovement::OnStart();
    mResumeAt = -1;
    PickDestination();
}

// A negative mResumeAt means that no pause has been chosen for this stop. If no destination is
// found after the pause, the time stays in the past and each later tick tries again without a new
// pause.
TaskStatus Wander::OnUpdate() {
    if (!mAgent) return TaskStatus::Failure;
    if (mAgent->pathPending() || (mAgent->hasPath() && !HasArrived())) return TaskStatus::Running;
    const double now = Time::timeAsDouble();
    if (mResumeAt < 0) {
        // A maximum below the minimum is raised to it: 2 and 1 give a pause of exactly 2 seconds.
        const float lo = minPauseDuration.Value(), hi = std::max(lo, maxPauseDuration.Value());
        mResumeAt = now + (hi > 0 ? Random::Range(lo, hi) : 0.0f);
    }
    if (now >= mResumeAt && PickDestination()) mResumeAt = -1;
    return TaskStatus::Running;
}

bool Wander::PickDestination() {
    const Transform* t = transform();
    glm::vec3 fwd = t->forward();
    fwd.y = 0;
    // Looking straight up or down leaves no horizontal heading to normalize, so the world's z axis
    // stands in.
    if (glm::length(fwd) < 1e-4f) fwd = glm::vec3(0, 0, 1);
    fwd = glm::normalize(fwd);
    // Makes at least one attempt, even when targetRetries is 0 or less.
    for (int32_t i = 0; i < std::max(1, targetRetries.Value()); ++i) {
        const float turn = glm::radians(Random::Range(-wanderRate.Value(), wanderRate.Value()));
        const glm::vec3 dir = glm::angleAxis(turn, glm::vec3(0, 1, 0)) * fwd;
        const float dist = Random::Range(minWanderDistance.Value(), std::max(minWanderDistance.Value(), maxWanderDistance.Value()));
        NavMeshHit hit;
        // The last argument grows with the distance but stays at 1 or more: 8 gives 4, and 1.5
        // gives 1.
        if (NavMesh::SamplePosition(t->position() + dir * dist, hit, std::max(1.0f, dist * 0.5f)) &&
            SetDestination(hit.position))
            return true;
    }
    return false;
}

void RotateTowards::VisitFields(Visitor& v) {
    v("target", target);
    v("targetRotation", targetRotation);
    v("rotationSpeed", rotationSpeed);
    v("rotationEpsilon", rotationEpsilon);
    v("onlyY", onlyY);
}

TaskStatus RotateTowards::OnUpdate() {
    Transform* t = transform();
    glm::quat want;
    if (GameObject* g = target.Value().get()) {
        glm::vec3 dir = g->transform()->position() - t->position();
        if (onlyY.Value()) dir.y = 0;
        // Too short to give a direction. With onlyY this also covers a target straight above or
        // below.
        if (glm::length(dir) < 1e-5f) return TaskStatus::Success;
        want = Mathf::LookRotation(dir);
    } else {
        want = glm::quat(glm::radians(targetRotation.Value()));
    }
    const glm::quat cur = t->rotation();
    // Tested before turning, so the tick that completes the turn still returns Running and the
    // next one succeeds. At 360 degrees per second, a frame of 0.02 seconds turns at most 7.2
    // degrees.
    if (Mathf::Angle(cur, want) <= rotationEpsilon.Value()) return TaskStatus::Success;
    t->SetRotation(Mathf::RotateTowards(cur, want, rotationSpeed.Value() * Time::deltaTime()));
    return TaskStatus::Running;
}

}  // namespace engine::bt
