#pragma once
// The navigation mesh of the loaded scenes and the queries on it.
//
// The mesh is built from every enabled NavMeshSurface (walkable boxes,
// polygons and floor meshes of the scenes that are loaded, additive
// navigation scenes included), with obstacles cut out (the surfaces' own
// obstacle boxes and the live colliders on their obstacle layers), and the
// enabled OffMeshLinks joining its parts. It is rebuilt at the start of the
// frame after a surface or link comes or goes, and at once when a query
// needs it. Positions are world space, y up; walkers move in the XZ plane.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/mesh/Bounds.h"

namespace engine {

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A path as corner points, string-pulled from start to end.
class NavMeshPath {
public:
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// How walkable space is measured. One set serves the whole mesh: the first
// enabled surface's.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;  // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    int32_t tileSize = 64;  // cells along a tile's side

    void VisitFields(Visitor& v) {
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentClimb", agentClimb);
        v("agentSlope", agentSlope);
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
        v("tileSize", tileSize);
    }
    bool operator==(const NavBuildSettings&) const = default;
};

class NavMesh {
public:
    static constexpr int32_t AllAreas = -1;

    // The nearest point of the mesh within maxDistance of source.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance,
                               int32_t areaMask = AllAreas);
    // A path between the mesh points nearest to source and target. A target
    // that cannot be reached gives a partial path to the nearest point that can.
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int32_t areaMask, NavMeshPath& path);
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path) {
        return CalculatePath(source, target, AllAreas, path);
    }
    // Walks the mesh surface from source toward target; true when an edge
    // stops it, with the stopping point in hit.
    static bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit,
                        int32_t areaMask = AllAreas);

    // Rebuilds the parts of the mesh inside these bounds with the geometry
    // and obstacles as they are now (a collider that arrived or moved).
    static void UpdateGraphs(const Bounds& bounds);
    // Rebuilds the whole mesh now.
    static void Rebuild();
    // Is there a mesh (after building it when it is due)?
    static bool HasMesh();
    // The number of walkable polygons (tests and tools).
    static int32_t PolygonCount();

    // How far from the mesh (half sizes of a box) path ends are looked for.
    static void SetQueryExtents(const glm::vec3& halfExtents);
    static glm::vec3 QueryExtents();
};

}  // namespace engine
