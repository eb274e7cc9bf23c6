#pragma once
// Meshes baked for the collision world: the triangles of a mesh, or the
// convex hull of its corners, in Bullet's shapes. A bake is shared by every
// collider whose mesh has the same contents, and freed with the last of them.
// Physics-internal.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/mesh/Mesh.h"

namespace engine {

struct MeshBake {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three indices per triangle, all in range
    // A hull: its corners, for the convex shape that contacts test. Its
    // triangles face outwards: rays hit them from outside only.
    std::vector<btVector3> corners;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> surface;

    MeshBake() = default;
    MeshBake(const MeshBake&) = delete;
    MeshBake& operator=(const MeshBake&) = delete;
};

namespace MeshShapes {

// The mesh's own triangles (those with all three indices in range); none
// without any.
std::shared_ptr<MeshBake> Triangles(const Mesh& mesh);
// The convex hull of the corners its triangles use; none when they lie on a
// line or at one point.
std::shared_ptr<MeshBake> Hull(const Mesh& mesh);

}  // namespace MeshShapes

}  // namespace engine
