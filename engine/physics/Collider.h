#pragma once
// Colliders: the shapes that ray casts and overlap queries hit and that
// trigger and collision contacts are found between.
//
// A collider counts while it is enabled, its object is active in the
// hierarchy and it is not being destroyed. Boxes turn with the object and
// take its lossy scale; spheres take the largest scale axis, capsules the
// scale of their axis for the height and the larger other one for the radius.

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

class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool e) { mEnabled = e; }
    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool t) { mIsTrigger = t; }
    // The rigidbody on this object or the nearest parent, or none.
    Rigidbody* attachedRigidbody() const;
    // Takes part in queries and contacts.
    bool IsLive() const;

    // World-space axis-aligned box around the shape.
    Bounds bounds() const { return Shape().aabb; }
    // The point of the collider nearest to p (p itself inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return Geometry::ClosestPoint(Shape(), p); }
    // The point of the bounds nearest to p.
    glm::vec3 ClosestPointOnBounds(const glm::vec3& p) const { return bounds().ClosestPoint(p); }
    // A ray against this collider alone (enabled or not).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The world shape, rebuilt when the transform or a setting changed.
    const WorldShape& Shape() const;

    // Stored fields: "enabled", "isTrigger".
    void VisitFields(Visitor& v) override;

protected:
    // Fills the world shape; false when there is none (a mesh collider without a mesh).
    virtual bool BuildShape(WorldShape& out) const = 0;
    // Shapes that read other components (a mesh) rebuild on every use.
    virtual bool AlwaysRebuild() const { return false; }
    void ShapeChanged() { ++mShapeVersion; }

    void OnAttached() override;
    void OnBeforeDestroy() override;

private:
    friend class PhysicsScene;
    bool mEnabled = true;
    bool mIsTrigger = false;
    int32_t mRegistryIndex = -1;
    int32_t mContactCount = 0;
    uint64_t mShapeVersion = 1;
    mutable uint64_t mCachedShapeVersion = 0;
    mutable uint64_t mCachedTransformVersion = 0;
    mutable const void* mCachedTransform = nullptr;
    mutable WorldShape mShape;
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
    bool BuildShape(WorldShape& out) const override;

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
    bool BuildShape(WorldShape& out) const override;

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
    bool BuildShape(WorldShape& out) const override;

private:
    glm::vec3 mCenter{0.0f};
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    int32_t mDirection = 1;
};

// The box of the mesh's bounds, turned and scaled with the object. Without a
// mesh of its own it uses the mesh of the object's mesh filter. `convex` is
// kept and not used: the box is already convex.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) { mMesh = std::move(m); }
    bool convex() const { return mConvex; }
    void SetConvex(bool c) { mConvex = c; }
    // The mesh in use: its own, else the mesh filter's.
    std::shared_ptr<Mesh> UsedMesh() const;
    // Stored fields: "mesh" (a mesh asset path) and "convex".
    void VisitFields(Visitor& v) override;

protected:
    bool BuildShape(WorldShape& out) const override;
    bool AlwaysRebuild() const override { return true; }

private:
    std::shared_ptr<Mesh> mMesh;
    bool mConvex = false;
};

}  // namespace engine
