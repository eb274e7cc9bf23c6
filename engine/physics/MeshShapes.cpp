/*
 * Bakes a mesh into collision data: its triangles, or those of its convex hull, go into a Bullet
 * triangle shape and into packets of eight under a tree for rays. Bake runs the steps in order:
 * Read drops triangles with indices outside the mesh, the cache is asked by hashes of the
 * contents, then BuildHull or a plain move fills the vertices and triangles that BuildSurface
 * works from. Colliders asking for the same contents share one bake for as long as somebody holds
 * it. Raycast walks the finished tree and looks up the normal only for the triangle hit.
 */
#include "engine/physics/MeshShapes.h"

#include "engine/physics/CollisionWorld.h"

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
        // Later steps use the indices unchecked to read vertices, so the range test has to happen
        // here.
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

// A binary tree over the triangles for rays, split where the boxes'
// surface areas say a ray pays least (binned), with up to eight triangles a
// leaf (a packet); WideTree flattens it eight wide.
class RayTreeBuilder {
public:
    // Reads bake.rayTriangles, which must be filled first: a corner and the two edges from it for
    // each triangle, so the other corners are a + r[1] and a + r[2]. Split then makes the nodes
    // and appends one packet for each leaf.
    RayTreeBuilder(const MeshBake& bake, std::vector<MeshBake::RayPacket>& packets)
        : mPackets(packets), mSource(&bake) {
        const size_t count = bake.rayTriangles.size() / 3;
        mRefs.resize(count);
        glm::vec3 meshLo(HUGE_VALF), meshHi(-HUGE_VALF);
        for (size_t i = 0; i < count; ++i) {
            const glm::vec3* r = &bake.rayTriangles[3 * i];
            const glm::vec3 a = r[0], b = a + r[1], c = a + r[2];
            Ref& f = mRefs[i];
            f.triangle = static_cast<int32_t>(i);
            f.lo = glm::min(a, glm::min(b, c));
            f.hi = glm::max(a, glm::max(b, c));
            meshLo = glm::min(meshLo, f.lo);
            meshHi = glm::max(meshHi, f.hi);
        }
        // Rays hit a little past a triangle's edges (and the box tests round):
        // each box grows by a share of its triangle and of the mesh.
        const glm::vec3 span = meshHi - meshLo;
        const float meshPad = 1e-5f * std::max(span.x, std::max(span.y, span.z));
        for (Ref& f : mRefs) {
            const glm::vec3 e = f.hi - f.lo;
            // In a mesh 10 across, a triangle 1 across grows by 0.0001 + 0.0001 = 0.0002 on each
            // side. The last term keeps the pad above zero when both extents are zero.
            const glm::vec3 pad(1e-4f * std::max(e.x, std::max(e.y, e.z)) + meshPad + 1e-30f);
            f.lo -= pad;
            f.hi += pad;
            f.centre = (f.lo + f.hi) * 0.5f;
        }
        mNodes.reserve(count / 2 + 1);
        if (count > 0) Split(0, count, 0);
    }

    bool Leaf(int h) const { return mNodes[static_cast<size_t>(h)].packet >= 0; }
    int Id(int h) const { return mNodes[static_cast<size_t>(h)].packet; }
    int Child(int h, int which) const { return mNodes[static_cast<size_t>(h)].child[which]; }
    void Box(int h, glm::vec3& lo, glm::vec3& hi) const {
        lo = mNodes[static_cast<size_t>(h)].lo;
        hi = mNodes[static_cast<size_t>(h)].hi;
    }
    bool Empty() const { return mNodes.empty(); }

private:
    // From this depth on each split halves the count, which bounds the recursion: 1024 triangles
    // left at depth 40 need 7 more levels to reach leaves of 8.
    static constexpr int kMaxCutDepth = 40;
    struct Ref {
        glm::vec3 lo, hi, centre;
        int32_t triangle;
    };
    struct Node {
        glm::vec3 lo, hi;
        int32_t child[2] = {-1, -1};
        int32_t packet = -1;
    };
    // Half the surface area. Costs are only compared with each other, so the missing factor of 2
    // changes nothing; an inverted box counts as zero.
    static float Area(const glm::vec3& lo, const glm::vec3& hi) {
        const glm::vec3 e = glm::max(hi - lo, glm::vec3(0.0f));
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }

    // Makes the node for mRefs[begin, end) and all below it, and returns its index. The node takes
    // its place before its children do, so the root is node 0. It is reached by index each time,
    // because the recursion grows mNodes and may move its elements.
    int32_t Split(size_t begin, size_t end, int depth) {
        const auto at = static_cast<int32_t>(mNodes.size());
        mNodes.emplace_back();
        glm::vec3 lo(HUGE_VALF), hi(-HUGE_VALF), clo(HUGE_VALF), chi(-HUGE_VALF);
        for (size_t i = begin; i < end; ++i) {
            lo = glm::min(lo, mRefs[i].lo);
            hi = glm::max(hi, mRefs[i].hi);
            clo = glm::min(clo, mRefs[i].centre);
            chi = glm::max(chi, mRefs[i].centre);
        }
        mNodes[static_cast<size_t>(at)].lo = lo;
        mNodes[static_cast<size_t>(at)].hi = hi;
        const size_t n = end - begin;
        if (n <= 8) {
            mNodes[static_cast<size_t>(at)].packet = Pack(begin, end);
            return at;
        }
        constexpr int kBins = 12;
        int bestAxis = -1, bestBin = 0;
        float bestCost = HUGE_VALF;
        // Cuts that peel a few triangles off at a time could nest as deep as
        // the mesh has triangles: deep down, halves by number only.
        for (int k = 0; k < 3 && depth < kMaxCutDepth; ++k) {
            const float extent = chi[k] - clo[k];
            // Written as a negated test so that a NaN extent is skipped too; with no spread, a cut
            // can't part anything along this axis.
            if (!(extent > 0) || !std::isfinite(extent)) continue;
            const float scale = kBins / extent;
            struct Bin {
                glm::vec3 lo{HUGE_VALF}, hi{-HUGE_VALF};
                size_t count = 0;
            } bins[kBins];
            for (size_t i = begin; i < end; ++i) {
                Bin& b = bins[BinOf(mRefs[i].centre[k], clo[k], scale, kBins)];
                b.lo = glm::min(b.lo, mRefs[i].lo);
                b.hi = glm::max(b.hi, mRefs[i].hi);
                ++b.count;
            }
            // The cost of each cut: the boxes' areas times their triangles.
            float rightCost[kBins];
            glm::vec3 rlo(HUGE_VALF), rhi(-HUGE_VALF);
            size_t rn = 0;
            // rightCost[b] covers the bins from b to the last. Bin 0 gets none, as the loop below
            // reads from b + 1 upwards.
            for (int b = kBins - 1; b > 0; --b) {
                rlo = glm::min(rlo, bins[b].lo);
                rhi = glm::max(rhi, bins[b].hi);
                rn += bins[b].count;
                rightCost[b] = rn ? Area(rlo, rhi) * static_cast<float>(rn) : 0.0f;
            }
            glm::vec3 llo(HUGE_VALF), lhi(-HUGE_VALF);
            size_t ln = 0;
            for (int b = 0; b + 1 < kBins; ++b) {
                llo = glm::min(llo, bins[b].lo);
                lhi = glm::max(lhi, bins[b].hi);
                ln += bins[b].count;
                // A cut with all triangles on one side would recurse on the same range without
                // making it smaller.
                if (ln == 0 || ln == n) continue;
                // With 4 triangles in area 6 on the left and 8 in area 10 on the right, the cut
                // costs 24 + 80 = 104. A cost that is infinite or NaN is never below bestCost, so
                // such a cut leaves the choice as it was.
                const float cost = Area(llo, lhi) * static_cast<float>(ln) + rightCost[b + 1];
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = k;
                    bestBin = b;
                }
            }
        }
        size_t mid = begin + n / 2;
        if (bestAxis >= 0) {
            // The same scale and BinOf as in the counting, so the triangles fall on the sides they
            // were counted on and both sides keep at least one.
            const float scale = kBins / (chi[bestAxis] - clo[bestAxis]);
            auto cut = std::partition(mRefs.begin() + static_cast<std::ptrdiff_t>(begin),
                                      mRefs.begin() + static_cast<std::ptrdiff_t>(end), [&](const Ref& f) {
                                          return BinOf(f.centre[bestAxis], clo[bestAxis], scale, kBins) <= bestBin;
                                      });
            mid = static_cast<size_t>(cut - mRefs.begin());
        } else {
            // Deep, or the centres in one place or not finite: halves by
            // number, along the axis the centres spread most.
            const glm::vec3 spread = chi - clo;
            int axis = spread.y > spread.x ? 1 : 0;
            axis = spread.z > spread[axis] ? 2 : axis;
            const bool along = std::isfinite(spread[axis]) && spread[axis] > 0;
            // A centre that is not a number sorts first: the order stays one.
            auto key = [&](const Ref& f) {
                const float c = along ? f.centre[axis] : 0.0f;
                return c == c ? c : -HUGE_VALF;
            };
            // Only the two sides of mid matter, so a partial sort does. Equal keys fall back to
            // the triangle number, which makes the split independent of the order the refs stand
            // in.
            std::nth_element(mRefs.begin() + static_cast<std::ptrdiff_t>(begin),
                             mRefs.begin() + static_cast<std::ptrdiff_t>(mid),
                             mRefs.begin() + static_cast<std::ptrdiff_t>(end), [&](const Ref& l, const Ref& r) {
                                 const float a = key(l), b = key(r);
                                 return a != b ? a < b : l.triangle < r.triangle;
                             });
        }
        const int32_t left = Split(begin, mid, depth + 1);
        const int32_t right = Split(mid, end, depth + 1);
        mNodes[static_cast<size_t>(at)].child[0] = left;
        mNodes[static_cast<size_t>(at)].child[1] = right;
        return at;
    }

    // With lo 0 and extent 6 the scale is 2: a centre at 2.3 falls in bin 4, and one at 6 reaches
    // 12 and is held to bin 11. The comparison comes before the cast because casting a float too
    // big for int is undefined.
    static int BinOf(float c, float lo, float scale, int bins) {
        const float f = (c - lo) * scale;
        // Not finite or below: the first bin.
        return f > 0 ? (f < static_cast<float>(bins - 1) ? static_cast<int>(f) : bins - 1) : 0;
    }

    // Lays the triangles out lane by lane, so that the same coordinate of eight triangles lies
    // side by side. Lanes past the last triangle keep -1 as their triangle and zeros elsewhere.
    // The range must hold at most eight, as Split sees to.
    int32_t Pack(size_t begin, size_t end) {
        MeshBake::RayPacket p{};
        for (int lane = 0; lane < 8; ++lane) p.triangle[lane] = -1;
        for (size_t i = begin; i < end; ++i) {
            const int lane = static_cast<int>(i - begin);
            const int32_t t = mRefs[i].triangle;
            const glm::vec3* r = &mSource->rayTriangles[3 * static_cast<size_t>(t)];
            for (int k = 0; k < 3; ++k) {
                p.a[k][lane] = r[0][k];
                p.e1[k][lane] = r[1][k];
                p.e2[k][lane] = r[2][k];
            }
            p.triangle[lane] = t;
        }
        mPackets.push_back(p);
        return static_cast<int32_t>(mPackets.size() - 1);
    }

    std::vector<MeshBake::RayPacket>& mPackets;
    const MeshBake* mSource = nullptr;
    std::vector<Ref> mRefs;
    std::vector<Node> mNodes;
};

// Needs bake.vertices and bake.triangles in their final state: Bullet's array keeps pointers into
// both vectors and the shape points to the array, so a later resize would leave them dangling. The
// packets and the tree come last, as they are made from rayTriangles.
void BuildSurface(MeshBake& bake) {
    bake.arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(bake.triangles.size() / 3), bake.triangles.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(bake.vertices.size() / 3), bake.vertices.data(), static_cast<int>(3 * sizeof(float)));
    bake.surface = std::make_unique<btBvhTriangleMeshShape>(bake.arrays.get(), true);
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
    bake.rayPackets.clear();
    RayTreeBuilder tree(bake, bake.rayPackets);
    const int root = 0;
    bake.rays.Build(tree, &root, tree.Empty() ? 0 : 1);
}

// The hull's corners and its faces cut into fans; false when it is flat to a
// line or a point.
bool BuildHull(const Source& src, MeshBake& bake, const std::string& name) {
    std::vector<char> used(src.vertices.size() / 3, 0);
    std::vector<float> points;
    size_t unusable = 0;
    for (int i : src.triangles) {
        if (used[static_cast<size_t>(i)]) continue;
        used[static_cast<size_t>(i)] = 1;
        const float* v = &src.vertices[3 * static_cast<size_t>(i)];
        // Bullet's hull can loop for ever on corners that are not numbers.
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
            ++unusable;
            continue;
        }
        points.insert(points.end(), v, v + 3);
    }
    if (unusable > 0)
        Log::Error("Mesh collider: mesh \"" + name + "\" has " + std::to_string(unusable) +
                   " corners that are not finite numbers; its hull leaves them out");
    if (points.empty()) return false;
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
        // A fan around the first edge's start: for a face 0, 1, 2, 3 the walk begins at edge 1-2
        // and gives (0, 1, 2) and (0, 2, 3), then stops at edge 3-0, which leads back to the
        // origin.
        int origin = first->getSourceVertex();
        while (e->getTargetVertex() != origin) {
            bake.triangles.insert(bake.triangles.end(), {origin, e->getSourceVertex(), e->getTargetVertex()});
            e = e->getNextEdgeOfFace();
        }
    }
    return !bake.triangles.empty();
}

// Null when the mesh has no usable triangle, too many of them, or a hull without faces. The mesh
// is read even when its bake is already cached, as the key comes from what Read returns.
std::shared_ptr<MeshBake> Bake(const Mesh& mesh, bool hull) {
    Source src = Read(mesh);
    if (src.triangles.empty()) return nullptr;
    if (src.triangles.size() / 3 >= kMaxCompressedTriangles) {
        Log::Error("Mesh collider: mesh \"" + mesh.name + "\" has " + std::to_string(src.triangles.size() / 3) +
                   " triangles, more than " + std::to_string(kMaxCompressedTriangles - 1) + "; it has no shape");
        return nullptr;
    }
    auto& cache = Cache();
    // Taken before the moves below empty src.
    Key key{HashOf(src.vertices), HashOf(src.triangles), hull};
    auto found = cache.find(key);
    if (found != cache.end()) {
        // An entry whose bake has gone gives null here; a new bake is made and takes over the
        // entry at the end.
        if (auto bake = found->second.lock()) return bake;
    }
    auto bake = std::make_shared<MeshBake>();
    if (hull) {
        // A failed hull leaves the bake half filled, so it is dropped here before it can reach the
        // cache.
        if (!BuildHull(src, *bake, mesh.name)) return nullptr;
    } else {
        bake->vertices = std::move(src.vertices);
        bake->triangles = std::move(src.triangles);
    }
    BuildSurface(*bake);
    // Forget the bakes nobody holds any more whenever the cache has doubled.
    static size_t sweepAt = 64;
    // If a sweep takes 64 entries down to 40, the next comes at 80; if down to 10, at 64 again.
    if (cache.size() >= sweepAt) {
        std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
        sweepAt = std::max<size_t>(64, cache.size() * 2);
    }
    cache[key] = bake;
    return bake;
}

}  // namespace

// The walk with its triangle test, once for each build of the lanes.
#define ENGINE_LANES_FILE "engine/physics/MeshRayWalk.inc"
#include "engine/physics/EachLaneBuild.inc"

namespace MeshShapes {

std::shared_ptr<MeshBake> Triangles(const Mesh& mesh) { return Bake(mesh, false); }
std::shared_ptr<MeshBake> Hull(const Mesh& mesh) { return Bake(mesh, true); }

namespace {
// Picks the lane build for this CPU and runs its walk, which answers with the number of the
// triangle hit, or a negative one for a miss; normal is then left as it was.
template <class V>
bool Cast(const MeshBake& bake, V o, V d, float tmax, float& t, glm::vec3& normal) {
#if defined(__SSE2__)
    const int32_t best = WideTree::UsesAvx() ? rays_avx::MeshRaycastOut(bake, o, d, tmax, t)
                                             : rays_sse::MeshRaycastOut(bake, o, d, tmax, t);
#else
    const int32_t best = rays_plain::MeshRaycast(bake, o, d, tmax, t);
#endif
    if (best < 0) return false;
    normal = NormalOf(bake, best);
    return true;
}
}  // namespace

#if defined(__SSE2__)
bool Raycast(const MeshBake& bake, const glm::vec3& o, const glm::vec3& d, float tmax, float& t, glm::vec3& normal) {
    // _mm_set_ps takes the highest lane first, so x ends up in lane 0 and the fourth lane is 0.
    return Cast(bake, _mm_set_ps(0.0f, o.z, o.y, o.x), _mm_set_ps(0.0f, d.z, d.y, d.x), tmax, t, normal);
}

bool Raycast(const MeshBake& bake, __m128 o, __m128 d, float tmax, float& t, glm::vec3& normal) {
    return Cast(bake, o, d, tmax, t, normal);
}
#else
bool Raycast(const MeshBake& bake, const glm::vec3& o, const glm::vec3& d, float tmax, float& t, glm::vec3& normal) {
    return Cast(bake, &o.x, &d.x, tmax, t, normal);
}
#endif

}  // namespace MeshShapes

}  // namespace engine
