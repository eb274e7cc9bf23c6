#pragma once
// The colliders in Bullet's collision library: one collision object per
// collider with a shape, in one collision world whose broadphase finds what
// a ray or a shape may meet. Contacts, overlaps, closest points and rays on
// meshes are Bullet's; rays on spheres, capsules and boxes are our exact
// ones (Bullet's convex ray casts stop short and miss edges by up to a few
// hundredths). Physics-internal: game code uses Physics.

#include <memory>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/MeshShapes.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;

// A collider's collision object and the shapes it points to.
struct ColliderBody {
    btCollisionObject object;
    WorldShape shape;
    // What contacts and overlaps test, and rays unless `rayShape` is set.
    std::unique_ptr<btCollisionShape> collision;
    // A convex hull's surface, which rays test.
    std::unique_ptr<btCollisionShape> rayShape;
    std::shared_ptr<MeshBake> mesh;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};  // a mesh's scale, which its shapes carry
    bool inWorld = false;
    // Has a rigidbody: pairs with every body, not only with moving ones.
    bool moving = false;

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
    bool mReshaped = false;
    WorldShape::Kind mKeyKind = WorldShape::Kind::None;
    glm::vec4 mKey{0.0f};
    bool mConvex = false;
};

class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();

    // Puts the body in the world, or refits it after a change of its shape or pose.
    void Place(ColliderBody& b);
    void Remove(ColliderBody& b);
    void SetMoving(ColliderBody& b, bool moving);

    // The bodies whose boxes the ray crosses within maxDistance, in no order.
    void RayCandidates(const Ray& ray, float maxDistance, std::vector<ColliderBody*>& out);
    // The first hit of the ray on one body within maxDistance.
    static bool Raycast(const ColliderBody& b, const Ray& ray, float maxDistance, float& distance, glm::vec3& normal);
    // The bodies the sphere touches or overlaps that `keep` accepts, in no order.
    template <class Keep>
    void OverlapSphere(const glm::vec3& center, float radius, Keep keep, std::vector<ColliderBody*>& out);
    // Do the bodies touch or overlap? A point of contact and the normal from b towards a.
    bool Contact(ColliderBody& a, ColliderBody& b, glm::vec3& point, glm::vec3& normal);
    // The point of the body nearest to p; p itself inside a solid shape.
    glm::vec3 ClosestPoint(ColliderBody& b, const glm::vec3& p);
    // The pairs of bodies whose boxes overlap, one of them moving at least.
    void Pairs(std::vector<std::pair<ColliderBody*, ColliderBody*>>& out);

private:
    // The bodies of the world that the probe touches, with `needs` choosing which to test.
    void Touching(btCollisionObject& probe, bool (*needs)(const ColliderBody&, void*), void* ctx,
                  std::vector<ColliderBody*>& out);

    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher;
    btDbvtBroadphase mBroadphase;
    btCollisionWorld mWorld;
};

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
