#pragma once
// Meshes baked for the collision world: the triangles of a mesh, or the
// convex hull of its corners, in Bullet's shapes. A bake is shared by every
// collider whose mesh has the same contents, and freed with the last of them.
// Physics-internal.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/mesh/Mesh.h"
#include "engine/physics/WideTree.h"

namespace engine {

struct MeshBake {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three indices per triangle, all in range
    // A hull: its corners, for the convex shape that contacts test. Its
    // triangles face outwards: rays hit them from outside only.
    std::vector<btVector3> corners;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> surface;
    // For rays: the triangles in packets of up to eight, side by side, so
    // that a ray tests a packet at once, and a tree eight wide over the
    // packets (built for rays, not Bullet's, which contacts use).
    struct alignas(32) RayPacket {
        // By axis, then by lane: the first corner and the edges from there
        // to the other two. A lane without a triangle has no edges: no ray
        // hits it.
        float a[3][8], e1[3][8], e2[3][8];
        int32_t triangle[8];
    };
    std::vector<RayPacket> rayPackets;
    WideTree rays;
    // Per triangle, its first corner and edges as above (its normal).
    std::vector<glm::vec3> rayTriangles;

    MeshBake() = default;
    MeshBake(const MeshBake&) = delete;
    MeshBake& operator=(const MeshBake&) = delete;
};

namespace MeshShapes {

// The mesh's own triangles (those with all three indices in range); none
// without any, or (with an error naming the mesh) with more than the tree
// can number.
std::shared_ptr<MeshBake> Triangles(const Mesh& mesh);
// The convex hull of the corners its triangles use; none when they lie on a
// line or at one point.
std::shared_ptr<MeshBake> Hull(const Mesh& mesh);

// The first triangle whose front the ray (origin o, direction d, in the
// mesh's own space and of any length) meets at a parameter in (0, tmax]:
// the parameter and the triangle's unnormalised normal. Of triangles met at
// exactly the same parameter, the first of the mesh wins, whatever the
// tree's shape. The tree is walked nearer branch first and stops at the
// first hit, where Bullet's own walk visits every branch along the ray.
bool Raycast(const MeshBake& bake, const glm::vec3& o, const glm::vec3& d, float tmax, float& t, glm::vec3& normal);
#if defined(__SSE2__)
// The same with o and d as lanes x, y, z, 0.
bool Raycast(const MeshBake& bake, __m128 o, __m128 d, float tmax, float& t, glm::vec3& normal);
#endif

// The unnormalised normal of the bake's triangle `i`.
inline glm::vec3 NormalOf(const MeshBake& bake, int32_t i) {
    const glm::vec3* r = &bake.rayTriangles[static_cast<size_t>(i) * 3];
    return glm::cross(r[1], r[2]);
}

}  // namespace MeshShapes

#if defined(__SSE2__)
// A ray of the world against a mesh body, once per build of the lanes (the
// AVX one only where WideTree::UsesAvx()): see MeshRayWalk.inc.
struct ColliderBody;
// A ray as the bodies' tests read it: made once for a walk, reached through
// one pointer at every body (the walk keeps its own state in registers).
struct BodyRay {
    __m128 ro, rd;  // origin and direction as lanes x, y, z, 0
    glm::vec3 dir;
    // The hit, written by a test that finds one.
    float distance = 0;
    glm::vec3 normal{0.0f};
};
namespace rays_sse {
bool MeshBodyRaycast(const ColliderBody& b, BodyRay& r, float maxDistance);
bool BoxBodyRaycast(const ColliderBody& b, BodyRay& r, float maxDistance);
}  // namespace rays_sse
#pragma GCC push_options
#pragma GCC target("avx")
namespace rays_avx {
bool MeshBodyRaycast(const ColliderBody& b, BodyRay& r, float maxDistance);
bool BoxBodyRaycast(const ColliderBody& b, BodyRay& r, float maxDistance);
}  // namespace rays_avx
#pragma GCC pop_options
#endif

}  // namespace engine
