#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

ENGINE_REGISTER_CLASS(Collider);
ENGINE_REGISTER_CLASS(BoxCollider);
ENGINE_REGISTER_CLASS(SphereCollider);
ENGINE_REGISTER_CLASS(CapsuleCollider);
ENGINE_REGISTER_CLASS(MeshCollider);
ENGINE_REGISTER_CLASS(Rigidbody);

namespace {
glm::vec3 AbsScale(const Transform* t) { return glm::abs(t->lossyScale()); }
float MaxOf(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }
glm::mat3 Axes(const Transform* t) { return glm::mat3_cast(t->rotation()); }
}  // namespace

Collider::~Collider() {
    if (mRegistryIndex >= 0) PhysicsScene::Get().Remove(this);
}

void Collider::OnAttached() { PhysicsScene::Get().Add(this); }

void Collider::OnBeforeDestroy() {
    PhysicsScene::Get().ColliderGone(this);
    PhysicsScene::Get().Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::IsLive() const {
    return mEnabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroying() &&
           !gameObject()->IsDestroying();
}

const WorldShape& Collider::Shape() const {
    const Transform* t = transform();
    if (!t) {
        mShape = WorldShape();
        return mShape;
    }
    if (AlwaysRebuild() || mCachedShapeVersion != mShapeVersion || mCachedTransform != t ||
        mCachedTransformVersion != t->version()) {
        WorldShape s;
        if (!BuildShape(s)) {
            s = WorldShape();
            s.aabb = Bounds(t->position(), glm::vec3(0.0f));
        }
        mShape = s;
        mCachedShapeVersion = mShapeVersion;
        mCachedTransform = t;
        mCachedTransformVersion = t->version();
    }
    return mShape;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float d = 0;
    glm::vec3 n;
    if (!Geometry::Raycast(Shape(), ray, maxDistance, d, n)) return false;
    hit.point = ray.GetPoint(d);
    hit.normal = n;
    hit.distance = d;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::VisitFields(Visitor& v) {
    Component::VisitFields(v);
    v("enabled", mEnabled);
    v("isTrigger", mIsTrigger);
}

bool BoxCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    out = WorldShape::Box(t->TransformPoint(mCenter), Axes(t), glm::abs(mSize) * AbsScale(t) * 0.5f);
    return true;
}

void BoxCollider::VisitFields(Visitor& v) {
    Collider::VisitFields(v);
    v("center", mCenter);
    v("size", mSize);
    if (v.Reading()) ShapeChanged();
}

bool SphereCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    out = WorldShape::Sphere(t->TransformPoint(mCenter), std::abs(mRadius) * MaxOf(AbsScale(t)));
    return true;
}

void SphereCollider::VisitFields(Visitor& v) {
    Collider::VisitFields(v);
    v("center", mCenter);
    v("radius", mRadius);
    if (v.Reading()) ShapeChanged();
}

bool CapsuleCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    const int axis = std::clamp(mDirection, 0, 2);
    glm::vec3 s = AbsScale(t);
    float axisScale = s[axis];
    float radialScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::abs(mRadius) * radialScale;
    float halfHeight = std::max(std::abs(mHeight) * axisScale * 0.5f, r);
    glm::vec3 local(0.0f);
    local[axis] = 1.0f;
    glm::vec3 dir = t->rotation() * local;
    glm::vec3 c = t->TransformPoint(mCenter);
    float seg = halfHeight - r;
    out = WorldShape::Capsule(c - dir * seg, c + dir * seg, r);
    return true;
}

void CapsuleCollider::VisitFields(Visitor& v) {
    Collider::VisitFields(v);
    v("center", mCenter);
    v("radius", mRadius);
    v("height", mHeight);
    v("direction", mDirection);
    if (v.Reading()) ShapeChanged();
}

std::shared_ptr<Mesh> MeshCollider::UsedMesh() const {
    if (mMesh) return mMesh;
    auto* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh() : nullptr;
}

bool MeshCollider::BuildShape(WorldShape& out) const {
    auto mesh = UsedMesh();
    if (!mesh) return false;
    const Transform* t = transform();
    const Bounds& b = mesh->bounds();
    out = WorldShape::Box(t->TransformPoint(b.center), Axes(t), b.extents * AbsScale(t));
    return true;
}

void MeshCollider::VisitFields(Visitor& v) {
    Collider::VisitFields(v);
    std::string key = v.Writing() ? MeshAssets::KeyOf(mMesh) : std::string();
    bool had = v.Reading() && v.Data().is_object() && v.Data().contains("mesh");
    v("mesh", key);
    if (had) {
        try {
            mMesh = MeshAssets::MeshFromKey(key);
        } catch (const std::exception& e) {
            v.AddError("mesh", e.what());
        }
    }
    v("convex", mConvex);
}

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
