/*
 * Tests candidate objects against range, view angle and obstacles, and reports the first one that
 * passes in returnedObject. OnStart settles where candidates come from; each OnUpdate calls
 * Collect, which refills the list only in overlap mode, then runs the cheap distance test before
 * any line cast. Neither task returns Running, so a check is decided within one tick. On Failure
 * returnedObject is left as it was.
 */
#include "engine/bt/PerceptionTasks.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace engine::bt {

BT_REGISTER_TASK(WithinDistance);
BT_REGISTER_TASK(CanSeeObject);

void Perception::VisitFields(Visitor& v) {
    v("usePhysics2D", usePhysics2D);
    v("targetObject", targetObject);
    v("targetTag", targetTag);
    v("objectLayerMask", objectLayerMask);
    v("ignoreLayerMask", ignoreLayerMask);
    v("offset", offset);
    v("targetOffset", targetOffset);
    v("returnedObject", returnedObject);
}

// A fixed target or the tagged objects are gathered once per start, so an object tagged later is
// not considered until the task starts again.
void Perception::OnStart() {
    mObjects.clear();
    mOverlapCast = false;
    if (GameObject* t = targetObject.Value().get()) {
        mObjects.emplace_back(t);
    } else if (!targetTag.Value().empty()) {
        for (auto* g : GameObject::FindGameObjectsWithTag(targetTag.Value())) mObjects.emplace_back(g);
    } else {
        mOverlapCast = true;
    }
}

void Perception::Collect(float reach) {
    if (!mOverlapCast) return;
    mObjects.clear();
    for (Collider* c : Physics::OverlapSphere(Eye(), reach, objectLayerMask.value)) {
        GameObject* g = c->gameObject();
        if (g == gameObject()) continue;
        // An object with several colliders in the sphere is returned once per collider; keep it
        // once.
        if (std::none_of(mObjects.begin(), mObjects.end(), [g](const Ref<GameObject>& r) { return r.get() == g; }))
            mObjects.emplace_back(g);
    }
}

glm::vec3 Perception::Eye() const { return transform()->TransformPoint(offset.Value()); }

glm::vec3 Perception::Aim(const GameObject* candidate) const {
    return candidate->transform()->TransformPoint(targetOffset.Value());
}

// Squared, to avoid a root; callers must compare it with a squared range.
float Perception::SqrDistance(const GameObject* candidate) const {
    glm::vec3 d = candidate->transform()->position() - Eye();
    if (usePhysics2D) d.z = 0;
    return glm::dot(d, d);
}

bool Perception::LineOfSight(const GameObject* candidate) const {
    RaycastHit hit;
    // The mask is inverted because the cast wants the layers that do block: the default 1 << 2
    // becomes every layer except bit 2. Hitting nothing means a clear view.
    if (!Physics::Linecast(Eye(), Aim(candidate), hit, ~ignoreLayerMask.value)) return true;
    const Transform* h = hit.transform();
    // The first hit may be the candidate itself or a collider on one of its children, which counts
    // as seeing it.
    return h && (h == candidate->transform() || h->IsChildOf(candidate->transform()));
}

void WithinDistance::VisitFields(Visitor& v) {
    Perception::VisitFields(v);
    v("magnitude", magnitude);
    v("lineOfSight", lineOfSight);
}

void WithinDistance::OnStart() {
    Perception::OnStart();
    mSqrMagnitude = magnitude.Value() * magnitude.Value();
}

TaskStatus WithinDistance::OnUpdate() {
    // Without an owning tree transform() is null too, and Eye() would dereference it.
    if (!gameObject()) return TaskStatus::Failure;
    Collect(magnitude.Value());
    for (const auto& r : mObjects) {
        GameObject* c = r.get();
        // The limit itself is outside: with magnitude 5, a candidate at exactly 5 gives 25 >= 25
        // and is skipped.
        if (!c || SqrDistance(c) >= mSqrMagnitude) continue;
        if (lineOfSight.Value() && !LineOfSight(c)) continue;
        returnedObject.SetValue(c);
        return TaskStatus::Success;
    }
    return TaskStatus::Failure;
}

void CanSeeObject::VisitFields(Visitor& v) {
    Perception::VisitFields(v);
    v("fieldOfViewAngle", fieldOfViewAngle);
    v("viewDistance", viewDistance);
}

TaskStatus CanSeeObject::OnUpdate() {
    if (!gameObject()) return TaskStatus::Failure;
    Collect(viewDistance.Value());
    const float reach2 = viewDistance.Value() * viewDistance.Value();
    glm::vec3 facing = usePhysics2D ? transform()->up() : transform()->forward();
    for (const auto& r : mObjects) {
        GameObject* c = r.get();
        if (!c || SqrDistance(c) >= reach2) continue;
        glm::vec3 dir = c->transform()->position() - Eye();
        if (usePhysics2D) dir.z = 0;
        // A candidate at the eye point has no direction to normalize, so it skips the angle test.
        if (glm::length(dir) > 1e-5f) {
            const float cosAngle = glm::dot(glm::normalize(dir), glm::normalize(facing));
            // Rounding can push the cosine slightly past 1, where acos gives NaN; the clamp
            // prevents that.
            const float angle = glm::degrees(std::acos(std::clamp(cosAngle, -1.0f, 1.0f)));
            // The angle is the full cone: 90 allows up to 45 degrees to either side, so 50 is
            // rejected.
            if (angle > fieldOfViewAngle.Value() * 0.5f) continue;
        }
        if (!LineOfSight(c)) continue;
        returnedObject.SetValue(c);
        return TaskStatus::Success;
    }
    return TaskStatus::Failure;
}

}  // namespace engine::bt
