#pragma once
// Local avoidance for walkers that steer by hand.
//
// Each frame the walker gives its controller a target and a wanted speed
// and asks for the movement of the frame:
//
//   controller->SetTarget(aim, speed, maxSpeed);
//   glm::vec3 delta = controller->CalculateMovementDelta(Time::deltaTime());
//
// Controllers with a radius, in the XZ plane and on the navigation mesh,
// avoid each other: they are agents of one crowd that is stepped after the
// Update hooks, with the targets given so far, and the movement asked for in
// LateUpdate is that step's. A controller of radius 0 (or in the XY plane,
// off the mesh, or with avoidance switched off) moves straight toward its
// target, never past it. Locked controllers do not move; others still avoid
// them. Movements lie in the movement plane (no height change).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class MovementPlane { XZ = 0, XY = 1 };

class AvoidanceController : public Behaviour {
public:
    float radius = 0.5f;
    float height = 2.0f;
    bool locked = false;
    MovementPlane movementPlane = MovementPlane::XZ;

    // Flat coordinates of the movement plane, and the height above it.
    glm::vec2 To2D(const glm::vec3& p) const;
    glm::vec2 To2D(const glm::vec3& p, float& elevation) const;
    glm::vec3 To3D(const glm::vec2& p, float elevation) const;
    // The plane's up direction: To3D((0, 0), 1).
    glm::vec3 up() const { return To3D(glm::vec2(0.0f), 1.0f); }

    void SetTarget(const glm::vec3& position, float speed, float maxSpeed);
    const glm::vec3& target() const { return mTarget; }
    // The movement for this frame, from the object's position or the one given.
    glm::vec3 CalculateMovementDelta(float deltaTime);
    glm::vec3 CalculateMovementDelta(const glm::vec3& position, float deltaTime);
    // The velocity of the last movement asked for.
    const glm::vec3& velocity() const { return mVelocity; }

    void VisitFields(Visitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    glm::vec3 Straight(const glm::vec3& position, float deltaTime) const;

    glm::vec3 mTarget{0.0f};
    float mSpeed = 0.0f, mMaxSpeed = 0.0f;
    bool mHasTarget = false;
    glm::vec3 mVelocity{0.0f};
    // Crowd state, kept by the navigation step.
    int mCrowdIndex = -1;
    glm::vec3 mCrowdDelta{0.0f};
    float mCrowdDt = 0.0f;
    int32_t mCrowdFrame = -1;
};

// Switch for the avoidance of the scene: with simulators present, avoidance
// runs while at least one of them is enabled (a scene that is left switches
// its simulator off).
class AvoidanceSimulator : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
