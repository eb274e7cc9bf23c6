#include "engine/physics/MeshShapes.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include <LinearMath/btConvexHullComputer.h>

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
    bool compress = bake.triangles.size() / 3 < kMaxCompressedTriangles;
    bake.surface = std::make_unique<btBvhTriangleMeshShape>(bake.arrays.get(), compress);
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

}  // namespace MeshShapes

}  // namespace engine
