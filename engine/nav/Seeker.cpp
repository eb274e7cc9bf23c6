/*
 * Turns requests for a path between two points into navigation-mesh paths delivered on a later
 * frame. StartPath stores one pending request and queues the seeker with NavWorld; Answer then
 * computes the path, lets an enabled PathSmoother on the same object reshape it, marks it done and
 * runs the callback. StartPath returns the same Path object that Answer fills in, so a caller can
 * poll it instead of passing a callback.
 */
#include "engine/nav/Seeker.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_REGISTER_CLASS(Seeker);
ENGINE_REGISTER_CLASS(PathSmoother);

float Path::GetTotalLength() const {
    float len = 0;
    for (size_t i = 1; i < vectorPath.size(); ++i) len += glm::distance(vectorPath[i - 1], vectorPath[i]);
    return len;
}

void Path::Claim(const void* owner) {
    if (std::find(mClaims.begin(), mClaims.end(), owner) == mClaims.end()) mClaims.push_back(owner);
}

void Path::Release(const void* owner) {
    auto it = std::find(mClaims.begin(), mClaims.end(), owner);
    if (it == mClaims.end()) {
        Log::Warn("Path released by an owner that did not claim it");
        return;
    }
    mClaims.erase(it);
}

std::shared_ptr<Path> Seeker::StartPath(const glm::vec3& start, const glm::vec3& end, PathCallback callback) {
    CancelCurrentPathRequest();
    auto p = std::make_shared<Path>();
    p->originalStartPoint = start;
    p->originalEndPoint = end;
    mPending = p;
    mCallback = std::move(callback);
    mFrame = Time::frameCount();
    NavWorld::Get().QueueSeeker(this);
    return p;
}

void Seeker::CancelCurrentPathRequest() {
    if (!mPending) return;
    // Whoever still holds the dropped path sees it done with an error, so a loop polling IsDone()
    // ends even though the callback is never run.
    mPending->error = true;
    mPending->errorLog = "the request was replaced or cancelled";
    mPending->mDone = true;
    mPending.reset();
    mCallback = nullptr;
}

void Seeker::OnDisable() { CancelCurrentPathRequest(); }

bool Seeker::Answer(int32_t frame) {
    if (!mPending) return true;
    // A request made in frame 10 is refused by Answer(10) and answered by Answer(11) or later.
    if (frame <= mFrame) return false;
    // Both members are emptied before the callback runs, so a callback may call StartPath again
    // without cancelling the path it was just given or losing its new request.
    auto p = std::move(mPending);
    auto callback = std::move(mCallback);
    mPending.reset();
    mCallback = nullptr;

    NavMeshPathStatus status;
    std::string error;
    if (NavWorld::Get().ComputePath(p->originalStartPoint, p->originalEndPoint, p->vectorPath, status, &error)) {
        p->startPoint = p->vectorPath.front();
        p->endPoint = p->vectorPath.back();
        p->partial = status == NavMeshPathStatus::PathPartial;
        if (auto* smoother = GetComponent<PathSmoother>(); smoother && smoother->enabled()) smoother->Apply(*p);
    } else {
        p->error = true;
        p->errorLog = error;
        Log::Debug("Path of \"" + transform()->GetPath() + "\" failed: " + error);
    }
    p->mDone = true;
    mCurrent = p;
    if (callback) Guarded("a path callback", this, [&] { callback(p); });
    return true;
}

void PathSmoother::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("smoothType", smoothType);
    v("offset", offset);
}

void PathSmoother::Apply(Path& path) const {
    auto& pts = path.vectorPath;
    if (smoothType == SmoothType::None || offset <= 0 || pts.size() < 3) return;
    // Each corner is worked out from the unmoved neighbours; reading pts would let one shifted
    // corner bend the next.
    const std::vector<glm::vec3> src = pts;
    for (size_t i = 1; i + 1 < src.size(); ++i) {
        glm::vec3 a = src[i - 1] - src[i], b = src[i + 1] - src[i];
        a.y = b.y = 0;
        if (glm::length(a) < 1e-5f || glm::length(b) < 1e-5f) continue;
        // Points into the bend: with a = (-1,0,0) and b = (0,0,1) it is (-1,0,1), so an offset of
        // 0.2 moves the corner by about (0.14,0,-0.14). On a straight run the two unit vectors
        // cancel out.
        glm::vec3 inner = glm::normalize(a) + glm::normalize(b);
        if (glm::length(inner) < 1e-3f) continue;  // no turn here
        // The corner it turns around lies inside the angle: step away from it.
        glm::vec3 want = src[i] - glm::normalize(inner) * offset;
        NavMeshHit hit;
        if (NavMesh::Raycast(src[i], want, hit)) want = hit.position;
        pts[i] = glm::vec3(want.x, src[i].y, want.z);
    }
}

}  // namespace engine
