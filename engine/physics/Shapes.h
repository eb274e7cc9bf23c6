#pragma once
// World-space collider shapes and the geometry between them: ray casts,
// closest points and overlap tests with a contact point and normal.

#include <glm/glm.hpp>

#include "engine/mesh/Bounds.h"
#include "engine/render/Ray.h"

namespace engine {

struct WorldShape {
    enum class Kind { None, Sphere, Capsule, Box };
    Kind kind = Kind::None;
    glm::vec3 center{0.0f};  // sphere and box centre; capsule midpoint
    float radius = 0.0f;     // sphere and capsule
    glm::vec3 a{0.0f}, b{0.0f};  // capsule segment ends
    glm::mat3 axes{1.0f};    // box: unit axes as columns
    glm::vec3 half{0.0f};    // box: half sizes along the axes
    Bounds aabb;

    static WorldShape Sphere(const glm::vec3& c, float r);
    static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float r);
    static WorldShape Box(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half);
};

namespace Geometry {

// First entry of the ray into the shape within maxDistance. A ray that starts
// inside a shape does not hit it.
bool Raycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);
// Does the ray (as a line from its origin) meet the box within maxDistance?
bool RayHitsBounds(const Bounds& b, const Ray& ray, float maxDistance);
// The point of the shape nearest to p; p itself when p is inside.
glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& p);
bool Contains(const WorldShape& s, const glm::vec3& p);
// Do the shapes touch or overlap? When they do, `point` is a point of
// contact and `normal` points from `o` towards `s` (both optional).
bool Overlap(const WorldShape& s, const WorldShape& o, glm::vec3* point = nullptr, glm::vec3* normal = nullptr);

}  // namespace Geometry

}  // namespace engine
