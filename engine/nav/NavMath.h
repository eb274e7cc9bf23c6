#pragma once
// Small geometry helpers for walkers that follow a path by hand.

#include <cmath>

#include <glm/glm.hpp>

namespace engine {

namespace NavMath {

// The fraction t along the segment start -> end at which it leaves the circle
// of `radius` around `center` (the larger crossing). When the segment's line
// misses the circle, the fraction of the point nearest to the centre. Not
// clamped: callers clamp to [0, 1] when they need a point on the segment.
inline float SegmentCircleIntersectionFactor(const glm::vec2& start, const glm::vec2& end, const glm::vec2& center,
                                             float radius) {
    glm::vec2 d = end - start;
    float a = glm::dot(d, d);
    if (a < 1e-12f) return 0.0f;
    glm::vec2 f = start - center;
    float b = 2.0f * glm::dot(f, d);
    float c = glm::dot(f, f) - radius * radius;
    float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return -b / (2.0f * a);
    return (-b + std::sqrt(disc)) / (2.0f * a);
}

// Length of v in the XZ plane.
inline float FlatLength(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
inline float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return FlatLength(a - b); }

}  // namespace NavMath

}  // namespace engine
