#pragma once
// Movement actions on the NavAgent of the tree's object.
//
// NavMovement is the base of movement tasks: it hands its speed, turning
// speed and rotation switch to the agent when it starts, and stops the agent
// when it ends (stopOnTaskEnd). A movement task on an object without a
// NavAgent fails.

#include "engine/bt/Task.h"
#include "engine/nav/NavAgent.h"

namespace engine::bt {

class NavMovement : public Action {
public:
    SharedFloat speed{10.0f};
    SharedFloat angularSpeed{120.0f};
    SharedFloat arriveDistance{0.2f};
    SharedBool stopOnTaskEnd{true};
    SharedBool updateRotation{true};

    void VisitFields(Visitor& v) override;
    void OnAwake() override;
    void OnStart() override;
    void OnEnd() override;
    void OnBehaviorComplete() override;

    NavAgent* agent() const { return mAgent.get(); }
    bool SetDestination(const glm::vec3& destination);
    // Within arriveDistance of the destination along the path (never while a path is pending).
    bool HasArrived() const;
    bool HasPath() const;
    glm::vec3 Velocity() const;
    void Stop();

protected:
    Ref<NavAgent> mAgent;
};

// Walks to the target object (or targetPosition when there is none), following it as it moves.
class Seek : public NavMovement {
public:
    SharedGameObject target;
    SharedVector3 targetPosition;

    void VisitFields(Visitor& v) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnReset() override;

protected:
    glm::vec3 Target() const;
};

// Walks to random points ahead, pausing between them; never ends by itself.
class Wander : public NavMovement {
public:
    SharedFloat minWanderDistance{5.0f};
    SharedFloat maxWanderDistance{10.0f};
    SharedFloat wanderRate{60.0f};  // the most it turns away from its heading, degrees
    SharedFloat minPauseDuration{0.0f};
    SharedFloat maxPauseDuration{0.0f};
    SharedInt targetRetries{3};

    void VisitFields(Visitor& v) override;
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    bool PickDestination();
    double mResumeAt = -1;
};

// Turns toward the target object (or to targetRotation, Euler degrees) at
// rotationSpeed degrees per second; succeeds once within rotationEpsilon.
class RotateTowards : public Action {
public:
    SharedGameObject target;
    SharedVector3 targetRotation;
    SharedFloat rotationSpeed{360.0f};
    SharedFloat rotationEpsilon{0.5f};
    SharedBool onlyY{false};

    void VisitFields(Visitor& v) override;
    TaskStatus OnUpdate() override;
};

}  // namespace engine::bt
