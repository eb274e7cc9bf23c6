/*
 * Moves a visitor by path requests and per-frame steering. SetTarget stores the goal and
 * RecalculatePath asks the seeker for a path; until OnPathComplete delivers the answer, isCanMove
 * is false and LateUpdate does nothing. After that, LateUpdate advances wp along vectorPath, hands
 * an aim and speed to the avoidance controller and applies the movement it returns. It also
 * requests a fresh path once nextRepath has passed and no request is pending. The agent holds a
 * claim on its current path until a new answer replaces it or the agent is destroyed.
 */
#include "game/exhibition/MyRVOAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/Avoidance.h"
#include "engine/nav/NavMath.h"
#include "engine/nav/Seeker.h"
#include "engine/physics/Physics.h"

namespace game {

ENGINE_REGISTER_CLASS(MyRVOAgent);

namespace {
// Squared distance in the controller's movement plane, so reach tests can compare with a squared
// radius and need no root.
float Flat2(const engine::AvoidanceController& c, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 d = c.To2D(a) - c.To2D(b);
    return glm::dot(d, d);
}
float Flat(const engine::AvoidanceController& c, const glm::vec3& a, const glm::vec3& b) {
    return std::sqrt(Flat2(c, a, b));
}
}  // namespace

void MyRVOAgent::Awake() {
    seeker = engine::Ref<engine::Seeker>(GetComponent<engine::Seeker>());
    controller = engine::Ref<engine::AvoidanceController>(GetComponent<engine::AvoidanceController>());
}

void MyRVOAgent::OnDestroy() {
    if (path) path->Release(this);
}

void MyRVOAgent::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("repathRate", repathRate);
    v("maxSpeed", maxSpeed);
    v("moveNextDist", moveNextDist);
    v("slowdownDistance", slowdownDistance);
    v("groundMask", groundMask.value);
}

void MyRVOAgent::SetTarget(const glm::vec3& t) {
    target = t;
    RecalculatePath();
}

void MyRVOAgent::RecalculatePath() {
    // Both flags stay false until OnPathComplete sets them, so no second periodic request starts
    // and the visitor stands still meanwhile.
    canSearchAgain = false;
    isCanMove = false;
    // The random factor keeps visitors that started together from repathing in the same frame; a
    // draw of 0.2 with repathRate 1 gives 0.7 seconds.
    nextRepath = engine::Time::time() + repathRate * (engine::Random::value() + 0.5f);
    // The components come with the visitor's set-up, after this agent woke.
    if (!seeker) seeker = engine::Ref<engine::Seeker>(GetComponent<engine::Seeker>());
    engine::Seeker* s = seeker.get();
    if (!s) return;
    // The answer may arrive after the agent is gone, so the callback holds a Ref and checks it
    // instead of using a bare this.
    engine::Ref<MyRVOAgent> self(this);
    s->StartPath(transform()->position(), target, [self](std::shared_ptr<engine::Path> p) {
        if (MyRVOAgent* a = self.get()) a->OnPathComplete(p);
    });
}

void MyRVOAgent::OnPathComplete(const std::shared_ptr<engine::Path>& p) {
    canSearchAgain = true;
    isCanMove = true;
    if (path) path->Release(this);
    path = p;
    if (!p) {
        vectorPath.reset();
        wp = 0;
        return;
    }
    // Claimed even when the path has failed, because the next answer or OnDestroy releases
    // whatever path holds.
    p->Claim(this);
    if (p->error || p->vectorPath.size() < 2) {
        vectorPath.reset();
        wp = 0;
        return;
    }
    const glm::vec3 here = transform()->position();
    // Takes the height of the current position, so d measures only the flat distance covered since
    // the request.
    const glm::vec3 p1(p->originalStartPoint.x, here.y, p->originalStartPoint.z);
    const glm::vec3 p2 = here;
    const float d = glm::length(p2 - p1);
    wp = 0;
    vectorPath = p->vectorPath;
    const auto& pts = *vectorPath;
    const int32_t last = static_cast<int32_t>(pts.size()) - 1;
    // A zero radius would give the loop below a step of zero, and it would never end.
    if (moveNextDist <= 0) return;
    // Skip the points passed while the request was pending.
    const float r2 = moveNextDist * moveNextDist;
    // Samples the stretch already walked; with moveNextDist 5 the step is 3, so d = 7 tests 0, 3
    // and 6. The decrement makes each sample test the current point again before moving past it.
    for (float t = 0; t <= d; t += 0.6f * moveNextDist) {
        --wp;
        const glm::vec3 q = p1 + (p2 - p1) * (d > 0 ? t / d : 0.0f);
        do {
            ++wp;
        } while (wp < last && glm::dot(glm::vec2(q.x - pts[wp].x, q.z - pts[wp].z),
                                       glm::vec2(q.x - pts[wp].x, q.z - pts[wp].z)) < r2);
    }
    wp = std::clamp(wp, 0, last);
}

// Full speed until slowdownDistance, then proportional: 0.25 left of 0.5 at maxSpeed 3 gives 1.5.
float MyRVOAgent::WantedSpeed(float remaining) const {
    const float share = slowdownDistance > 0 ? remaining / slowdownDistance : 1.0f;
    return std::clamp(share, 0.0f, 1.0f) * maxSpeed;
}

void MyRVOAgent::LateUpdate() {
    if (!isCanMove) return;
    if (!controller) controller = engine::Ref<engine::AvoidanceController>(GetComponent<engine::AvoidanceController>());
    engine::AvoidanceController* c = controller.get();
    if (!c) return;
    if (engine::Time::time() >= nextRepath && canSearchAgain) RecalculatePath();
    glm::vec3 pos = transform()->position();
    if (vectorPath && !vectorPath->empty()) {
        const auto& pts = *vectorPath;
        const int32_t last = static_cast<int32_t>(pts.size()) - 1;
        // A usable path has at least two points, so passing wp 0 unconditionally always leaves a
        // segment from wp - 1 to wp to steer along.
        const float r2 = moveNextDist * moveNextDist;
        while (wp < last && (wp == 0 || Flat2(*c, pos, pts[wp]) < r2)) ++wp;
        const glm::vec3& p1 = pts[std::max(wp - 1, 0)];
        const glm::vec3& p2 = pts[wp];
        float f = engine::NavMath::SegmentCircleIntersectionFactor(c->To2D(p1), c->To2D(p2), c->To2D(pos), moveNextDist);
        // Clamping keeps the waypoint on the current segment even when the look-ahead circle
        // crosses its line beyond either end.
        f = std::clamp(f, 0.0f, 1.0f);
        const glm::vec3 waypoint = p1 + (p2 - p1) * f;
        float remaining = Flat(*c, waypoint, pos) + Flat(*c, waypoint, p2);
        for (int32_t i = wp; i < last; ++i) remaining += Flat(*c, pts[i], pts[i + 1]);
        const glm::vec3 toward = waypoint - pos;
        const float len = glm::length(toward);
        // Lies in the waypoint's direction but as far off as the whole remaining walk, so the
        // controller is not told that the goal is only a look-ahead away.
        const glm::vec3 aim = len > 0 ? pos + toward / len * remaining : pos;
        c->SetTarget(aim, WantedSpeed(remaining), maxSpeed);
    } else {
        c->SetTarget(pos, maxSpeed, maxSpeed);
    }
    const float dt = engine::Time::deltaTime();
    const glm::vec3 delta = c->CalculateMovementDelta(pos, dt);
    pos += delta;
    // Tests dt first to avoid dividing by zero, and skips tiny movements that give no dependable
    // direction to face.
    if (dt > 0 && glm::length(delta) / dt > 0.01f) {
        glm::quat want = engine::Mathf::LookRotation(delta, c->up());
        if (c->movementPlane == engine::MovementPlane::XY)
            want = want * glm::quat(glm::radians(glm::vec3(-90, 180, 0)));
        // Turns by a share of the remaining angle: a tenth at dt 0.02, all of it from dt 0.2
        // upward.
        transform()->SetRotation(glm::slerp(transform()->rotation(), want, std::min(dt * 5, 1.0f)));
    }
    if (c->movementPlane == engine::MovementPlane::XZ) {
        engine::RaycastHit hit;
        // The ray starts 1 above and reaches 2 down, so ground within 1 above or below is found;
        // otherwise the height stays.
        if (engine::Physics::Raycast(pos + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 2, groundMask)) pos.y = hit.point.y;
    }
    transform()->SetPosition(pos);
}

}  // namespace game
