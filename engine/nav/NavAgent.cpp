/*
 * Walks an object over the navigation mesh along a Detour path corridor. SetDestination only
 * records a request; Step carries it out, first making sure the agent stands on the current mesh,
 * then retargeting or planning, and finally steering one move. While the agent crosses an off-mesh
 * link, Step hands over to StepLink or to the user's hook routine, and CompleteOffMeshLink returns
 * it to the corridor. mPos is the agent's own position, and Place copies it to the transform when
 * updatePosition is set.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMeshQuery.h>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMath.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_REGISTER_CLASS(NavAgent);

namespace {

constexpr int kMaxCorners = 8;
// Serves both as the corridor's capacity and as the size of Plan's buffer, so a planned path fits
// the corridor.
constexpr int kMaxPath = 256;
constexpr float kArrive = 0.01f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

glm::vec3 V(const float* p) { return glm::vec3(p[0], p[1], p[2]); }

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}

// The mesh point nearest to p, looking further out when nothing is near.
dtPolyRef NearestWide(NavWorld& w, const glm::vec3& p, glm::vec3* snapped) {
    glm::vec3 ext = w.queryExtents;
    // Three tries, with the box at 1, 4 and 16 times the normal extents; the first hit wins.
    for (int i = 0; i < 3; ++i, ext *= 4.0f)
        if (dtPolyRef r = w.Nearest(p, ext, snapped)) return r;
    return 0;
}

}  // namespace

NavAgent::NavAgent() { mCorridor.init(kMaxPath); }
NavAgent::~NavAgent() = default;

void NavAgent::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("speed", speed);
    v("angularSpeed", angularSpeed);
    v("acceleration", acceleration);
    v("stoppingDistance", stoppingDistance);
    v("radius", radius);
    v("height", height);
    v("autoBraking", autoBraking);
    v("autoTraverseOffMeshLink", autoTraverseOffMeshLink);
    v("updatePosition", updatePosition);
    v("updateRotation", updateRotation);
}

void NavAgent::OnEnable() {
    // Makes the first Step snap to the mesh from the object's position.
    mOnMesh = false;
    mPos = transform()->position();
    NavWorld::Get().AddAgent(this);
}

// mWantsPath is kept, so an agent that is enabled again plans anew to its old destination once it
// is snapped.
void NavAgent::OnDisable() {
    NavWorld::Get().RemoveAgent(this);
    mOnLink = false;
    mLinkHookRunning = false;
    mLinkData.valid = false;
    mVelocity = glm::vec3(0.0f);
    mOnMesh = false;
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    auto& w = NavWorld::Get();
    if (!w.EnsureBuilt() || !NearestWide(w, target, nullptr)) return false;
    // A small shift of the target only moves the corridor's end, which is cheaper than a search.
    // With radius 0.8 the limit is 1.6 units. Only Plan sets mLastPlanTime, so a target that keeps
    // moving still gets a full search about once a second.
    const bool near = mHasPath && mRequest != Request::Plan &&
                      NavMath::FlatDistance(target, V(mCorridor.getTarget())) < std::max(1.0f, radius * 2.0f) &&
                      Time::timeAsDouble() - mLastPlanTime < 1.0;
    mDestination = target;
    mWantsPath = true;
    mReached = false;
    // Unknown until Steer measures it; infinity keeps it from looking like an arrival.
    mRemaining = kInfinity;
    mRequest = near ? Request::Retarget : Request::Plan;
    return true;
}

void NavAgent::ResetPath() {
    mWantsPath = false;
    mHasPath = false;
    mRequest = Request::None;
    mVelocity = glm::vec3(0.0f);
    mRemaining = 0;
    mReached = false;
    mStatus = NavMeshPathStatus::PathInvalid;
    if (mOnMesh) mCorridor.reset(mCorridor.getFirstPoly(), mCorridor.getPos());
}

bool NavAgent::Warp(const glm::vec3& position) {
    if (!NavWorld::Get().EnsureBuilt()) return false;
    if (mOnLink) {
        // A routine left running would later call CompleteOffMeshLink and could end a link begun
        // after the warp.
        if (mLinkRoutine) StopCoroutine(mLinkRoutine);
        mOnLink = false;
        mLinkHookRunning = false;
        mLinkData.valid = false;
    }
    // Must come before ResetPath, which shrinks the corridor to the polygon and position that Snap
    // has just set.
    if (!Snap(position)) return false;
    ResetPath();
    Place(mPos);
    return true;
}

std::vector<glm::vec3> NavAgent::corners() const {
    std::vector<glm::vec3> out;
    if (!mHasPath || !mOnMesh) return out;
    auto& w = NavWorld::Get();
    float cv[kMaxCorners * 3];
    unsigned char cf[kMaxCorners];
    dtPolyRef cp[kMaxCorners];
    // findCorners does not change the corridor; it is only not marked const.
    int n = const_cast<dtPathCorridor&>(mCorridor).findCorners(cv, cf, cp, kMaxCorners, w.query(), w.filter());
    for (int i = 0; i < n; ++i) out.push_back(V(&cv[i * 3]));
    return out;
}

// Starts a fresh corridor of one polygon at the mesh point nearest p, and notes the mesh and tile
// versions that Step compares later. On failure mPos stays as it was.
bool NavAgent::Snap(const glm::vec3& p) {
    auto& w = NavWorld::Get();
    glm::vec3 s;
    dtPolyRef ref = w.Nearest(p, w.queryExtents, &s);
    if (!ref) {
        mOnMesh = false;
        return false;
    }
    mCorridor.reset(ref, &s.x);
    mPos = s;
    mOnMesh = true;
    mMeshVersion = w.meshVersion();
    mTileVersion = w.tileVersion();
    return true;
}

void NavAgent::Place(const glm::vec3& p) {
    mPos = p;
    if (!updatePosition) return;
    transform()->SetPosition(p);
    // Read back instead of taken from p, so that Step compares like with like when it looks for
    // moves made by hand.
    mLastWritten = transform()->position();
}

void NavAgent::Plan() {
    mRequest = Request::None;
    auto& w = NavWorld::Get();
    glm::vec3 end;
    dtPolyRef endRef = NearestWide(w, mDestination, &end);
    dtPolyRef polys[kMaxPath];
    int n = 0;
    if (endRef)
        w.query()->findPath(mCorridor.getFirstPoly(), endRef, mCorridor.getPos(), &end.x, w.filter(), polys, &n,
                            kMaxPath);
    mLastPlanTime = Time::timeAsDouble();
    // mWantsPath stays set, so the next snap to the mesh tries again.
    if (n <= 0) {
        mHasPath = false;
        mStatus = NavMeshPathStatus::PathInvalid;
        mRemaining = 0;
        mVelocity = glm::vec3(0.0f);
        return;
    }
    mStatus = NavMeshPathStatus::PathComplete;
    // The search ended short of the target's polygon, so the goal becomes the point of the last
    // reached polygon that is closest to it.
    if (polys[n - 1] != endRef) {
        w.query()->closestPointOnPoly(polys[n - 1], &end.x, &end.x, nullptr);
        mStatus = NavMeshPathStatus::PathPartial;
    }
    mCorridor.setCorridor(&end.x, polys, n);
    mHasPath = true;
}

void NavAgent::Step(float dt) {
    auto& w = NavWorld::Get();
    if (!w.EnsureBuilt()) {
        mOnMesh = false;
        mVelocity = glm::vec3(0.0f);
        return;
    }
    // Polygon references belong to one mesh, so a rebuilt mesh voids the corridor. During a link
    // this waits for CompleteOffMeshLink.
    if (mMeshVersion != w.meshVersion() && !mOnLink) mOnMesh = false;
    if (mOnLink) {
        StepLink(dt);
        return;
    }
    Transform* t = transform();
    const glm::vec3 tp = t->position();
    // Moved by hand: start again from where the object is.
    if (updatePosition && mOnMesh && glm::distance(tp, mLastWritten) > 1e-4f) mOnMesh = false;
    if (!mOnMesh) {
        if (!Snap(updatePosition ? tp : mPos)) {
            mVelocity = glm::vec3(0.0f);
            return;
        }
        // The object has not been moved to the snapped point yet. Without this, an idle agent
        // would look moved by hand at each step and snap again.
        mLastWritten = tp;
        if (mWantsPath) mRequest = Request::Plan;
    }
    // Changed tiles matter only where the agent uses them: a lost polygon underfoot needs a new
    // snap, a broken corridor ahead only a new plan.
    if (mTileVersion != w.tileVersion()) {
        mTileVersion = w.tileVersion();
        if (!w.mesh()->isValidPolyRef(mCorridor.getFirstPoly())) {
            if (!Snap(mPos)) return;
            if (mWantsPath) mRequest = Request::Plan;
        } else if (mHasPath && !mCorridor.isValid(kMaxPath, w.query(), w.filter())) {
            mRequest = Request::Plan;
        }
    }
    if (mRequest == Request::Retarget) {
        glm::vec3 d = mDestination;
        // When the corridor's end cannot be moved, the plan follows in this same step.
        mRequest = mCorridor.moveTargetPosition(&d.x, w.query(), w.filter()) ? Request::None : Request::Plan;
    }
    if (mRequest == Request::Plan) Plan();
    Steer(dt);
}

void NavAgent::Steer(float dt) {
    if (!mHasPath) {
        mVelocity = glm::vec3(0.0f);
        return;
    }
    auto& w = NavWorld::Get();
    float cv[kMaxCorners * 3];
    unsigned char cf[kMaxCorners];
    dtPolyRef cp[kMaxCorners];
    const int n = mCorridor.findCorners(cv, cf, cp, kMaxCorners, w.query(), w.filter());
    const glm::vec3 pos = V(mCorridor.getPos());
    const glm::vec3 target = V(mCorridor.getTarget());

    float rem = 0;
    glm::vec3 prev = pos;
    for (int i = 0; i < n; ++i) {
        rem += NavMath::FlatDistance(prev, V(&cv[i * 3]));
        prev = V(&cv[i * 3]);
    }
    // No corners at all counts as being at the end; the distance is then 0 and the agent has
    // arrived.
    const unsigned char lastFlags = n > 0 ? cf[std::clamp(n - 1, 0, kMaxCorners - 1)]
                                            : static_cast<unsigned char>(DT_STRAIGHTPATH_END);
    const bool linkAhead = (lastFlags & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    // Fewer corners than asked for means the last one is the end.
    const bool endInSight = !linkAhead && ((lastFlags & DT_STRAIGHTPATH_END) || n < kMaxCorners);
    // The stretch beyond the last known corner is taken as a straight line, so the true way may be
    // longer.
    if (!endInSight) rem += NavMath::FlatDistance(prev, target);
    mRemaining = rem;
    // A stopping distance of 0 still allows 0.01, since an exact hit cannot be relied on.
    const float stopAt = std::max(stoppingDistance, kArrive);
    const float linkTrigger = std::max(0.05f, radius * 0.5f);

    if (endInSight && rem <= stopAt) {
        mReached = true;
        mVelocity = glm::vec3(0.0f);
        return;
    }
    if (linkAhead && n == 1 && NavMath::FlatDistance(pos, V(cv)) <= linkTrigger) {
        StartLink(cp[0]);
        return;
    }
    // Comes after the arrival and link checks, so a stopped agent can still report arrival or
    // start a link.
    if (isStopped || dt <= 0) {
        mVelocity = glm::vec3(0.0f);
        return;
    }

    // Passes over corners already reached, but keeps the last one as the aim.
    int i = 0;
    while (i < n - 1 && NavMath::FlatDistance(pos, V(&cv[i * 3])) < kArrive) ++i;
    const glm::vec3 aim = n > 0 ? V(&cv[i * 3]) : target;
    const glm::vec3 toAim = Flat(aim - pos);
    const float aimDist = glm::length(toAim);
    float wanted = speed;
    // The highest speed from which the agent can still brake in the distance left, v = sqrt(2ad):
    // acceleration 8 with 1 unit to go allows 4.
    if (endInSight && autoBraking)
        wanted = std::min(wanted, std::sqrt(2.0f * std::max(acceleration, 0.01f) * std::max(rem - stoppingDistance, 0.0f)));
    glm::vec3 desired = aimDist > 1e-6f ? toAim / aimDist * wanted : glm::vec3(0.0f);
    glm::vec3 dv = desired - mVelocity;
    // Limits the change of velocity, turns included: acceleration 8 over 0.05 s allows 0.4.
    const float maxDv = std::max(acceleration, 0.0f) * dt;
    const float dvLen = glm::length(dv);
    if (dvLen > maxDv && dvLen > 0) dv *= maxDv / dvLen;
    glm::vec3 vel = Flat(mVelocity + dv);
    glm::vec3 step = vel * dt;
    const bool lastCorner = i == n - 1 || n == 0;
    const float stepLen = glm::length(step);
    // Keeps a long step from overshooting the last corner. Without braking it is also cut at the
    // stopping distance: with 1.2 left and a stopping distance of 1, a step of 0.5 becomes 0.2.
    if (lastCorner && (endInSight || linkAhead) && stepLen > aimDist) {
        step = aimDist > 0 ? toAim : glm::vec3(0.0f);
    } else if (endInSight && !autoBraking && stepLen > rem - stoppingDistance && stepLen > 0) {
        step *= std::max(rem - stoppingDistance, 0.0f) / stepLen;
    }

    glm::vec3 next = pos + step;
    // The corridor keeps the move on the mesh, so the position is read back, and velocity below
    // comes from the distance really covered, not the one wanted.
    mCorridor.movePosition(&next.x, w.query(), w.filter());
    glm::vec3 actual = V(mCorridor.getPos());
    float h = actual.y;
    if (dtStatusSucceed(w.query()->getPolyHeight(mCorridor.getFirstPoly(), &actual.x, &h))) actual.y = h;
    const float moved = NavMath::FlatDistance(actual, pos);
    mVelocity = Flat(actual - pos) / dt;
    if (updateRotation) Turn(mVelocity, dt);
    Place(actual);

    mRemaining = std::max(0.0f, rem - moved);
    // Checked again after the move, so arrival or a link start shows in this step and not one
    // later.
    if (endInSight && mRemaining <= stopAt) {
        mReached = true;
    } else if (linkAhead && n == 1 && NavMath::FlatDistance(actual, V(cv)) <= linkTrigger) {
        StartLink(cp[0]);
    }
}

void NavAgent::Turn(const glm::vec3& direction, float dt) {
    glm::vec3 d = Flat(direction);
    if (glm::length(d) < 1e-3f) return;
    Transform* t = transform();
    const glm::quat cur = t->rotation();
    // Yaw is measured from +z: direction (1, 0, 0) gives atan2(1, 0), a quarter turn.
    const glm::quat want = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
    if (Mathf::Angle(cur, want) <= 1e-3f) return;
    t->SetRotation(Mathf::RotateTowards(cur, want, angularSpeed * dt));
}

void NavAgent::StartLink(dtPolyRef connection) {
    auto& w = NavWorld::Get();
    dtPolyRef refs[2];
    float sp[3], ep[3];
    // This already moves the corridor to the far side of the link, while mPos stays at the near
    // side and is brought over during the crossing.
    if (!mCorridor.moveOverOffmeshConnection(connection, refs, sp, ep, w.query())) {
        mRequest = Request::Plan;
        return;
    }
    mOnLink = true;
    mVelocity = glm::vec3(0.0f);
    mLinkData.startPos = V(sp);
    mLinkData.endPos = V(ep);
    mLinkData.offMeshLink = Ref<OffMeshLink>(w.LinkOf(connection));
    mLinkData.valid = true;
    if (onTraverseOffMeshLink) {
        // Set before the routine starts, because RunLinkHook clears it at its end; set afterwards,
        // it could outlast a routine that had already finished.
        mLinkHookRunning = true;
        mLinkRoutine = StartCoroutine(RunLinkHook(onTraverseOffMeshLink(mLinkData)));
    }
}

Routine NavAgent::RunLinkHook(Routine inner) {
    co_yield std::move(inner);
    mLinkHookRunning = false;
    CompleteOffMeshLink();
}

// Crosses in a straight line, height included, at full speed without acceleration. A step that
// would reach the end, such as 0.2 with 0.15 left, completes the link instead.
void NavAgent::StepLink(float dt) {
    if (mLinkHookRunning || !autoTraverseOffMeshLink || dt <= 0) return;
    const glm::vec3 to = mLinkData.endPos - mPos;
    const float dist = glm::length(to);
    const float stepLen = speed * dt;
    if (dist <= stepLen) {
        CompleteOffMeshLink();
        return;
    }
    if (updateRotation) Turn(to, dt);
    Place(mPos + to / dist * stepLen);
}

void NavAgent::CompleteOffMeshLink() {
    if (!mOnLink) return;
    mOnLink = false;
    mLinkHookRunning = false;
    mLinkData.valid = false;
    auto& w = NavWorld::Get();
    if (mMeshVersion != w.meshVersion()) {
        // The mesh was rebuilt during the crossing: start again at the link's end.
        mOnMesh = false;
        Place(mLinkData.endPos);
        return;
    }
    // The corridor has stood at the link's far end since StartLink, so the agent is placed there
    // wherever the crossing left it.
    glm::vec3 end = V(mCorridor.getPos());
    float h = end.y;
    if (dtStatusSucceed(w.query()->getPolyHeight(mCorridor.getFirstPoly(), &end.x, &h))) end.y = h;
    Place(end);
    mOnMesh = true;
}

}  // namespace engine
