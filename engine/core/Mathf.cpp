/*
 * Computes the scalar, vector and quaternion helpers, mostly as pure functions of their arguments.
 * The exceptions are the two SmoothDamp forms, which update the caller's velocity and may read the
 * frame time. The angle functions build on Repeat and Angle, and the rounding ones on NearestEven.
 */
#include "engine/core/Mathf.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Halves to even: the default rounding mode, whatever a library set before.
double NearestEven(double v) {
    // nearbyint follows the thread's current rounding mode, so the mode is switched only when it
    // differs and put back afterwards for whoever set it.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return r;
}
}  // namespace

float Mathf::InverseLerp(float a, float b, float value) {
    // The test avoids dividing by zero. A descending range works too: from 10 to 0, the value 2.5
    // gives -7.5 / -10 = 0.75.
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

glm::vec3 Mathf::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test keeps the division below from producing NaN.
    if (dist == 0.0f || (maxDistanceDelta >= 0 && dist <= maxDistanceDelta)) return target;
    return current + d / dist * maxDistanceDelta;
}

namespace {
// The critically damped spring of a smoothing time over one step: its
// stiffness and the decay e^-x by a close rational approximation.
struct Spring {
    float omega, decay;
    Spring(float& smoothTime, float deltaTime) {
        // Written back through the reference because SmoothDamp also derives its speed limit from
        // the raised time. The floor keeps omega finite.
        smoothTime = std::max(0.0001f, smoothTime);
        omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        // For a time of 0.5 and a step of 0.1, omega is 4 and x is 0.4, giving about 0.6703, as
        // e^-0.4 does.
        decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    }
};
}  // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime < 0) deltaTime = Time::deltaTime();
    // A zero step leaves the velocity as it was.
    if (deltaTime <= 0) return current;
    const auto [omega, decay] = Spring(smoothTime, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // When the speed limit cuts the change, the spring aims at this nearer goal instead of the
    // target.
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (out > target)) {
        // The two tests agree once out has crossed: going from 0 to 10, 10.2 makes both true;
        // going from 10 to 0, -0.1 makes both false. Clearing the velocity stops the next call
        // from carrying on past.
        out = target;
        velocity = 0.0f;
    }
    return out;
}

glm::vec3 Mathf::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (deltaTime < 0) deltaTime = Time::deltaTime();
    if (deltaTime <= 0) return current;
    const auto [omega, decay] = Spring(smoothTime, deltaTime);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Limits the length as a whole, so the direction is kept.
    if (len > maxChange) change = change / len * maxChange;
    const glm::vec3 goal = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 out = goal + (change + temp) * decay;
    // A positive dot product means out lies beyond the target as seen from current.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = glm::vec3(0.0f);
    }
    return out;
}

// floor makes negative input wrap upwards: -30 over 360 gives -30 + 360 = 330. The clamp catches
// rounding just outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
    // -20.
    return d > 180.0f ? d - 360.0f : d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::Angle(const glm::vec3& from, const glm::vec3& to) {
    const float den = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (den < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos gives NaN.
    return std::acos(Clamp(glm::dot(from, to) / den, -1.0f, 1.0f)) * Rad2Deg;
}

float Mathf::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float Mathf::Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign is dropped. Turns below about 0.16 degrees read
    // as exactly 0, which RotateTowards tests before dividing.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

glm::quat Mathf::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 dir = glm::normalize(forward);
    glm::vec3 u = glm::dot(up, up) < 1e-12f ? glm::vec3(0, 1, 0) : glm::normalize(up);
    // The order matters: with forward and up both +z, this line picks +z again and the next one
    // falls back to +y.
    if (std::abs(glm::dot(dir, u)) > 0.9999f) u = glm::vec3(0, 0, 1);
    if (std::abs(glm::dot(dir, u)) > 0.9999f) u = glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(dir, u);
}

glm::quat Mathf::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return glm::normalize(glm::slerp(from, to, maxDegreesDelta / angle));
}

float Mathf::Round(float value) { return static_cast<float>(NearestEven(value)); }

// Rounding comes before the cast, which would otherwise truncate 2.7 to 2. The value must fit an
// int32_t.
int32_t Mathf::RoundToInt(float value) { return static_cast<int32_t>(NearestEven(value)); }

double Mathf::Round(double value, int32_t digits) {
    digits = std::clamp(digits, 0, 15);
    if (digits == 0) return NearestEven(value);
    const double scale = std::pow(10.0, digits);
    return NearestEven(value * scale) / scale;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude, about 0.001 at 1000. The tiny floor lets two
    // zeros pass the strict comparison.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

}  // namespace engine
