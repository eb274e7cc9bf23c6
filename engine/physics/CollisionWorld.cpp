#include "engine/physics/CollisionWorld.h"

#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace engine {

namespace {

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

// Columns of `m` as the basis of a Bullet transform (which takes rows).
btMatrix3x3 Basis(const glm::mat3& m) {
    return btMatrix3x3(m[0].x, m[1].x, m[2].x, m[0].y, m[1].y, m[2].y, m[0].z, m[1].z, m[2].z);
}

// A frame whose y axis runs along d: Bullet's capsules stand on y.
glm::mat3 FrameAlong(const glm::vec3& d) {
    float len = glm::length(d);
    if (len < 1e-6f) return glm::mat3(1.0f);
    glm::vec3 y = d / len;
    glm::vec3 ref = std::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    glm::vec3 x = glm::normalize(glm::cross(y, ref));
    return glm::mat3(x, y, glm::cross(x, y));
}

Bounds AabbOf(const btCollisionObject& o) {
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    return Bounds::FromMinMax(Glm(mn), Glm(mx));
}


// A broadphase box as the ray tree holds it: a little larger, so that a
// ray running exactly along one of its faces (a tap straight down past a
// crate's side) is inside it where the box's own test has it inside, and a
// body whose face the hit lies on is entered no later than the hit despite
// rounding. A larger box costs nothing but a visit now and then.
void RayBoxOf(const btDbvtVolume& v, glm::vec3& lo, glm::vec3& hi) {
#if defined(__SSE2__)
    // Each corner is four floats, the fourth unused.
    const __m128 mn = _mm_loadu_ps(v.Mins().m_floats), mx = _mm_loadu_ps(v.Maxs().m_floats);
    const __m128 magnitude = _mm_max_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), mn), _mm_andnot_ps(_mm_set1_ps(-0.0f), mx));
    const __m128 pad = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(mx, mn), _mm_set1_ps(1e-5f)),
                                             _mm_mul_ps(magnitude, _mm_set1_ps(1e-6f))),
                                  _mm_set1_ps(1e-6f));
    alignas(16) float out[2][4];
    _mm_store_ps(out[0], _mm_sub_ps(mn, pad));
    _mm_store_ps(out[1], _mm_add_ps(mx, pad));
    lo = glm::vec3(out[0][0], out[0][1], out[0][2]);
    hi = glm::vec3(out[1][0], out[1][1], out[1][2]);
#else
    lo = Glm(v.Mins());
    hi = Glm(v.Maxs());
    const glm::vec3 pad = (hi - lo) * 1e-5f + glm::max(glm::abs(lo), glm::abs(hi)) * 1e-6f + 1e-6f;
    lo -= pad;
    hi += pad;
#endif
}

constexpr int kStill = btBroadphaseProxy::StaticFilter;
constexpr int kMoving = btBroadphaseProxy::DefaultFilter;

// The deepest point of contact between two objects (or the nearest one
// within the query's reach), from `a`'s side.
struct NearestContact : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* a = nullptr;
    bool found = false;
    float distance = 0;
    glm::vec3 onA{0.0f}, onB{0.0f}, normal{0.0f};  // normal from b towards a

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (found && d >= distance) return 0;
        found = true;
        distance = d;
        // The manifold's normal points from its second object towards its first.
        bool aFirst = w0->getCollisionObject() == a;
        normal = Glm(aFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        onA = Glm(aFirst ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
        onB = Glm(aFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        return 0;
    }
};

}  // namespace

// ---- bodies ----

ColliderBody::ColliderBody(Collider* o) : owner(o) { object.setUserPointer(this); }

void ColliderBody::UseShape(std::unique_ptr<btCollisionShape> s) {
    collision = std::move(s);
    object.setCollisionShape(collision.get());
    mReshaped = true;
}

void ColliderBody::SetPrimitive(const WorldShape& s) {
    glm::vec4 key(0.0f);
    glm::mat3 frame = s.axes;
    switch (s.kind) {
        case WorldShape::Kind::Box:
            key = glm::vec4(s.half, 0.0f);
            break;
        case WorldShape::Kind::Sphere:
            key.x = s.radius;
            frame = glm::mat3(1.0f);
            break;
        case WorldShape::Kind::Capsule:
            key = glm::vec4(s.radius, glm::length(s.b - s.a), 0.0f, 0.0f);
            frame = FrameAlong(s.b - s.a);
            break;
        default:
            return;
    }
    if (!collision || mKeyKind != s.kind || mKey != key) {
        std::unique_ptr<btCollisionShape> made;
        if (s.kind == WorldShape::Kind::Box) {
            made = std::make_unique<btBoxShape>(Bt(s.half));
            // No rounded margin: the box is hit on its corners and edges.
            made->setMargin(0);
        } else if (s.kind == WorldShape::Kind::Sphere) {
            made = std::make_unique<btSphereShape>(s.radius);
        } else {
            made = std::make_unique<btCapsuleShape>(s.radius, key.y);
        }
        UseShape(std::move(made));
        mesh.reset();
        mKeyKind = s.kind;
        mKey = key;
    }
    btTransform t(Basis(frame), Bt(s.center));
    object.setWorldTransform(t);
    scale = glm::vec3(1.0f);
    shape = s;
    if (s.kind == WorldShape::Kind::Box) {
        const glm::mat3& a = s.axes;
        SetRayLanes({s.half, glm::vec3(0.0f), s.center, glm::vec3(a[0][0], a[1][0], a[2][0]),
                     glm::vec3(a[0][1], a[1][1], a[2][1]), glm::vec3(a[0][2], a[1][2], a[2][2])});
    }
}

void ColliderBody::SetRayLanes(const std::array<glm::vec3, 6>& lanes) {
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 3; ++k) rayLanes[i][k] = lanes[static_cast<size_t>(i)][k];
        rayLanes[i][3] = 0.0f;
    }
}

void ColliderBody::SetMesh(const std::shared_ptr<MeshBake>& bake, bool convex, const glm::vec3& position,
                           const glm::quat& rot, const glm::vec3& s) {
    if (!collision || mKeyKind != WorldShape::Kind::Mesh || mesh != bake || mConvex != convex || scale != s) {
        if (convex) {
            auto hull = std::make_unique<btConvexHullShape>(&bake->corners[0][0], static_cast<int>(bake->corners.size()),
                                                            static_cast<int>(sizeof(btVector3)));
            // No rounded margin: contacts meet the hull itself.
            hull->setMargin(0);
            hull->setLocalScaling(Bt(s));
            UseShape(std::move(hull));
        } else {
            UseShape(std::make_unique<btScaledBvhTriangleMeshShape>(bake->surface.get(), Bt(s)));
        }
        mesh = bake;
        mConvex = convex;
        mKeyKind = WorldShape::Kind::Mesh;
        mKey = glm::vec4(0.0f);
    }
    scale = s;
    glm::mat3 turn = glm::mat3_cast(rot);
    glm::mat3 shrink(1.0f);
    for (int i = 0; i < 3; ++i) shrink[i][i] = 1.0f / s[i];
    toMesh = shrink * glm::transpose(turn);
    normalsOut = turn * shrink;
    glm::quat q = rot;
    object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(position)));
    shape = WorldShape();
    shape.kind = WorldShape::Kind::Mesh;
    shape.center = position;
    shape.axes = glm::mat3_cast(rot);
    shape.aabb = AabbOf(object);
    SetRayLanes({shape.aabb.center - shape.aabb.extents, shape.aabb.center + shape.aabb.extents, shape.center,
                 toMesh[0], toMesh[1], toMesh[2]});
}

void ColliderBody::Clear(const glm::vec3& position) {
    shape = WorldShape();
    shape.aabb = Bounds(position, glm::vec3(0.0f));
}

// ---- the world ----

namespace {
// Bullet threads its pools through every element at start (4,096 manifolds
// and algorithms by default: 3.6 MB touched before the first contact). The
// contact tests take one algorithm at a time and give it back; past the pool
// Bullet takes memory from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

CollisionWorld::CollisionWorld()
    : mConfig(SmallPools()), mDispatcher(&mConfig), mWorld(&mDispatcher, &mBroadphase, &mConfig) {
    // Bullet never pairs bodies here (Pairs does): a body it is told about
    // costs a tree update and nothing more.
    mBroadphase.m_deferedcollide = true;
}

CollisionWorld::~CollisionWorld() = default;

void CollisionWorld::Unsettle(ColliderBody& b) {
    if (b.mUnsettledAt >= 0) return;
    b.mUnsettledAt = static_cast<int32_t>(mUnsettled.size());
    mUnsettled.push_back(&b);
}

void CollisionWorld::Settle() {
    for (ColliderBody* b : mUnsettled) {
        b->mUnsettledAt = -1;
        if (b->mInBullet && (!b->inWorld || b->mRemake)) {
            // A new shape may be of another type than the one the broadphase was told.
            mWorld.removeCollisionObject(&b->object);
            b->mInBullet = false;
            TreeChanged();
        }
        b->mRemake = false;
        if (!b->inWorld) continue;
        if (b->mInBullet) {
            mWorld.updateSingleAabb(&b->object);
            BoxChanged(*b);
            continue;
        }
        mWorld.addCollisionObject(&b->object);
        b->mInBullet = true;
        TreeChanged();
    }
    mUnsettled.clear();
    Tidy();
}

void CollisionWorld::Park(const std::vector<ColliderBody*>& bodies) {
    for (ColliderBody* b : bodies) {
        if (b->inWorld) {
            (b->mSweepMoving ? mMoving : mStill)[static_cast<size_t>(b->mSweepAt)].body = nullptr;
            b->mSweepAt = -1;
            b->inWorld = false;
            // Bullet lets it go at the next query: most come back first.
            Unsettle(*b);
        }
        b->parked = true;
    }
}

void CollisionWorld::Unpark(ColliderBody& b) { b.parked = false; }

void CollisionWorld::Place(ColliderBody& b) {
    if (b.parked) return;
    Unsettle(b);
    if (b.inWorld && !b.mReshaped) return;
    b.mRemake = b.mRemake || b.mReshaped;
    b.mReshaped = false;
    if (!b.inWorld) {
        b.inWorld = true;
        std::vector<SweepBox>& list = b.moving ? mMoving : mStill;
        b.mSweepMoving = b.moving;
        b.mSweepAt = static_cast<int32_t>(list.size());
        list.push_back({0, 0, 0, 0, 0, 0, false, &b});
    }
    // A body put in again (a new shape, a switch off and on) does not count
    // towards the rebuild; it rebuilt the whole tree every second or so on
    // the station.
    if (!b.mCounted) {
        b.mCounted = true;
        ++mAddedSinceTidy;
    }
}

void CollisionWorld::Tidy() {
    if (mAddedSinceTidy < 32 || mAddedSinceTidy * 2 < static_cast<size_t>(mWorld.getNumCollisionObjects())) return;
    mAddedSinceTidy = 0;
    for (btDbvt& set : mBroadphase.m_sets) set.optimizeTopDown();
    TreeChanged();
}

void CollisionWorld::BoxChanged(ColliderBody& b) {
    BoxesChanged();
    if (b.mMovedFor == mRefreshes) return;
    b.mMovedFor = mRefreshes;
    mMovedBodies.push_back(&b);
}

void CollisionWorld::RefreshRayTree() {
    if (mRayTreeVersion == mTreeVersion) {
        if (mRayBoxesVersion == mBoxesVersion) return;
        mRayBoxesVersion = mBoxesVersion;
        // The same bodies in the world: each leaf takes its body's box in
        // the broadphase as it stands now. When only a few bodies moved
        // (the same bodies, all still in the world), their leaves alone.
        auto box = [](const ColliderBody& b, glm::vec3& lo, glm::vec3& hi) {
            RayBoxOf(static_cast<const btDbvtProxy*>(b.object.getBroadphaseHandle())->leaf->volume, lo, hi);
        };
        if (mOtherBoxesChanged || mMovedBodies.size() * 8 > mRayBodies.size()) {
            mMovedSinceBuild += mRayTree.Refit([&](int32_t id, glm::vec3& lo, glm::vec3& hi) {
                box(*mRayBodies[static_cast<size_t>(id)], lo, hi);
            });
        } else {
            for (ColliderBody* b : mMovedBodies) {
                const auto id = static_cast<size_t>(b->mRayId);
                if (id >= mRayBodies.size() || mRayBodies[id] != b) continue;
                glm::vec3 lo, hi;
                box(*b, lo, hi);
                mMovedSinceBuild += mRayTree.RefitLeaf(b->mRayId, lo, hi) ? 1 : 0;
            }
        }
        ForgetMoved();
        if (mMovedSinceBuild < std::max<size_t>(16, mRayBodies.size() / 4)) return;
    }
    BuildRayTree();
}

void CollisionWorld::ForgetMoved() {
    // The moved bodies are not looked at: some may be gone.
    mMovedBodies.clear();
    mOtherBoxesChanged = false;
    ++mRefreshes;
}

void CollisionWorld::BuildRayTree() {
    mRayTreeVersion = mTreeVersion;
    mRayBoxesVersion = mBoxesVersion;
    mMovedSinceBuild = 0;
    ForgetMoved();
    mRayBodies.clear();
    struct Tree {
        std::vector<ColliderBody*>* bodies;
        static bool Leaf(const btDbvtNode* n) { return n->isleaf(); }
        int Id(const btDbvtNode* n) const {
            auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
            ColliderBody* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            b->mRayId = static_cast<int32_t>(bodies->size());
            bodies->push_back(b);
            return static_cast<int>(bodies->size() - 1);
        }
        static const btDbvtNode* Child(const btDbvtNode* n, int which) { return n->childs[which]; }
        static void Box(const btDbvtNode* n, glm::vec3& lo, glm::vec3& hi) {
            lo = Glm(n->volume.Mins());
            hi = Glm(n->volume.Maxs());
        }
    };
    const btDbvtNode* roots[2];
    int count = 0;
    for (const btDbvt& set : mBroadphase.m_sets) {
        if (set.m_root) roots[count++] = set.m_root;
    }
    // Shaped by the broadphase's own boxes, then each takes its ray box.
    mRayTree.Build(Tree{&mRayBodies}, roots, count);
    mRayTree.Refit([&](int32_t id, glm::vec3& lo, glm::vec3& hi) {
        RayBoxOf(static_cast<const btDbvtProxy*>(mRayBodies[static_cast<size_t>(id)]->object.getBroadphaseHandle())->leaf->volume,
                 lo, hi);
    });
}

void CollisionWorld::Remove(ColliderBody& b) {
    if (b.inWorld) {
        (b.mSweepMoving ? mMoving : mStill)[static_cast<size_t>(b.mSweepAt)].body = nullptr;
        b.mSweepAt = -1;
        b.inWorld = false;
    }
    if (b.mUnsettledAt >= 0) {
        // The list's order only orders Bullet's tree updates.
        ColliderBody* last = mUnsettled.back();
        mUnsettled[static_cast<size_t>(b.mUnsettledAt)] = last;
        last->mUnsettledAt = b.mUnsettledAt;
        mUnsettled.pop_back();
        b.mUnsettledAt = -1;
    }
    b.mRemake = false;
    if (!b.mInBullet) return;
    mWorld.removeCollisionObject(&b.object);
    b.mInBullet = false;
    TreeChanged();
}

bool CollisionWorld::RaycastShape(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance,
                                  glm::vec3& normal) {
#if defined(__SSE2__)
    if (b.shape.kind == WorldShape::Kind::Box) {
        if (glm::dot(ray.direction, ray.direction) < 0.5f) return false;
        return Geometry::RaycastBox(b.shape, &b.rayLanes[3], b.rayLanes[2], b.rayLanes[0], Geometry::Lanes(ray.origin),
                                    Geometry::Lanes(ray.direction), maxDistance, distance, normal);
    }
    if (b.shape.kind == WorldShape::Kind::Mesh) {
        if (glm::dot(ray.direction, ray.direction) < 0.5f) return false;
        return MeshBodyRaycast(b, ray, maxDistance, distance, normal);
    }
#endif
    if (b.shape.kind != WorldShape::Kind::Mesh) return Geometry::Raycast(b.shape, ray, maxDistance, distance, normal);
#if !defined(__SSE2__)
    if (glm::dot(ray.direction, ray.direction) < 0.5f) return false;
    // As the mesh body test of the lanes' builds (MeshRayWalk.inc).
    glm::vec3 n;
    if (!MeshShapes::Raycast(*b.mesh, b.toMesh * (ray.origin - b.shape.center), b.toMesh * ray.direction, maxDistance,
                             distance, n))
        return false;
    float entry = 0, exit = 0;
    if (!Geometry::RayThroughBounds(b.shape.aabb, ray, HUGE_VALF, entry, exit)) return false;
    if (distance > std::min(maxDistance, exit + 1e-3f + 1e-4f * exit)) return false;
    if (distance > maxDistance) return false;
    n = b.normalsOut * n;
    float len = glm::length(n);
    normal = len > 1e-20f ? n / len : -ray.direction;
    return true;
#else
    return false;
#endif
}

void CollisionWorld::Touching(btCollisionObject& probe, bool (*needs)(const ColliderBody&, void*), void* ctx,
                              std::vector<ColliderBody*>& out) {
    struct Collect : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        bool (*needs)(const ColliderBody&, void*) = nullptr;
        void* ctx = nullptr;
        std::vector<ColliderBody*>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return needs(*BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), ctx);
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                               : w0->getCollisionObject();
            ColliderBody* b = BodyOf(other);
            if (std::find(out->begin(), out->end(), b) == out->end()) out->push_back(b);
            return 0;
        }
    } collect;
    collect.probe = &probe;
    collect.needs = needs;
    collect.ctx = ctx;
    collect.out = &out;
    if (!mUnsettled.empty()) Settle();
    mWorld.contactTest(&probe, collect);
}

namespace {
// Two spheres as Bullet's sphere pair algorithm measures them: the centres'
// offset from b to a and its length, and the radii together.
bool Spheres(const ColliderBody& a, const ColliderBody& b, btVector3& diff, btScalar& len, btScalar& reach) {
    const btCollisionShape* sa = a.object.getCollisionShape();
    const btCollisionShape* sb = b.object.getCollisionShape();
    if (!sa || !sb || sa->getShapeType() != SPHERE_SHAPE_PROXYTYPE || sb->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return false;
    diff = a.object.getWorldTransform().getOrigin() - b.object.getWorldTransform().getOrigin();
    len = diff.length();
    reach = static_cast<const btSphereShape*>(sa)->getRadius() + static_cast<const btSphereShape*>(sb)->getRadius();
    return true;
}
}  // namespace

bool CollisionWorld::Contact(ColliderBody& a, ColliderBody& b, glm::vec3& point, glm::vec3& normal) {
    btVector3 diff;
    btScalar len, reach;
    if (Spheres(a, b, diff, len, reach)) {
        // What contactPairTest reports for two spheres, without making
        // Bullet's algorithm and manifold for the pair: apart beyond the
        // radii together (and the query's reach, 0 here); else the point on
        // b's surface towards a, the one on a's a depth further along the
        // normal from b towards a.
        if (len > reach + btScalar(0)) return false;
        const btScalar depth = len - reach;
        btVector3 n(1, 0, 0);
        if (len > SIMD_EPSILON) n = diff / len;
        const btSphereShape* sb = static_cast<const btSphereShape*>(b.object.getCollisionShape());
        const btVector3 onB = b.object.getWorldTransform().getOrigin() + sb->getRadius() * n;
        const btVector3 onA = onB + n * depth;
        point = (Glm(onA) + Glm(onB)) * 0.5f;
        normal = Glm(n);
        return true;
    }
    return BulletContact(a, b, point, normal);
}

bool CollisionWorld::BulletContact(ColliderBody& a, ColliderBody& b, glm::vec3& point, glm::vec3& normal) {
    NearestContact c;
    c.a = &a.object;
    mWorld.contactPairTest(&a.object, &b.object, c);
    if (!c.found) return false;
    point = (c.onA + c.onB) * 0.5f;
    normal = c.normal;
    return true;
}

bool CollisionWorld::Touch(ColliderBody& a, ColliderBody& b) {
    btVector3 diff;
    btScalar len, reach;
    if (Spheres(a, b, diff, len, reach)) return !(len > reach + btScalar(0));
    glm::vec3 point, normal;
    return Contact(a, b, point, normal);
}

glm::vec3 CollisionWorld::ClosestPoint(ColliderBody& b, const glm::vec3& p) {
    if (!b.collision || b.shape.kind == WorldShape::Kind::None) return p;
    btSphereShape point(0);
    btCollisionObject probe;
    probe.setCollisionShape(&point);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p)));
    NearestContact c;
    c.a = &probe;
    // Far enough to reach every part of the shape.
    c.m_closestDistanceThreshold = std::sqrt(b.shape.aabb.SqrDistance(p)) + glm::length(b.shape.aabb.size()) + 1e-3f;
    mWorld.contactPairTest(&probe, &b.object, c);
    if (!c.found) return b.shape.aabb.ClosestPoint(p);
    // A triangle mesh is a surface: no point is inside it.
    if (c.distance <= 0 && b.collision->isConvex()) return p;
    return c.onB;
}

namespace {

// The float's order as an unsigned number's (-0 before +0).
uint32_t OrderBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : u | 0x80000000u;
}

}  // namespace

void CollisionWorld::SortSweep(std::vector<SweepBox>& boxes, size_t sorted) {
    // The boxes of the last step by insertion from their last order, unless
    // too much moved (a level coming in): then all of them by key. The new
    // ones (a volley fired) sorted apart and merged in.
    const size_t n = boxes.size();
    const auto lower = [](const SweepBox& l, const SweepBox& r) { return l.lowX < r.lowX; };
    size_t shifts = 0;
    size_t i = 1;
    for (; i < sorted && shifts <= 4 * sorted; ++i) {
        if (!(boxes[i].lowX < boxes[i - 1].lowX)) continue;
        const SweepBox s = boxes[i];
        size_t j = i;
        do {
            boxes[j] = boxes[j - 1];
            --j;
        } while (j > 0 && s.lowX < boxes[j - 1].lowX);
        boxes[j] = s;
        shifts += i - j;
    }
    if (i < sorted) {
        mSweepKeys.resize(n);
        for (size_t k = 0; k < n; ++k) mSweepKeys[k] = (static_cast<uint64_t>(OrderBits(boxes[k].lowX)) << 32) | k;
        std::sort(mSweepKeys.begin(), mSweepKeys.end());
        mSweepScratch.resize(n);
        for (size_t k = 0; k < n; ++k) mSweepScratch[k] = boxes[static_cast<uint32_t>(mSweepKeys[k])];
        boxes.swap(mSweepScratch);
    } else if (sorted < n) {
        std::sort(boxes.begin() + static_cast<ptrdiff_t>(sorted), boxes.end(), lower);
        mSweepScratch.resize(n);
        std::merge(boxes.begin(), boxes.begin() + static_cast<ptrdiff_t>(sorted),
                   boxes.begin() + static_cast<ptrdiff_t>(sorted), boxes.end(), mSweepScratch.begin(), lower);
        boxes.swap(mSweepScratch);
    }
    for (size_t k = 0; k < n; ++k) boxes[k].body->mSweepAt = static_cast<int32_t>(k);
}

void CollisionWorld::Pairs(std::vector<std::pair<ColliderBody*, ColliderBody*>>& out) {
    // Each box as it stands; bodies that left dropped, bodies that started
    // or stopped moving into the other list.
    auto take = [](SweepBox& s, ColliderBody* b) {
        const glm::vec3 lo = b->shape.aabb.min(), hi = b->shape.aabb.max();
        s = {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z, true, b};
        // A NaN meets nothing (every comparison fails), and would break the sort.
        if (glm::any(glm::isnan(lo)) || glm::any(glm::isnan(hi))) {
            s.meets = false;
            s.lowX = HUGE_VALF;
        }
    };
    mSwitched.clear();
    for (std::vector<SweepBox>* list : {&mStill, &mMoving}) {
        const bool moving = list == &mMoving;
        size_t& sorted = moving ? mMovingSorted : mStillSorted;
        size_t n = 0, kept = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            ColliderBody* b = (*list)[i].body;
            if (!b) continue;
            if (b->moving != moving) {
                mSwitched.push_back(b);
                continue;
            }
            take((*list)[n++], b);
            if (i < sorted) kept = n;
        }
        list->resize(n);
        sorted = kept;
    }
    for (ColliderBody* b : mSwitched) {
        std::vector<SweepBox>& list = b->moving ? mMoving : mStill;
        b->mSweepMoving = b->moving;
        list.emplace_back();
        take(list.back(), b);
    }
    SortSweep(mStill, mStillSorted);
    SortSweep(mMoving, mMovingSorted);
    mStillSorted = mStill.size();
    mMovingSorted = mMoving.size();

    // As Bounds::Intersects has it (z first: most boxes that share x lie
    // apart on the level's other axis), and layers that meet.
    auto meet = [&out](const SweepBox& a, const SweepBox& b) {
        if (a.lowZ <= b.highZ && a.highZ >= b.lowZ && a.lowY <= b.highY && a.highY >= b.lowY && a.lowX <= b.highX &&
            a.highX >= b.lowX && b.meets && Physics::LayersMeet(a.body->layer, b.body->layer))
            out.emplace_back(a.body, b.body);
    };
    // Moving with moving: every box whose x range starts within this one's.
    const std::vector<SweepBox>& m = mMoving;
    const std::vector<SweepBox>& s = mStill;
    for (size_t i = 0; i < m.size(); ++i) {
        if (!m[i].meets) continue;
        for (size_t j = i + 1; j < m.size() && m[j].lowX <= m[i].highX; ++j) meet(m[i], m[j]);
    }
    // Moving with still, the two lists walked together: the box that starts
    // first (a moving one of two that start together) meets the other
    // list's boxes that start within it.
    size_t i = 0, j = 0;
    while (i < m.size() && j < s.size()) {
        if (m[i].lowX <= s[j].lowX) {
            if (m[i].meets)
                for (size_t k = j; k < s.size() && s[k].lowX <= m[i].highX; ++k) meet(m[i], s[k]);
            ++i;
        } else {
            if (s[j].meets)
                for (size_t k = i; k < m.size() && m[k].lowX <= s[j].highX; ++k) meet(s[j], m[k]);
            ++j;
        }
    }
}

}  // namespace engine
