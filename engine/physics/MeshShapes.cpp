#include "engine/physics/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <functional>
#include <string_view>
#include <unordered_map>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Bullet's compressed tree numbers triangles in 21 bits.
constexpr size_t kMaxCompressedTriangles = size_t(1) << 21;

struct Source {
    std::vector<float> vertices;
    std::vector<int> triangles;
};

// The mesh's corners and its whole triangles.
Source Read(const Mesh& mesh) {
    Source s;
    s.vertices.reserve(mesh.vertices.size() * 3);
    for (const glm::vec3& v : mesh.vertices) s.vertices.insert(s.vertices.end(), {v.x, v.y, v.z});
    const auto n = static_cast<int32_t>(mesh.vertices.size());
    std::vector<int32_t> all = mesh.triangles();
    s.triangles.reserve(all.size());
    for (size_t i = 0; i + 2 < all.size(); i += 3) {
        int32_t a = all[i], b = all[i + 1], c = all[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        s.triangles.insert(s.triangles.end(), {a, b, c});
    }
    return s;
}

template <class T>
size_t HashOf(const std::vector<T>& v) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T)));
}

struct Key {
    size_t vertices, triangles;
    bool hull;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const { return k.vertices * 31 + k.triangles * 7 + k.hull; }
};

// Bakes in use, by contents. Never freed: colliders let go of their bakes
// while the world is torn down at exit.
std::unordered_map<Key, std::weak_ptr<MeshBake>, KeyHash>& Cache() {
    static auto* cache = new std::unordered_map<Key, std::weak_ptr<MeshBake>, KeyHash>();
    return *cache;
}

void BuildSurface(MeshBake& bake) {
    bake.arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(bake.triangles.size() / 3), bake.triangles.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(bake.vertices.size() / 3), bake.vertices.data(), static_cast<int>(3 * sizeof(float)));
    bake.surface = std::make_unique<btBvhTriangleMeshShape>(bake.arrays.get(), true);
    // Bullet's tree: a branch's first child follows it, and its second
    // follows the first's subtree.
    struct Tree {
        btOptimizedBvh* bvh;
        const btQuantizedBvhNode* nodes;
        bool Leaf(int h) const { return nodes[h].isLeafNode(); }
        int Id(int h) const { return nodes[h].getTriangleIndex(); }
        int Child(int h, int which) const {
            return which == 0 ? h + 1 : h + 1 + (Leaf(h + 1) ? 1 : nodes[h + 1].getEscapeIndex());
        }
        void Box(int h, glm::vec3& lo, glm::vec3& hi) const {
            btVector3 a = bvh->unQuantize(nodes[h].m_quantizedAabbMin), b = bvh->unQuantize(nodes[h].m_quantizedAabbMax);
            lo = glm::vec3(a.x(), a.y(), a.z());
            hi = glm::vec3(b.x(), b.y(), b.z());
        }
    };
    btOptimizedBvh* bvh = bake.surface->getOptimizedBvh();
    QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    const int root = 0;
    bake.rayTriangles.clear();
    bake.rayTriangles.reserve(bake.triangles.size());
    const float* v = bake.vertices.data();
    for (size_t i = 0; i + 2 < bake.triangles.size(); i += 3) {
        const int* k = &bake.triangles[i];
        glm::vec3 a(v[3 * k[0]], v[3 * k[0] + 1], v[3 * k[0] + 2]);
        bake.rayTriangles.push_back(a);
        bake.rayTriangles.push_back(glm::vec3(v[3 * k[1]], v[3 * k[1] + 1], v[3 * k[1] + 2]) - a);
        bake.rayTriangles.push_back(glm::vec3(v[3 * k[2]], v[3 * k[2] + 1], v[3 * k[2] + 2]) - a);
    }
    bake.rays.Build(Tree{bvh, &nodes[0]}, &root, nodes.size() > 0 ? 1 : 0);
}

// The hull's corners and its faces cut into fans; false when it is flat to a
// line or a point.
bool BuildHull(const Source& src, MeshBake& bake) {
    std::vector<char> used(src.vertices.size() / 3, 0);
    std::vector<float> points;
    for (int i : src.triangles) {
        if (used[static_cast<size_t>(i)]) continue;
        used[static_cast<size_t>(i)] = 1;
        points.insert(points.end(), src.vertices.begin() + 3 * i, src.vertices.begin() + 3 * i + 3);
    }
    btConvexHullComputer hull;
    hull.compute(points.data(), static_cast<int>(3 * sizeof(float)), static_cast<int>(points.size() / 3), 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& v = hull.vertices[i];
        bake.corners.push_back(v);
        bake.vertices.insert(bake.vertices.end(), {v.x(), v.y(), v.z()});
    }
    // Each face's edges run anticlockwise seen from outside.
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
        int origin = first->getSourceVertex();
        while (e->getTargetVertex() != origin) {
            bake.triangles.insert(bake.triangles.end(), {origin, e->getSourceVertex(), e->getTargetVertex()});
            e = e->getNextEdgeOfFace();
        }
    }
    return !bake.triangles.empty();
}

std::shared_ptr<MeshBake> Bake(const Mesh& mesh, bool hull) {
    Source src = Read(mesh);
    if (src.triangles.empty()) return nullptr;
    if (src.triangles.size() / 3 >= kMaxCompressedTriangles) {
        Log::Error("Mesh collider: mesh \"" + mesh.name + "\" has " + std::to_string(src.triangles.size() / 3) +
                   " triangles, more than " + std::to_string(kMaxCompressedTriangles - 1) + "; it has no shape");
        return nullptr;
    }
    auto& cache = Cache();
    Key key{HashOf(src.vertices), HashOf(src.triangles), hull};
    auto found = cache.find(key);
    if (found != cache.end()) {
        if (auto bake = found->second.lock()) return bake;
    }
    auto bake = std::make_shared<MeshBake>();
    if (hull) {
        if (!BuildHull(src, *bake)) return nullptr;
    } else {
        bake->vertices = std::move(src.vertices);
        bake->triangles = std::move(src.triangles);
    }
    BuildSurface(*bake);
    // Forget the bakes nobody holds any more whenever the cache has doubled.
    static size_t sweepAt = 64;
    if (cache.size() >= sweepAt) {
        std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
        sweepAt = std::max<size_t>(64, cache.size() * 2);
    }
    cache[key] = bake;
    return bake;
}

}  // namespace

namespace MeshShapes {

std::shared_ptr<MeshBake> Triangles(const Mesh& mesh) { return Bake(mesh, false); }
std::shared_ptr<MeshBake> Hull(const Mesh& mesh) { return Bake(mesh, true); }

bool Raycast(const MeshBake& bake, const glm::vec3& o, const glm::vec3& d, float tmax, float& t, glm::vec3& normal) {
    bool hit = false;
    // A triangle hit from its front, with a little give at the edges so that
    // a ray along a shared edge does not slip between two triangles.
    auto triangle = [&](int index, float reach) {
        const glm::vec3* r = &bake.rayTriangles[static_cast<size_t>(index) * 3];
        const glm::vec3 a = r[0], e1 = r[1], e2 = r[2];
        glm::vec3 p = glm::cross(d, e2);
        float det = glm::dot(e1, p);
        if (!(det > 0)) return reach;  // seen from behind, or edge on
        constexpr float kGive = 1e-5f;
        glm::vec3 s = o - a;
        float u = glm::dot(s, p);
        if (u < -kGive * det || u > (1 + kGive) * det) return reach;
        glm::vec3 q = glm::cross(s, e1);
        float w = glm::dot(d, q);
        if (w < -kGive * det || u + w > (1 + kGive) * det) return reach;
        float at = glm::dot(e2, q) / det;
        if (!(at > 0) || at > reach) return reach;
        t = at;
        normal = glm::cross(e1, e2);
        hit = true;
        return at;
    };
    bake.rays.Walk(o, d, tmax, triangle);
    return hit;
}

}  // namespace MeshShapes

}  // namespace engine
