/*
 * Turns scene components into world-space build input: a surface appends its triangles and
 * obstacle bounds to a NavGeometry when the navigation world collects for a build. Boxes become
 * closed shells of outward-facing triangles, polygons are ear-clipped on the XZ plane, and mesh
 * triangles are turned to face up. Nothing is built here: enabling and disabling register or
 * unregister the component and leave the mesh due for a rebuild, and edits to stored data need
 * SetDirty or UpdatePositions to do the same.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_REGISTER_CLASS(NavMeshSurface);
ENGINE_REGISTER_CLASS(OffMeshLink);

namespace {

// Twice the signed area of o, a, b: positive for a counter-clockwise turn, zero when the three are
// in line.
float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a simple outline (either winding), on the XZ plane.
std::vector<int> Triangulate(const std::vector<glm::vec2>& pts) {
    std::vector<int> out;
    const int n = static_cast<int>(pts.size());
    if (n < 3) return out;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const auto& a = pts[static_cast<size_t>(i)];
        const auto& b = pts[static_cast<size_t>((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<int> idx(static_cast<size_t>(n));
    // The ear test needs counter-clockwise order, so an outline with negative area is walked
    // backwards: four points give 3, 2, 1, 0. The values stay indices into pts.
    for (int i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = area >= 0 ? i : n - 1 - i;
    int guard = n * n;
    size_t i = 0;
    while (idx.size() > 3 && guard-- > 0) {
        const size_t m = idx.size();
        const int ip = idx[(i + m - 1) % m], ic = idx[i % m], in = idx[(i + 1) % m];
        const auto &a = pts[static_cast<size_t>(ip)], &b = pts[static_cast<size_t>(ic)], &c = pts[static_cast<size_t>(in)];
        // Reflex and collinear corners fail here; only a convex corner can be cut off.
        bool ear = Cross2(a, b, c) > 1e-9f;
        for (size_t k = 0; ear && k < m; ++k) {
            const int j = idx[k];
            if (j == ip || j == ic || j == in) continue;
            if (InTriangle(pts[static_cast<size_t>(j)], a, b, c)) ear = false;
        }
        if (ear) {
            // For a counter-clockwise square the first ear is (3, 0, 1), which leaves 1, 2, 3 for
            // the fan at the end.
            out.insert(out.end(), {ip, ic, in});
            idx.erase(idx.begin() + static_cast<long>(i % m));
            i = 0;
        } else {
            ++i;
            if (i >= m) break;  // no ear left: not a simple outline; take the rest as a fan
        }
    }
    for (size_t k = 1; k + 1 < idx.size(); ++k) out.insert(out.end(), {idx[0], idx[k], idx[k + 1]});
    return out;
}

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

void AddFloorTriangle(NavGeometry& g, const glm::vec3& a, glm::vec3 b, glm::vec3 c) {
    // Flips the winding so the normal points up. A counter-clockwise triangle on XZ, such as
    // (0,0,0), (1,0,0), (0,0,1), has a normal of y = -1 and is swapped.
    if (glm::cross(b - a, c - a).y < 0) std::swap(b, c);
    g.AddTriangle(a, b, c);
}

}  // namespace

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Vertices are not shared between triangles: with 9 floats stored, base is 3 and the new
    // indices are 3, 4, 5.
    const int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec3* p : {&a, &b, &c}) {
        verts.insert(verts.end(), {p->x, p->y, p->z});
        // The first point seeds the bounds; otherwise the default box would be merged in as if it
        // were geometry.
        if (!hasBounds) {
            bounds = Bounds(*p, glm::vec3(0.0f));
            hasBounds = true;
        } else {
            bounds.Encapsulate(*p);
        }
    }
    tris.insert(tris.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddBox(const glm::mat4& m, const NavBox& box) {
    const glm::vec3 h = box.size * 0.5f;
    const glm::vec3 center = Apply(m, box.center);
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 q[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p = box.center;
                p[axis] += h[axis] * static_cast<float>(sign);
                p[u] += h[u] * su[k];
                p[v] += h[v] * sv[k];
                q[k] = Apply(m, p);
            }
            // The winding is checked against the transformed centre, so faces point outward even
            // under a mirroring matrix.
            const glm::vec3 outward = (q[0] + q[2]) * 0.5f - center;
            for (int t = 0; t < 2; ++t) {
                glm::vec3 a = q[0], b = q[1 + t], c = q[2 + t];
                if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, c);
                AddTriangle(a, b, c);
            }
        }
    }
}

void NavMeshSurface::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("boxes", boxes);
    v("polygons", polygons);
    v("useMeshes", useMeshes);
    v("obstacles", obstacles);
    v("obstacleLayers", obstacleLayers);
    v("settings", settings);
}

void NavMeshSurface::OnEnable() { NavWorld::Get().AddSurface(this); }
void NavMeshSurface::OnDisable() { NavWorld::Get().RemoveSurface(this); }
// Only sets the flag; the rebuild waits for the next frame start or the next query that needs the
// mesh.
void NavMeshSurface::SetDirty() { NavWorld::Get().MarkDirty(); }

void NavMeshSurface::Collect(NavGeometry& out) const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    for (const auto& b : boxes) out.AddBox(m, b);
    for (const auto& poly : polygons) {
        std::vector<glm::vec3> world;
        std::vector<glm::vec2> flat;
        for (const auto& p : poly.points) {
            world.push_back(Apply(m, p));
            // Flattened after the transform, so the outline is cut as seen from above in the
            // world, while world keeps the heights. Both lists share indices.
            flat.emplace_back(world.back().x, world.back().z);
        }
        const auto tri = Triangulate(flat);
        for (size_t i = 0; i + 2 < tri.size(); i += 3)
            AddFloorTriangle(out, world[static_cast<size_t>(tri[i])], world[static_cast<size_t>(tri[i + 1])],
                             world[static_cast<size_t>(tri[i + 2])]);
    }
    if (useMeshes) {
        for (auto* mf : gameObject()->GetComponentsInChildren<MeshFilter>(false)) {
            const auto& mesh = mf->sharedMesh();
            if (!mesh) continue;
            // Each mesh uses its own transform, since a child may be placed apart from the
            // surface's object.
            const glm::mat4 mm = mf->transform()->localToWorldMatrix();
            const auto tris = mesh->triangles();
            const auto& vs = mesh->vertices;
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                const auto a = static_cast<size_t>(tris[i]), b = static_cast<size_t>(tris[i + 1]),
                           c = static_cast<size_t>(tris[i + 2]);
                // Drops triangles that point past the vertex list; a negative index becomes huge
                // in the cast and is dropped too.
                if (a >= vs.size() || b >= vs.size() || c >= vs.size()) continue;
                AddFloorTriangle(out, Apply(mm, vs[a]), Apply(mm, vs[b]), Apply(mm, vs[c]));
            }
        }
    }
    // Obstacles go into their own list and do not widen the bounds of the geometry.
    for (const auto& o : obstacles) out.obstacles.push_back(Bounds(o.center, o.size).Transformed(m));
}

void OffMeshLink::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("startTransform", startTransform);
    v("endTransform", endTransform);
    v("biDirectional", biDirectional);
    v("activated", activated);
}

void OffMeshLink::OnEnable() { NavWorld::Get().AddLink(this); }
void OffMeshLink::OnDisable() { NavWorld::Get().RemoveLink(this); }
// Link ends are read only when build input is collected, so call this after moving them or
// changing activated.
void OffMeshLink::UpdatePositions() { NavWorld::Get().MarkDirty(); }

}  // namespace engine
