#pragma once
// Colliders: the shapes that ray casts and overlap queries hit and that
// trigger and collision contacts are found between.
//
// A collider counts while it is enabled, its object is active in the
// hierarchy and it is not being destroyed. Boxes turn with the object and
// take its lossy scale; spheres take the largest scale axis, capsules the
// scale of their axis for the height and the larger other one for the radius.
// Mesh colliders turn with the object and take its lossy scale, mirrored
// where it is negative; a scale of 0 on any axis leaves them without a shape.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Ray.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Rigidbody;
class PhysicsScene;
struct RaycastHit;
struct ColliderBody;
struct MeshBake;
struct ContactHandlers;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool e);
    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool t) { mIsTrigger = t; }
    // The rigidbody on this object or the nearest parent, or none.
    Rigidbody* attachedRigidbody() const;
    // Takes part in queries and contacts.
    bool IsLive() const;

    // World-space axis-aligned box around the shape.
    Bounds bounds() const;
    // The point of the collider nearest to p (p itself inside; a triangle
    // mesh has no inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const;
    // The point of the bounds nearest to p.
    glm::vec3 ClosestPointOnBounds(const glm::vec3& p) const { return bounds().ClosestPoint(p); }
    // A ray against this collider alone (enabled or not).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // Stored fields: "enabled", "isTrigger".
    void VisitFields(Visitor& v) override;

protected:
    // Gives the body its shape and pose from the transform and the settings;
    // false when there is none (a mesh collider without a mesh).
    virtual bool BuildBody(ColliderBody& body) const = 0;
    // Without a shape, tries again on every query (a mesh collider whose
    // object has no mesh yet).
    virtual bool WaitsForShape() const { return false; }
    void ShapeChanged();

    void OnAttached() override;
    void OnBeforeDestroy() override;

private:
    friend class PhysicsScene;
    // Brings the body up to date with the transform and settings; false when
    // there is no shape.
    bool Sync() const;
    const WorldShape& Shape() const;
    void DropBody() const;

    bool mEnabled = true;
    bool mIsTrigger = false;
    bool mWaiting = false;
    int32_t mRegistryIndex = -1;
    int32_t mContactCount = 0;
    uint64_t mShapeVersion = 1;
    mutable uint64_t mCachedShapeVersion = 0;
    mutable uint64_t mCachedTransformVersion = 0;
    mutable const void* mCachedTransform = nullptr;
    mutable std::unique_ptr<ColliderBody> mBody;
    // Set by each contact step for the colliders that take part.
    bool mStepLive = false;
    Rigidbody* mStepRigidbody = nullptr;
    // The rigidbody found last, while no rigidbody and no parent changed.
    mutable Rigidbody* mRigidbody = nullptr;
    mutable uint64_t mRigidbodyHierarchy = 0, mRigidbodyChanges = 0;
    // The trigger and collision handlers of this object and of its
    // rigidbody's object, found again when their components change.
    std::shared_ptr<const ContactHandlers> mHandlers[2];
};

class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return mCenter; }
    void SetCenter(const glm::vec3& c) {
        mCenter = c;
        ShapeChanged();
    }
    const glm::vec3& size() const { return mSize; }
    void SetSize(const glm::vec3& s) {
        mSize = s;
        ShapeChanged();
    }
    void VisitFields(Visitor& v) override;

protected:
    bool BuildBody(ColliderBody& body) const override;

private:
    glm::vec3 mCenter{0.0f};
    glm::vec3 mSize{1.0f};
};

class SphereCollider : public Collider {
public:
    const glm::vec3& center() const { return mCenter; }
    void SetCenter(const glm::vec3& c) {
        mCenter = c;
        ShapeChanged();
    }
    float radius() const { return mRadius; }
    void SetRadius(float r) {
        mRadius = r;
        ShapeChanged();
    }
    void VisitFields(Visitor& v) override;

protected:
    bool BuildBody(ColliderBody& body) const override;

private:
    glm::vec3 mCenter{0.0f};
    float mRadius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    const glm::vec3& center() const { return mCenter; }
    void SetCenter(const glm::vec3& c) {
        mCenter = c;
        ShapeChanged();
    }
    float radius() const { return mRadius; }
    void SetRadius(float r) {
        mRadius = r;
        ShapeChanged();
    }
    float height() const { return mHeight; }
    void SetHeight(float h) {
        mHeight = h;
        ShapeChanged();
    }
    // The axis of the height: 0 x, 1 y, 2 z.
    int32_t direction() const { return mDirection; }
    void SetDirection(int32_t d) {
        mDirection = d;
        ShapeChanged();
    }
    void VisitFields(Visitor& v) override;

protected:
    bool BuildBody(ColliderBody& body) const override;

private:
    glm::vec3 mCenter{0.0f};
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int32_t mDirection = 1;
};

// The real shape of a mesh: its triangles, or with `convex` the convex hull
// of its corners. Without a mesh of its own it takes the mesh of the
// object's mesh filter when it first needs one (and looks again on every
// query while the filter has none). The mesh is read when it is taken: a
// change to its vertices or triangles, or another mesh on the filter,
// reaches the collider when its mesh or `convex` is set again or a new
// collider is added.
//
// Triangles are surfaces: a ray hits them from the front only (the side
// their winding faces, as Mesh::RecalculateNormals has it), so a ray from
// inside a closed mesh does not hit it, and two triangle meshes never touch
// each other. A convex hull is solid, as the other shapes are.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    bool convex() const { return mConvex; }
    void SetConvex(bool c);
    // The mesh in use: its own, else the one taken from the mesh filter (the
    // filter's present one until it is taken).
    std::shared_ptr<Mesh> UsedMesh() const;
    // Stored fields: "mesh" (a mesh asset path) and "convex".
    void VisitFields(Visitor& v) override;

protected:
    bool BuildBody(ColliderBody& body) const override;
    bool WaitsForShape() const override { return !mMesh && !mTaken; }

private:
    void Retake();
    std::shared_ptr<Mesh> mMesh;
    bool mConvex = false;
    // Taken from the mesh filter, and the bake of the mesh in use.
    mutable std::shared_ptr<Mesh> mTaken;
    mutable std::shared_ptr<MeshBake> mBake;
    mutable bool mBakeTried = false;
};

}  // namespace engine
