/*
 * Gives a hand-steered walker its movement for the frame, either from the crowd step or as a
 * straight move to the target. The controller registers with NavWorld while enabled, and NavWorld,
 * as a friend, can fill the crowd fields that CalculateMovementDelta reads.
 */
#include "engine/nav/Avoidance.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_REGISTER_CLASS(AvoidanceController);
ENGINE_REGISTER_CLASS(AvoidanceSimulator);

glm::vec2 AvoidanceController::To2D(const glm::vec3& p) const {
    return movementPlane == MovementPlane::XZ ? glm::vec2(p.x, p.z) : glm::vec2(p.x, p.y);
}

glm::vec2 AvoidanceController::To2D(const glm::vec3& p, float& elevation) const {
    elevation = movementPlane == MovementPlane::XZ ? p.y : p.z;
    return To2D(p);
}

glm::vec3 AvoidanceController::To3D(const glm::vec2& p, float elevation) const {
    return movementPlane == MovementPlane::XZ ? glm::vec3(p.x, elevation, p.y) : glm::vec3(p.x, p.y, elevation);
}

void AvoidanceController::SetTarget(const glm::vec3& position, float speed, float maxSpeed) {
    mTarget = position;
    // The maximum is raised to 0 first because clamp needs an upper bound not below the lower.
    // Speed 5 with maximum 3 is stored as 3.
    mMaxSpeed = std::max(maxSpeed, 0.0f);
    mSpeed = std::clamp(speed, 0.0f, mMaxSpeed);
    mHasTarget = true;
}

glm::vec3 AvoidanceController::CalculateMovementDelta(float deltaTime) {
    return CalculateMovementDelta(transform()->position(), deltaTime);
}

glm::vec3 AvoidanceController::CalculateMovementDelta(const glm::vec3& position, float deltaTime) {
    glm::vec3 delta(0.0f);
    if (!locked && deltaTime > 0) {
        // A crowd result counts only in the frame it was made for, and then the given position
        // plays no part. It is scaled to the time asked for: a delta made for 0.02 s is halved for
        // 0.01 s.
        if (mCrowdIndex >= 0 && mCrowdFrame == Time::frameCount())
            delta = mCrowdDelta * (mCrowdDt > 0 ? deltaTime / mCrowdDt : 1.0f);
        else
            delta = Straight(position, deltaTime);
    }
    mVelocity = deltaTime > 0 ? delta / deltaTime : glm::vec3(0.0f);
    return delta;
}

glm::vec3 AvoidanceController::Straight(const glm::vec3& position, float deltaTime) const {
    if (!mHasTarget) return glm::vec3(0.0f);
    const glm::vec2 d = To2D(mTarget) - To2D(position);
    const float dist = glm::length(d);
    // Avoids dividing by zero when already at the target.
    if (dist < 1e-6f) return glm::vec3(0.0f);
    const float step = std::min(mSpeed * deltaTime, dist);
    return To3D(d / dist * step, 0.0f);
}

void AvoidanceController::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("radius", radius);
    v("height", height);
    v("locked", locked);
    v("movementPlane", movementPlane);
}

void AvoidanceController::OnEnable() {
    // No frame has this number, so a crowd result from before the switch is not reused.
    mCrowdFrame = -1;
    NavWorld::Get().AddController(this);
}

void AvoidanceController::OnDisable() {
    mCrowdFrame = -1;
    NavWorld::Get().RemoveController(this);
}

// Registered from Awake to OnDestroy, not by enabling, so a disabled simulator stays known to
// NavWorld and can count as switched off.
void AvoidanceSimulator::Awake() { NavWorld::Get().AddSimulator(this); }
void AvoidanceSimulator::OnDestroy() { NavWorld::Get().RemoveSimulator(this); }

}  // namespace engine
