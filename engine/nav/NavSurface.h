#pragma once
// Scene data that the navigation mesh is built from.
//
// A NavMeshSurface names walkable geometry in its object's space: solid
// boxes whose tops are floors, flat polygons (any simple outline), and, with
// useMeshes, the meshes of its object and children. Obstacles are cut out of
// it: its own obstacle boxes and every live, solid collider on a layer of
// obstacleLayers. Disabling the surface (or unloading its scene) takes its
// geometry away.
//
// An OffMeshLink joins two points of the mesh that walking cannot join (a
// gap, a drop). Agents crossing it stop at its start and hand the crossing to
// their link hook (see NavAgent).

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/mesh/Bounds.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/LayerMask.h"

namespace engine {

struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    void VisitFields(Visitor& v) {
        v("center", center);
        v("size", size);
    }
};

struct NavPolygon {
    std::vector<glm::vec3> points;  // the outline, in order
    void VisitFields(Visitor& v) { v("points", points); }
};

struct NavGeometry;

class NavMeshSurface : public Behaviour {
public:
    std::vector<NavBox> boxes;
    std::vector<NavPolygon> polygons;
    bool useMeshes = false;
    std::vector<NavBox> obstacles;
    LayerMask obstacleLayers = LayerMask::Nothing;
    NavBuildSettings settings;

    void VisitFields(Visitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Tells the mesh that the stored geometry changed.
    void SetDirty();
    // Appends this surface's world-space triangles and obstacle boxes.
    void Collect(NavGeometry& out) const;
};

class OffMeshLink : public Behaviour {
public:
    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    bool biDirectional = true;
    bool activated = true;

    void VisitFields(Visitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // Tells the mesh that the ends moved or the link was switched.
    void UpdatePositions();
};

// Collected build input, in world space.
struct NavGeometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;     // three vertex indices each
    std::vector<Bounds> obstacles;
    Bounds bounds;
    bool hasBounds = false;

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddBox(const glm::mat4& m, const NavBox& box);
};

}  // namespace engine
