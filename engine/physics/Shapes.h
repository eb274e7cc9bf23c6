#pragma once
// World-space collider shapes and the exact ray tests of the round and box
// ones. Contacts, overlaps and meshes go through the collision world.

#include <glm/glm.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/mesh/Bounds.h"
#include "engine/render/Ray.h"

namespace engine {

struct WorldShape {
    enum class Kind { None, Sphere, Capsule, Box, Mesh };
    Kind kind = Kind::None;
    glm::vec3 center{0.0f};  // sphere and box centre; capsule midpoint; mesh origin
    float radius = 0.0f;     // sphere and capsule
    glm::vec3 a{0.0f}, b{0.0f};  // capsule segment ends
    glm::mat3 axes{1.0f};    // box and mesh: unit axes as columns
    glm::vec3 half{0.0f};    // box: half sizes along the axes
    Bounds aabb;

    static WorldShape Sphere(const glm::vec3& c, float r);
    static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float r);
    static WorldShape Box(const glm::vec3& c, const glm::mat3& axes, const glm::vec3& half);
};

namespace Geometry {

// First entry of the ray into a sphere, capsule or box within maxDistance. A
// ray that starts inside the shape does not hit it.
bool Raycast(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);
// Where the ray (as a line from its origin) enters and leaves the box within
// maxDistance; entry is 0 when it starts inside.
bool RayThroughBounds(const Bounds& b, const Ray& ray, float maxDistance, float& entry, float& exit);
#if defined(__SSE2__)
// The same as Raycast for a box, with the box as lanes x, y, z, 0 kept by
// its owner: `rows` the rows of its axes, its centre and half size; and the
// ray's origin and direction (at least 0.5 long squared) as lanes too.
bool RaycastBox(const WorldShape& s, const float (*rows)[4], const float* center, const float* half, __m128 o, __m128 d,
                float maxDistance, float& distance, glm::vec3& normal);
#endif

}  // namespace Geometry

}  // namespace engine
