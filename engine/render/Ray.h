/*
 * Pairs an origin with a direction that the two-vector constructor normalises, so GetPoint's
 * distance is in world units.
 */
#pragma once
// A half-line in world space.

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(Normalized(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Normalized(const glm::vec3& d) {
        float len = glm::length(d);
        // A zero vector cannot be divided by its length and becomes +z.
        return len > 0 ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
    }
};

}  // namespace engine
