/*
 * Builds the world-space shapes of the colliders from their transforms and settings and keeps them
 * current on demand. Queries such as bounds, Raycast and ClosestPoint go through Sync, which
 * compares stored version numbers and calls the subclass's BuildBody when something changed.
 * Setters and field loading therefore just raise the shape version and notify PhysicsScene.
 * Registered colliders also have their body placed in the shared collision world.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/mesh/MeshAssets.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/MeshShapes.h"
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
// Below this a mesh is flat on an axis: Bullet's scaled shapes divide by it.
constexpr float kMinScale = 1e-6f;
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // A negative index means the collider is not registered, for example because OnBeforeDestroy
    // has already removed it.
    if (mRegistryIndex >= 0) PhysicsScene::Get().Remove(this);
    DropBody();
}

void Collider::OnAttached() { PhysicsScene::Get().Add(this); }

void Collider::OnBeforeDestroy() {
    PhysicsScene::Get().ColliderGone(this);
    PhysicsScene::Get().Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    GameObject* go = gameObject();
    if (!go) return nullptr;
    // Every parent of an active object is active, so the search skips none of
    // them and its answer holds until a rigidbody or a parent changes.
    if (!go->activeInHierarchy()) return go->GetComponentInParent<Rigidbody>();
    // The cached answer, which may be "none", holds while both global counters stand still. A
    // rigidbody that is being destroyed is looked up anew even if they do.
    if (mRigidbodyHierarchy != Transform::HierarchyVersion() || mRigidbodyChanges != Rigidbody::Changes() ||
        (mRigidbody && mRigidbody->IsDestroying())) {
        mRigidbody = go->GetComponentInParent<Rigidbody>();
        mRigidbodyHierarchy = Transform::HierarchyVersion();
        mRigidbodyChanges = Rigidbody::Changes();
    }
    return mRigidbody;
}

void Collider::SetEnabled(bool e) {
    if (mEnabled == e) return;
    mEnabled = e;
    PhysicsScene::Get().LivenessChanged();
}

bool Collider::IsLive() const {
    return mEnabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroying() &&
           !gameObject()->IsDestroying();
}

void Collider::ShapeChanged() {
    // Makes the next Sync rebuild the body, since its stored version no longer matches.
    ++mShapeVersion;
    PhysicsScene::Get().ShapesChanged();
}

void Collider::DropBody() const {
    if (mBody) PhysicsScene::Get().Bodies().Remove(*mBody);
    mBody.reset();
}

// Returns whether there is a shape. A failed build is remembered like a good one: the emptied body
// stays with its versions, and the early return reports false until the transform or the settings
// change.
bool Collider::Sync() const {
    const Transform* t = transform();
    if (!t) {
        DropBody();
        return false;
    }
    if (mBody && mCachedShapeVersion == mShapeVersion && mCachedTransform == t &&
        mCachedTransformVersion == t->version())
        return mBody->shape.kind != WorldShape::Kind::None;
    if (!mBody) mBody = std::make_unique<ColliderBody>(const_cast<Collider*>(this));
    mCachedShapeVersion = mShapeVersion;
    mCachedTransform = t;
    mCachedTransformVersion = t->version();
    PhysicsScene& scene = PhysicsScene::Get();
    if (BuildBody(*mBody)) {
        // Only registered colliders are in the world; the others answer for themselves.
        if (!mBody->inWorld) mBody->layer = gameObject() ? gameObject()->layer() : 0;
        if (mRegistryIndex >= 0) scene.Bodies().Place(*mBody);
        return true;
    }
    scene.Bodies().Remove(*mBody);
    mBody->Clear(t->position());
    // A collider that may still get its shape later is handed to the scene, as neither version
    // would change when that shape appears.
    if (mRegistryIndex >= 0 && WaitsForShape()) scene.Wait(const_cast<Collider*>(this));
    return false;
}

const WorldShape& Collider::Shape() const {
    // Stands in when there is no transform and thus no body, so that callers can be given a
    // reference.
    static const WorldShape none;
    Sync();
    return mBody ? mBody->shape : none;
}

Bounds Collider::bounds() const { return Shape().aabb; }

glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const {
    // Without a shape the query point itself is returned, which a caller cannot tell from a point
    // inside the collider.
    if (!Sync()) return p;
    return PhysicsScene::Get().Bodies().ClosestPoint(*mBody, p);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!Sync()) return false;
    float d = 0;
    glm::vec3 n;
    // On a miss, hit is left untouched.
    if (!CollisionWorld::Raycast(*mBody, ray, maxDistance, d, n)) return false;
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
    // Loading writes mEnabled directly, past SetEnabled, so the scene has to be told here.
    if (v.Reading()) PhysicsScene::Get().LivenessChanged();
}

bool BoxCollider::BuildBody(ColliderBody& body) const {
    const Transform* t = transform();
    // The box takes half extents, and signs are dropped: a size of 2 at scale -3 gives 2 * 3 * 0.5
    // = 3.
    body.SetPrimitive(WorldShape::Box(t->TransformPoint(mCenter), Axes(t), glm::abs(mSize) * AbsScale(t) * 0.5f));
    return true;
}

void BoxCollider::VisitFields(Visitor& v) {
    Collider::VisitFields(v);
    v("center", mCenter);
    v("size", mSize);
    if (v.Reading()) ShapeChanged();
}

bool SphereCollider::BuildBody(ColliderBody& body) const {
    const Transform* t = transform();
    // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1,2,3)
    // becomes 1.5.
    body.SetPrimitive(WorldShape::Sphere(t->TransformPoint(mCenter), std::abs(mRadius) * MaxOf(AbsScale(t))));
    return true;
}

void SphereCollider::VisitFields(Visitor& v) {
    Collider::VisitFields(v);
    v("center", mCenter);
    v("radius", mRadius);
    if (v.Reading()) ShapeChanged();
}

// The capsule is a segment with a radius, and the height includes both round ends. With height 2,
// radius 0.5, direction 1 and scale (1,2,3), r is 0.5 * 3 = 1.5, halfHeight is 2 and the segment
// reaches 0.5 to either side of the centre.
bool CapsuleCollider::BuildBody(ColliderBody& body) const {
    const Transform* t = transform();
    // A stored direction outside 0 to 2 would index past the vector, so 7 is treated as 2.
    const int axis = std::clamp(mDirection, 0, 2);
    glm::vec3 s = AbsScale(t);
    float axisScale = s[axis];
    float radialScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::abs(mRadius) * radialScale;
    // Never less than the radius, so seg cannot turn negative; a capsule that is too short becomes
    // a sphere.
    float halfHeight = std::max(std::abs(mHeight) * axisScale * 0.5f, r);
    glm::vec3 local(0.0f);
    local[axis] = 1.0f;
    glm::vec3 dir = t->rotation() * local;
    glm::vec3 c = t->TransformPoint(mCenter);
    float seg = halfHeight - r;
    body.SetPrimitive(WorldShape::Capsule(c - dir * seg, c + dir * seg, r));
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

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mMesh = std::move(m);
    Retake();
}

void MeshCollider::SetConvex(bool c) {
    if (c == mConvex) return;
    mConvex = c;
    Retake();
}

// Forgets the mesh taken from the filter as well as the bake, so the next BuildBody fetches and
// bakes again. Needed whenever the mesh or the convex setting changes, as the bake depends on
// both.
void MeshCollider::Retake() {
    mTaken.reset();
    mBake.reset();
    mBakeTried = false;
    ShapeChanged();
}

std::shared_ptr<Mesh> MeshCollider::UsedMesh() const {
    if (mMesh) return mMesh;
    if (mTaken) return mTaken;
    auto* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh() : nullptr;
}

bool MeshCollider::BuildBody(ColliderBody& body) const {
    // From here on the filter's mesh is held by the collider, so a later change of mesh on the
    // filter has no effect until Retake.
    if (!mMesh && !mTaken) mTaken = UsedMesh();
    const std::shared_ptr<Mesh>& mesh = mMesh ? mMesh : mTaken;
    if (!mesh) return false;
    // The flag, not mBake, records the attempt, so a mesh that yields no bake is not baked again
    // on each rebuild.
    if (!mBakeTried) {
        mBake = mConvex ? MeshShapes::Hull(*mesh) : MeshShapes::Triangles(*mesh);
        mBakeTried = true;
    }
    const Transform* t = transform();
    glm::vec3 scale = t->lossyScale();
    // Scale is applied to the body and not to the bake, so rescaling reuses the bake, and a scale
    // of 0 removes the shape only until the scale changes again.
    if (!mBake || glm::any(glm::lessThan(glm::abs(scale), glm::vec3(kMinScale)))) return false;
    body.SetMesh(mBake, mConvex, t->position(), t->rotation(), scale);
    return true;
}

void MeshCollider::VisitFields(Visitor& v) {
    Collider::VisitFields(v);
    std::string key = v.Writing() ? MeshAssets::KeyOf(mMesh) : std::string();
    // Data without a "mesh" field leaves the present mesh in place.
    bool had = v.Reading() && v.Data().is_object() && v.Data().contains("mesh");
    v("mesh", key);
    if (had) {
        try {
            mMesh = MeshAssets::MeshFromKey(key);
        } catch (const std::exception& e) {
            // A mesh that fails to load is reported through the visitor; mMesh keeps its former
            // value and reading goes on.
            v.AddError("mesh", e.what());
        }
    }
    v("convex", mConvex);
    // Comes after both fields are read, since the bake depends on the mesh and on convex.
    if (v.Reading()) Retake();
}

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
