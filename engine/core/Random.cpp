#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 gen(20261226u);
    return gen;
}

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int32_t>(d(Engine()));
}

namespace {
// A fraction in [0, 1] with both ends reachable: k / 2^24 for k in 0..2^24.
double UnitInclusive() {
    constexpr int64_t kSteps = int64_t{1} << 24;
    std::uniform_int_distribution<int64_t> d(0, kSteps);
    return static_cast<double>(d(Random::Engine())) / static_cast<double>(kSteps);
}
}  // namespace

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const double t = UnitInclusive();
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

float Random::value() { return static_cast<float>(UnitInclusive()); }

glm::vec2 Random::insideUnitCircle() {
    // The square root of the radius spreads the points evenly by area.
    const float r = std::sqrt(value());
    const float a = Range(0.0f, 2.0f * Mathf::PI);
    return {r * std::cos(a), r * std::sin(a)};
}

glm::vec3 Random::onUnitSphere() {
    // Uniform height and angle on a cylinder map to a uniform sphere.
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace engine
