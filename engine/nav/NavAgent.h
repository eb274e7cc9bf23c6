#pragma once
// A walker that follows paths on the navigation mesh.
//
//   agent->SetDestination(spot);          // the path is found in this frame's agent step
//   if (agent->reachedEndOfPath()) ...    // false from SetDestination until arrival
//
// The agent moves its object every frame (after the Update hooks), keeping
// to the mesh, speeding up by `acceleration`, slowing down to stop
// `stoppingDistance` short of the destination, and turning toward its
// movement by `angularSpeed` degrees per second. Moving the object by hand
// (or Warp) puts the agent where the object is; its path is found again.
//
// Off-mesh links: the agent stops at the link's start and is then on the
// link (isOnOffMeshLink, currentOffMeshLinkData). With a link hook set
// (onTraverseOffMeshLink), the hook's routine runs on the agent and the
// crossing completes when the routine ends; the routine may move the object
// (for example to the link's end). Without a hook, autoTraverseOffMeshLink
// walks the agent across in a straight line at its speed; with neither, the
// agent waits until CompleteOffMeshLink is called.

#include <functional>
#include <limits>

#include <DetourPathCorridor.h>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class OffMeshLink;

struct OffMeshLinkData {
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    Ref<OffMeshLink> offMeshLink;
    bool valid = false;
};

class NavAgent : public Behaviour {
public:
    NavAgent();
    ~NavAgent() override;

    // Stored fields.
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;
    bool updateRotation = true;

    // Run-time switches.
    bool isStopped = false;  // keeps the path but does not move
    std::function<Routine(const OffMeshLinkData&)> onTraverseOffMeshLink;

    // Asks for a path to target; false when the target is nowhere near the mesh.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return mDestination; }
    void ResetPath();
    // Puts the agent (and its object) on the mesh point nearest to position.
    bool Warp(const glm::vec3& position);

    // Along the path, from the agent to the destination; infinite while pending.
    float remainingDistance() const { return mRemaining; }
    bool hasPath() const { return mHasPath; }
    bool pathPending() const { return mRequest != Request::None; }
    NavMeshPathStatus pathStatus() const { return mStatus; }
    const glm::vec3& velocity() const { return mVelocity; }
    bool reachedEndOfPath() const { return mReached; }
    bool isOnNavMesh() const { return mOnMesh; }
    // Where the agent is (the object's position unless updatePosition is off).
    const glm::vec3& nextPosition() const { return mPos; }
    // The corners still ahead, the destination last.
    std::vector<glm::vec3> corners() const;

    bool isOnOffMeshLink() const { return mOnLink; }
    const OffMeshLinkData& currentOffMeshLinkData() const { return mLinkData; }
    // Ends the crossing: the agent stands at the link's end and walks on.
    void CompleteOffMeshLink();

    void VisitFields(Visitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // One movement step (the navigation system calls it each frame).
    void Step(float dt);

private:
    enum class Request { None, Retarget, Plan };
    bool Snap(const glm::vec3& p);
    void Plan();
    void StartLink(dtPolyRef connection);
    void StepLink(float dt);
    void Steer(float dt);
    void Place(const glm::vec3& p);
    void Turn(const glm::vec3& direction, float dt);
    Routine RunLinkHook(Routine inner);

    dtPathCorridor mCorridor;
    glm::vec3 mDestination{0.0f};
    glm::vec3 mPos{0.0f};
    glm::vec3 mLastWritten{0.0f};
    glm::vec3 mVelocity{0.0f};
    float mRemaining = 0.0f;
    Request mRequest = Request::None;
    bool mHasPath = false, mReached = false, mOnMesh = false, mWantsPath = false;
    NavMeshPathStatus mStatus = NavMeshPathStatus::PathInvalid;
    uint64_t mMeshVersion = 0, mTileVersion = 0;
    double mLastPlanTime = -1e9;
    bool mOnLink = false, mLinkHookRunning = false;
    OffMeshLinkData mLinkData;
    RoutineHandle mLinkRoutine;
};

}  // namespace engine
