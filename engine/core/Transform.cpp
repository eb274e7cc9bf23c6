/*
 * Keeps the transform tree and derives world values from local ones on demand. Unlink and Link
 * move a transform between child lists or scene root lists; a removal may leave a hole, and lists
 * with holes are queued for CompactSiblingLists. World matrix, inverse, rotation and scale are
 * cached per transform, filled by walking up the parents, and dropped by Changed() for the whole
 * subtree. Code that writes a local field directly must therefore call Changed() afterwards. World
 * setters convert their value through the parent and then use the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lanes.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Lists with holes, compacted at the frame's end.
std::vector<Ref<Transform>>& HoleyParents() {
    static std::vector<Ref<Transform>> list;
    return list;
}
std::vector<Scene*>& HoleyScenes() {
    static std::vector<Scene*> list;
    return list;
}
}  // namespace

// A root sits in no parent's list, so its sibling index serves as its place in the scene's mRoots.
// It is returned by reference so that the list helpers can rewrite it.
int32_t& Transform::RootSlot(GameObject* go) { return go->transform()->mSiblingIndex; }

void Transform::CompactChildren() const { detail::CompactSiblings(mChildren, mChildHoles, Slot); }

const std::vector<GameObject*>& Scene::Roots() const {
    detail::CompactSiblings(mRoots, mRootHoles, Transform::RootSlot);
    return mRoots;
}

void Transform::CompactSiblingLists() {
    for (auto& r : HoleyParents())
        if (Transform* t = r.get()) t->CompactChildren();
    HoleyParents().clear();
    // These are plain pointers, so one is used only if it is still among the world's scenes; a
    // scene that has gone since it was queued is skipped without being dereferenced.
    for (Scene* s : HoleyScenes())
        for (auto& live : World::Get().Scenes())
            if (live.get() == s) s->Roots();
    HoleyScenes().clear();
}

// Finds the list to leave through mParent and the object's scene, so it must run before either is
// changed. It leaves both fields as they are; the caller sets them.
void Transform::Unlink() {
    ++sHierarchyVersion;
    if (mParent) {
        if (detail::RemoveSibling(mParent->mChildren, mParent->mChildHoles, this, Slot))
            HoleyParents().emplace_back(mParent);
        mParent->OnChildrenChanged();
    } else if (Scene* s = gameObject()->mScene) {
        if (detail::RemoveSibling(s->mRoots, s->mRootHoles, gameObject(), RootSlot)) HoleyScenes().push_back(s);
    }
}

// Only enters the lists: mParent and the object's scene are the caller's to set. With neither a
// parent nor a scene, the transform ends up in no list.
void Transform::Link(Transform* parent, Scene* scene) {
    ++sHierarchyVersion;
    if (parent) {
        // Most parents hold a few children: room for four at once.
        if (parent->mChildren.capacity() == 0) parent->mChildren.reserve(4);
        detail::AddSibling(parent->mChildren, this, Slot);
        parent->OnChildrenChanged();
    } else if (scene) {
        detail::AddSibling(scene->mRoots, gameObject(), RootSlot);
    }
}

// Walks the whole subtree, since the world values of each descendant build on this one. The cost
// grows with the number of descendants.
void Transform::Changed() {
    ++mVersion;
    ++sAnyChangeCount;
    mWorldValid = false;
    mWorldInverseValid = false;
    mWorldRotationValid = false;
    mLossyScaleValid = false;
    OnTransformChanged();
    for (auto* c : Children()) c->Changed();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    // IsChildOf also counts the transform itself. A cycle would keep upward walks such as root()
    // and GetPath() from ending.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("SetParent: " + gameObject()->name() + " cannot be its own descendant");
        return;
    }
    glm::vec3 wp{0.0f}, ws{1.0f};
    glm::quat wr{1.0f, 0.0f, 0.0f, 0.0f};
    if (worldPositionStays) {
        // Read before the relinking, while mParent is still the old parent that these values are
        // computed from.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    GameObject* go = gameObject();
    Scene* oldScene = go->mScene;
    Unlink();
    mParent = parent;
    // A transform detached to the root stays in its scene; the active scene is used only if it had
    // none.
    Scene* newScene = parent ? parent->gameObject()->mScene : (oldScene ? oldScene : World::Get().ActiveScene());
    Link(parent, newScene);
    if (newScene != oldScene) {
        // Each object stores its own scene, so the whole subtree has to be moved over, not just
        // its top.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->mScene = newScene;
            for (auto* c : t->Children()) stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        // These convert through mParent, which is the new parent by now, so the local values come
        // out relative to it.
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. Under a parent
        // scale of 0 no quotient exists, and the world value 6 is stored as it is.
        mLocalScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed in both cases: the scale was written directly above, and with the local values kept
    // it is the world values that differ under the new parent.
    Changed();
    // The root level counts as active, so a detached object depends on its own state alone.
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
    go->UpdateActiveInHierarchy(parentActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->mParent) t = t->mParent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return mChildren[static_cast<size_t>(index)];
}

int32_t Transform::GetSiblingIndex() const {
    if (mParent) {
        // Called for its effect, the result being dropped: holes must be closed before the index
        // is a true position. Roots() below serves the same end.
        mParent->Children();
        return mSiblingIndex;
    }
    if (Scene* s = gameObject()->mScene) {
        s->Roots();
        return mSiblingIndex;
    }
    return 0;
}

void Transform::SetSiblingIndex(int32_t index) {
    // Shifts the items between the two places by one and renumbers only those. In A B C D, moving
    // A to 2 gives B C A D and rewrites slots 0 to 2; moving D to 1 gives A D B C and rewrites
    // slots 1 to 3.
    auto move = [index](auto& list, auto* item, auto slot) {
        const auto from = static_cast<size_t>(slot(item));
        // Leaves the list alone if the slot does not point at the item. It also stops an empty
        // list here, before clamp would get an upper bound of -1.
        if (from >= list.size() || list[from] != item) return;
        const auto to = static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(list.size()) - 1));
        if (from == to) return;
        if (from < to) std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        else std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
        for (size_t i = std::min(from, to); i <= std::max(from, to); ++i) slot(list[i]) = static_cast<int32_t>(i);
    };
    ++sHierarchyVersion;
    if (mParent) {
        mParent->Children();
        move(mParent->mChildren, this, Slot);
        mParent->OnChildrenChanged();
    } else if (Scene* s = gameObject()->mScene) {
        s->Roots();
        move(s->mRoots, gameObject(), RootSlot);
    }
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// Any index past the end is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// True for the transform itself as well; false for a null parent.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == parent) return true;
    return false;
}

void Transform::DetachChildren() {
    // Walks a copy, because each SetParent takes a child out of the list being walked.
    for (auto* c : std::vector<Transform*>(Children())) c->SetParent(nullptr);
}

// Walks one name per segment, taking the first child that matches and never going back to try a
// later one of the same name. Empty segments stay where they are, so "Arm//Hand" and "Arm/Hand/"
// both mean "Arm/Hand".
Transform* Transform::Find(const std::string& path) const {
    if (path.empty()) return const_cast<Transform*>(this);
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        if (part.empty()) {
            next = cur;
        } else {
            for (auto* c : cur->Children()) {
                if (!c->gameObject()->IsDestroying() && c->gameObject()->name() == part) {
                    next = c;
                    break;
                }
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// Searches depth first: a match anywhere below the first child wins over the second child itself.
// A child being destroyed is skipped with everything below it.
Transform* Transform::FindDeep(const std::string& name) const {
    for (auto* c : Children()) {
        if (c->gameObject()->IsDestroying()) continue;
        if (c->gameObject()->name() == name) return c;
        if (auto* r = c->FindDeep(name)) return r;
    }
    return nullptr;
}

// Starts with the root's own name, which Find does not expect: for "Body/Arm/Hand", Find on Body
// takes "Arm/Hand".
std::string Transform::GetPath() const {
    std::string p = gameObject()->name();
    for (const Transform* t = mParent; t; t = t->mParent) p = t->gameObject()->name() + "/" + p;
    return p;
}

// Worked out from the quaternion, so angles may read back differently from how they were set: 370
// degrees comes back as about 10.
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(mLocalRotation)); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(glm::quat(glm::radians(d))); }

const glm::mat4& Transform::WorldMatrix() const {
    if (!mWorldValid) {
        // translate(I, p) * toMat4(q) * scale(I, s), then the parent's matrix
        // times that, each product as glm makes it (engine/core/Lanes.h).
        const glm::vec3& p = mLocalPosition;
        const glm::vec3& s = mLocalScale;
        const glm::mat4 identity(1.0f);
        const lanes::Mat4 id(identity);
        lanes::Mat4 translation = id;
        translation.c[3] = ((id.c[0] * p.x + id.c[1] * p.y) + id.c[2] * p.z) + id.c[3];
        glm::mat4 scale;
        for (int i = 0; i < 3; ++i) lanes::Store(scale[i], id.c[i] * s[i]);
        scale[3] = identity[3];
        const lanes::Mat4 local = lanes::Multiply(lanes::Multiply(translation, glm::toMat4(mLocalRotation)), scale);
        // On a miss this recurses upwards, leaving the ancestors' matrices cached for their other
        // children.
        if (mParent) {
            glm::mat4 m;
            local.StoreTo(m);
            lanes::Multiply(lanes::Mat4(mParent->WorldMatrix()), m).StoreTo(mWorld);
        } else {
            local.StoreTo(mWorld);
        }
        mWorldValid = true;
    }
    return mWorld;
}
const glm::mat4& Transform::WorldInverse() const {
    if (!mWorldInverseValid) {
        mWorldInverse = glm::inverse(WorldMatrix());
        mWorldInverseValid = true;
    }
    return mWorldInverse;
}
glm::mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }
glm::mat4 Transform::worldToLocalMatrix() const { return WorldInverse(); }

// A transform's own rotation and scale do not move its origin, so the parent's matrix is enough
// and its own is not built.
glm::vec3 Transform::position() const {
    return mParent ? glm::vec3(mParent->WorldMatrix() * glm::vec4(mLocalPosition, 1.0f)) : mLocalPosition;
}
void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(mParent ? glm::vec3(mParent->WorldInverse() * glm::vec4(p, 1.0f)) : p);
}
glm::quat Transform::rotation() const {
    if (!mParent) return mLocalRotation;
    if (!mWorldRotationValid) {
        mWorldRotation = mParent->rotation() * mLocalRotation;
        mWorldRotationValid = true;
    }
    return mWorldRotation;
}
void Transform::SetRotation(const glm::quat& q) {
    // Solves parent * local = q for local; the inverse must stand on the left, as quaternion
    // products do not commute.
    SetLocalRotation(mParent ? glm::inverse(mParent->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(glm::quat(glm::radians(d))); }
// A plain product per axis that ignores rotation: a parent of (2, 1, 1) and a child of (3, 1, 1)
// give (6, 1, 1) however the child is turned.
glm::vec3 Transform::lossyScale() const {
    if (!mParent) return mLocalScale;
    if (!mLossyScaleValid) {
        mLossyScale = mParent->lossyScale() * mLocalScale;
        mLossyScaleValid = true;
    }
    return mLossyScale;
}

namespace {
// Inside these bounds no product of the world matrix overflows.
constexpr float kOriginBound = 1e12f, kRotationBound = 16.0f;
bool Within(const float* v, int n, float bound) {
    bool in = true;
    for (int i = 0; i < n; ++i) in &= std::abs(v[i]) <= bound;  // NaN fails too
    return in;
}
bool MatrixWithin(const glm::mat4& m, float bound) {
#if defined(__SSE2__)
    // Masking off the sign bit gives the absolute value. The comparison is false for NaN, so this
    // agrees with Within, and 0xf means that all four lanes passed in every column.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)), limit = _mm_set1_ps(bound);
    __m128 in = _mm_cmple_ps(_mm_and_ps(_mm_loadu_ps(&m[0][0]), magnitude), limit);
    for (int c = 1; c < 4; ++c) in = _mm_and_ps(in, _mm_cmple_ps(_mm_and_ps(_mm_loadu_ps(&m[c][0]), magnitude), limit));
    return _mm_movemask_ps(in) == 0xf;
#else
    return Within(&m[0][0], 16, bound);
#endif
}
}  // namespace

// Answers false, leaving `out` untouched, when the shortcut cannot vouch for the exact bits; the
// caller then builds the whole matrix. For local (1, 0, 0) under an unrotated parent at (5, 0, 0)
// with scale 2, x is 2 * 1 + 5 = 7.
bool Transform::WorldOrigin(glm::vec3& out) const {
    // The last column of the world matrix, made alone with the same float
    // operations the whole product makes for it. Translating the identity
    // gives (p, 1) with zeros made +0 (finite p), and the rotation and the
    // scale keep that column, since their last columns are (0, 0, 0, 1):
    // their products with +0 add only zeros, to (p, 1) which holds no -0.
    // The matrix times (+0, +0, +0, 1) then adds to that column the other
    // columns times +0: zeros (they are finite), which leave a coordinate
    // unchanged unless it is -0 (a sum of zeros is -0 only when all of them
    // are). A -0 takes its sign from the other columns: the whole matrix is
    // made then.
    const glm::vec3& lp = mLocalPosition;
    // With quaternion parts up to 16, a rotation entry stays near 1,000. Times a scale of 1e12 and
    // a parent entry of 1e12 that is about 1e27, well below the float limit of 3.4e38.
    if (!Within(&lp.x, 3, kOriginBound) || !Within(&mLocalScale.x, 3, kOriginBound) ||
        !Within(&mLocalRotation.x, 4, kRotationBound))
        return false;
    // Since -0 compares equal to 0, this turns -0 into +0 and leaves other values alone.
    const float column[4] = {lp.x != 0 ? lp.x : 0.0f, lp.y != 0 ? lp.y : 0.0f, lp.z != 0 ? lp.z : 0.0f, 1.0f};
    float w[3] = {column[0], column[1], column[2]};
    if (mParent) {
        const glm::mat4& m = mParent->WorldMatrix();
        if (!MatrixWithin(m, kOriginBound)) return false;
        // The parent's matrix times that column, in the product's order.
        for (int i = 0; i < 3; ++i)
            w[i] = ((m[0][i] * column[0] + m[1][i] * column[1]) + m[2][i] * column[2]) + m[3][i] * column[3];
    }
    if ((w[0] == 0 && std::signbit(w[0])) || (w[1] == 0 && std::signbit(w[1])) || (w[2] == 0 && std::signbit(w[2])))
        return false;
    out = glm::vec3(w[0], w[1], w[2]);
    return true;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // The origin of a transform that moved (a collider's centre): its world
    // point without the whole matrix, bit for bit the same.
    static constexpr glm::vec3 kOrigin{0.0f};
    glm::vec3 origin;
    // With a valid matrix the plain product is cheap, so the shortcut serves only when the matrix
    // would have to be built. It leaves the cache unfilled.
    if (!mWorldValid && Same(p, kOrigin) && WorldOrigin(origin)) return origin;
    return glm::vec3(WorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldInverse() * glm::vec4(p, 1.0f));
}
// Applies rotation only, so neither position nor scale affects a direction.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

// Left-handed like the scene data: +z forward, +y up, +x right.
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled: (0, 0, 1) moves one world unit forward even at scale
    // 5.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat q(glm::radians(eulerDegrees));
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(mLocalRotation * q);
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - position();
    // A point this close gives no usable direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Mathf::LookRotation(dir, worldUp));
}

void Transform::VisitFields(Visitor& v) {
    v("position", mLocalPosition);
    v("rotation", mLocalRotation);
    v("scale", mLocalScale);
    // A reading visitor writes the fields directly, past the setters, so the cached world values
    // must be dropped here.
    if (v.Reading()) Changed();
}

}  // namespace engine
