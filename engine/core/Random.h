#pragma once
// The one random source of the program; seed it for a replayable run.

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float value();
    // A point inside the circle of radius 1 (its edge included), uniform by area.
    static glm::vec2 insideUnitCircle();
    // A point on the sphere of radius 1, uniform over its surface.
    static glm::vec3 onUnitSphere();
    static std::mt19937_64& Engine();
};

}  // namespace engine
