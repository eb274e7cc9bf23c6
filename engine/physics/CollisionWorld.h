#pragma once
// The colliders in Bullet's collision library: one collision object per
// collider with a shape, in one collision world whose broadphase finds what
// a ray or a shape may meet. Contacts, overlaps and closest points are
// Bullet's, on its shapes (boxes, spheres, capsules, convex hulls, triangle
// trees). The step's pairs come from a sweep over the bodies' own boxes
// instead: Bullet's broadphase serves the queries alone, and is told what
// moved, came or went only at the first query after it (a fight's bullets
// move every step, and most steps ask no query). Rays walk Bullet's trees (the broadphase's, a mesh's), flattened
// eight wide, nearer branch first and stop at the first hit; the tests at the
// leaves are our exact ones (Bullet's convex ray casts iterate: near edges
// and round sides they were off by up to a tenth, and now and then took a
// miss for a hit).
// Physics-internal: game code uses Physics.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/MeshShapes.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/WideTree.h"

namespace engine {
class Collider;

// A collider's collision object and the shapes it points to.
struct ColliderBody {
    btCollisionObject object;
    WorldShape shape;
    // A mesh's bake: rays walk its surface (a hull's, for a convex one).
    // Declared before `collision`, which may point into it: members go in
    // reverse order, so the shape goes first.
    std::shared_ptr<MeshBake> mesh;
    // What contacts and overlaps test.
    std::unique_ptr<btCollisionShape> collision;
    glm::vec3 scale{1.0f};  // a mesh's scale, which its shapes carry
    // A mesh: world directions into its own space, and its normals back out
    // (the inverse scale keeps them square to a stretched surface).
    glm::mat3 toMesh{1.0f}, normalsOut{1.0f};
    // As rays read it, each as x, y, z, 0: a mesh's box's low and high
    // corners, its centre and the columns of toMesh; a box's half size,
    // -, its centre and the rows of its axes.
    alignas(16) float rayLanes[6][4] = {};
    // In the world: paired by the step and met by queries.
    bool inWorld = false;
    // Has a rigidbody: pairs with every body, not only with moving ones.
    bool moving = false;
    // Switched off: out of the world until it counts again, so that it is
    // not paired on every step (a bullet back in its pool).
    bool parked = false;
    // The collider's layer as the world was told it.
    int32_t layer = 0;

    Collider* const owner;

    explicit ColliderBody(Collider* owner);
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;

    // A sphere, capsule or box.
    void SetPrimitive(const WorldShape& s);
    // A baked mesh, as a hull or as triangles, at a pose with a scale.
    void SetMesh(const std::shared_ptr<MeshBake>& bake, bool convex, const glm::vec3& position,
                 const glm::quat& rotation, const glm::vec3& scale);
    // No shape: the bounds shrink to a point.
    void Clear(const glm::vec3& position);

private:
    friend class CollisionWorld;
    void UseShape(std::unique_ptr<btCollisionShape> s);
    void SetRayLanes(const std::array<glm::vec3, 6>& lanes);
    bool mReshaped = false;
    bool mCounted = false;
    WorldShape::Kind mKeyKind = WorldShape::Kind::None;
    glm::vec4 mKey{0.0f};
    bool mConvex = false;
    // In Bullet's world, and whether it must go in again there (a new
    // shape) when Bullet is next brought up to date.
    bool mInBullet = false;
    bool mRemake = false;
    // Its place in the list of bodies Bullet is behind on (-1: none), and
    // in the step's sweep (-1: none).
    int32_t mUnsettledAt = -1;
    int32_t mSweepAt = -1;
    bool mSweepMoving = false;  // in the moving list
    // Its leaf in the ray tree (when that tree's body there is this one),
    // and the refresh of the ray tree it last waited for as moved.
    int32_t mRayId = -1;
    uint64_t mMovedFor = 0;
};

class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();

    // Puts the body in the world, or refits it after a change of its shape or pose.
    void Place(ColliderBody& b);
    // Out of the world and of Bullet's at once (the body may be freed next).
    void Remove(ColliderBody& b);
    // Takes switched-off bodies out of the world; a parked body stays out
    // (Place leaves it) until Unpark, after which Place puts it in again.
    void Park(const std::vector<ColliderBody*>& bodies);
    void Unpark(ColliderBody& b);
    void SetMoving(ColliderBody& b, bool moving) { b.moving = moving; }
    void SetLayer(ColliderBody& b, int32_t layer) { b.layer = layer; }

    // Walks the bodies whose boxes the ray crosses within maxDistance down
    // the broadphase's trees, the nearer branch first. `test(body, reach)`
    // answers how far the walk still has to go: a hit shortens it, and
    // branches beyond it are left out.
    template <class Test>
    void RayWalk(const Ray& ray, float maxDistance, Test test);
    // The first hit of the ray on one body within maxDistance. Inline: the
    // walks call it for every body they meet.
    static bool Raycast(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);
    // The same for a ray at least 0.5 long squared, as the walks check once.
    static bool RaycastLong(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);
#if defined(__SSE2__)
    // The same with the ray as the walk keeps it (of `ray`); the hit goes into r.
    static BodyRay MakeBodyRay(const Ray& ray) {
        return {Geometry::Lanes(ray.origin), Geometry::Lanes(ray.direction), ray.direction};
    }
    static bool RaycastLong(const ColliderBody& b, const Ray& ray, BodyRay& r, float maxDistance);
#endif
    // The bodies the sphere touches or overlaps that `keep` accepts, in no order.
    template <class Keep>
    void OverlapSphere(const glm::vec3& center, float radius, Keep keep, std::vector<ColliderBody*>& out);
    // Do the bodies touch or overlap? A point of contact and the normal from b towards a.
    // Two spheres are measured as Bullet measures them, without making its
    // algorithm and manifold for the pair.
    bool Contact(ColliderBody& a, ColliderBody& b, glm::vec3& point, glm::vec3& normal);
    // The same through Bullet's contact test, whatever the shapes.
    bool BulletContact(ColliderBody& a, ColliderBody& b, glm::vec3& point, glm::vec3& normal);
    // The same answer without the point.
    bool Touch(ColliderBody& a, ColliderBody& b);
    // The point of the body nearest to p; p itself inside a solid shape.
    glm::vec3 ClosestPoint(ColliderBody& b, const glm::vec3& p);
    // The pairs of bodies in the world whose boxes overlap (touching
    // counts) and whose layers meet, one of them moving at least, in no order.
    void Pairs(std::vector<std::pair<ColliderBody*, ColliderBody*>>& out);

private:
    static bool RaycastShape(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);
#if defined(__SSE2__)
    // Walks the mesh in the build of the lanes the walks use.
    static bool MeshBodyRaycast(const ColliderBody& b, BodyRay& r, float maxDistance) {
        return WideTree::UsesAvx() ? rays_avx::MeshBodyRaycast(b, r, maxDistance)
                                   : rays_sse::MeshBodyRaycast(b, r, maxDistance);
    }
    // A box in the same build: from the AVX walk, the plain build's test
    // cost far more than the test itself, the switch out of AVX at its start.
    static bool BoxBodyRaycast(const ColliderBody& b, BodyRay& r, float maxDistance) {
        return WideTree::UsesAvx() ? rays_avx::BoxBodyRaycast(b, r, maxDistance)
                                   : rays_sse::BoxBodyRaycast(b, r, maxDistance);
    }
    static bool MeshBodyRaycast(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance,
                                glm::vec3& normal) {
        BodyRay r = MakeBodyRay(ray);
        if (!MeshBodyRaycast(b, r, maxDistance)) return false;
        distance = r.distance;
        normal = r.normal;
        return true;
    }
#endif
    static ColliderBody* BodyOf(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }
    // The bodies of the world that the probe touches, with `needs` choosing which to test.
    void Touching(btCollisionObject& probe, bool (*needs)(const ColliderBody&, void*), void* ctx,
                  std::vector<ColliderBody*>& out);

    // The broadphase's trees eight wide for rays, brought up to date on the
    // first ray after they changed: made again when bodies came or went,
    // else their boxes taken again (bodies that moved), and made again
    // once many bodies moved since it was made, as the broadphase moves
    // them to better places in its own trees.
    void RefreshRayTree();
    void BuildRayTree();
    void ForgetMoved();
    void TreeChanged() { ++mTreeVersion; }
    void BoxesChanged() { ++mBoxesVersion; }
    // Only b's box changed: the ray tree takes that one box again, and the
    // boxes above it.
    void BoxChanged(ColliderBody& b);

    // Bullet is behind on the body: its box, or whether it is there at all.
    void Unsettle(ColliderBody& b);
    // Tells Bullet's broadphase what moved, came and went since the last
    // time, before a query walks it.
    void Settle();
    // Rebuilds the broadphase's trees after many bodies came in since the
    // last time: bodies added one by one make a deeper tree than rays like.
    void Tidy();

    std::vector<ColliderBody*> mUnsettled;
    // The step's sweep along x over the boxes of the bodies in the world,
    // the still ones and the moving ones apart (still ones are paired only
    // with moving ones). Each list is kept in the last step's order, which
    // most steps barely change for the still ones. A box with a NaN meets
    // nothing; its low x reads +inf.
    struct SweepBox {
        float lowX, highX, lowY, highY, lowZ, highZ;
        bool meets;
        ColliderBody* body;  // null: left the world
    };
    std::vector<SweepBox> mStill, mMoving;
    // How many boxes at the front of each list the last step sorted.
    size_t mStillSorted = 0, mMovingSorted = 0;
    std::vector<SweepBox> mSweepScratch;
    std::vector<uint64_t> mSweepKeys;
    std::vector<ColliderBody*> mSwitched;
    // `sorted`: the boxes at the front that were in order at the last step.
    void SortSweep(std::vector<SweepBox>& boxes, size_t sorted);
    size_t mAddedSinceTidy = 0;
    uint64_t mTreeVersion = 1, mRayTreeVersion = 0;
    uint64_t mBoxesVersion = 1, mRayBoxesVersion = 0;
    size_t mMovedSinceBuild = 0;
    // The bodies moved since the ray tree was last brought up to date, and
    // whether other boxes changed too (then it takes them all again).
    std::vector<ColliderBody*> mMovedBodies;
    bool mOtherBoxesChanged = true;
    uint64_t mRefreshes = 1;
    WideTree mRayTree;
    std::vector<ColliderBody*> mRayBodies;
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher;
    btDbvtBroadphase mBroadphase;
    btCollisionWorld mWorld;
};

template <class Test>
void CollisionWorld::RayWalk(const Ray& ray, float maxDistance, Test test) {
    if (!mUnsettled.empty()) Settle();
    // Most rays of a frame find the tree as the one before left it.
    if (mRayTreeVersion != mTreeVersion || mRayBoxesVersion != mBoxesVersion) RefreshRayTree();
    mRayTree.Walk(ray.origin, ray.direction, maxDistance,
                  [bodies = mRayBodies.data(), test](int32_t id, float reach) { return test(*bodies[id], reach); });
}

inline bool CollisionWorld::Raycast(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance,
                                    glm::vec3& normal) {
#if defined(__SSE2__)
    if (b.shape.kind == WorldShape::Kind::Mesh) [[likely]] {
        if (glm::dot(ray.direction, ray.direction) < 0.5f) return false;
        return MeshBodyRaycast(b, ray, maxDistance, distance, normal);
    }
#endif
    return RaycastShape(b, ray, maxDistance, distance, normal);
}

inline bool CollisionWorld::RaycastLong(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance,
                                        glm::vec3& normal) {
#if defined(__SSE2__)
    if (b.shape.kind == WorldShape::Kind::Mesh) [[likely]]
        return MeshBodyRaycast(b, ray, maxDistance, distance, normal);
#endif
    return RaycastShape(b, ray, maxDistance, distance, normal);
}

#if defined(__SSE2__)
inline bool CollisionWorld::RaycastLong(const ColliderBody& b, const Ray& ray, BodyRay& r, float maxDistance) {
    if (b.shape.kind == WorldShape::Kind::Mesh) [[likely]]
        return MeshBodyRaycast(b, r, maxDistance);
    if (b.shape.kind == WorldShape::Kind::Box) return BoxBodyRaycast(b, r, maxDistance);
    return RaycastShape(b, ray, maxDistance, r.distance, r.normal);
}
#endif

template <class Keep>
void CollisionWorld::OverlapSphere(const glm::vec3& center, float radius, Keep keep, std::vector<ColliderBody*>& out) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(center.x, center.y, center.z));
    probe.setWorldTransform(t);
    Touching(
        probe, [](const ColliderBody& b, void* k) { return (*static_cast<Keep*>(k))(b); }, &keep, out);
}

}  // namespace engine
