/*
 * Keeps a UI rectangle and its plain transform in agreement. Setters change the anchored values,
 * which Place turns into a local position; a position changed from outside goes back through
 * Derive. AfterRectChange then stores the rectangle in mLastRect and, when it differs, applies the
 * children again. Children read their parent's mLastRect, so a parent has to be worked out before
 * them. Corners and screen bounds combine the stored rectangle with a cached world matrix.
 */
#include "engine/ui/RectTransform.h"

#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(RectTransform);

RectTransform* RectTransform::parentRect() const {
    Transform* p = parent();
    return p ? detail::ComponentAs<RectTransform>(p) : nullptr;
}

// The anchor point lies between the two anchors at the pivot's fraction, in the parent's local
// space. With a parent rectangle starting at (-100, -50), 200 by 100 in size, and both anchors at
// (1, 1), it is (100, 50). Without a parent rectangle it is the origin.
glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return glm::vec2(0.0f);
    const Rect& pr = p->mLastRect;
    glm::vec2 a = mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot;
    return pr.position() + pr.size() * a;
}

Rect RectTransform::rect() const { return mLastRect; }

void RectTransform::Apply() {
    Place();
    AfterRectChange();
}

void RectTransform::Place() {
    glm::vec3 lp = localPosition();
    glm::vec3 target(AnchorReference() + mAnchoredPosition, lp.z);
    // Recorded before the move, so that a later OnTransformChanged finds nothing to derive;
    // mSyncing holds off the callback for the move itself.
    mSyncedParent = parent();
    mSyncedLocal = target;
    if (target != lp) {
        mSyncing = true;
        SetLocalPosition(target);
        mSyncing = false;
    }
}

void RectTransform::Derive() {
    glm::vec3 lp = localPosition();
    mAnchoredPosition = glm::vec2(lp) - AnchorReference();
    mSyncedLocal = lp;
    mSyncedParent = parent();
    AfterRectChange();
}

void RectTransform::AfterRectChange() {
    RectTransform* p = parentRect();
    glm::vec2 parentSize = p ? p->mLastRect.size() : glm::vec2(0.0f);
    glm::vec2 size = parentSize * (mAnchorMax - mAnchorMin) + mSizeDelta;
    // Parent width 200, anchors 0.25 to 0.75 and sizeDelta 10 give a width of 110; with pivot 0.5
    // it runs from -55 to 55.
    Rect r(-mPivot * size, size);
    // An unchanged rectangle ends the walk down the tree: children depend on its size and pivot,
    // not on where this object sits.
    if (r == mLastRect) return;
    // Stored before the children are applied, since they read it as their parent's rectangle.
    mLastRect = r;
    LayoutRebuilder::MarkLayoutForRebuild(this);
    for (Transform* c : Children())
        if (auto* rc = detail::ComponentAs<RectTransform>(c)) rc->Apply();
}

void RectTransform::OnTransformChanged() {
    if (mSyncing) return;
    const glm::vec3& lp = localPosition();
    if (parent() != mSyncedParent) {
        // Moved under another parent: a kept local position keeps the anchored values.
        if (lp != mSyncedLocal) Derive();
        else Apply();
    } else if (lp != mSyncedLocal) {
        Derive();
    }
}

void RectTransform::OnChildrenChanged() { LayoutRebuilder::MarkLayoutForRebuild(this); }
void RectTransform::OnHierarchyActiveChanged(bool) { LayoutRebuilder::MarkLayoutForRebuild(this); }

void RectTransform::OnAttached() {
    Canvas::MarkChanged();  // a new transform object: cached canvas lookups start again
    // Derive alone is not enough: with the default values the rectangle equals the initial
    // mLastRect, so AfterRectChange returns before it marks the layout or reaches the children.
    // The steps below do both regardless.
    Derive();
    LayoutRebuilder::MarkLayoutForRebuild(this);
    for (Transform* c : Children())
        if (auto* rc = detail::ComponentAs<RectTransform>(c)) rc->Apply();
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    if (v == mAnchorMin) return;
    mAnchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(const glm::vec2& v) {
    if (v == mAnchorMax) return;
    mAnchorMax = v;
    Apply();
}
void RectTransform::SetPivot(const glm::vec2& v) {
    if (v == mPivot) return;
    mPivot = v;
    Apply();
}
void RectTransform::MoveAnchored(const glm::vec2& v) {
    // Read before Place, which overwrites mSyncedParent.
    const bool sameParent = parent() == mSyncedParent;
    mAnchoredPosition = v;
    Place();
    // The rectangle does not follow the anchored position: under the parent it
    // was last worked out for it stands as it is (layouts move many children).
    if (!sameParent) AfterRectChange();
}
void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
    mAnchoredPosition = glm::vec2(v);
    // Depth goes in first because Place keeps whatever z the local position has.
    if (localPosition().z != v.z) {
        mSyncing = true;
        SetLocalPosition({localPosition().x, localPosition().y, v.z});
        mSyncing = false;
    }
    Apply();
}
void RectTransform::SetSizeDelta(const glm::vec2& v) {
    if (v == mSizeDelta) return;
    mSizeDelta = v;
    Apply();
}
// Moves the lower-left corner and leaves the upper-right one in place. From position 0, size 100
// and pivot 0.5, asking for -30 instead of -50 gives offset 20, size 80 and position 10, so the
// far edge stays at 50.
void RectTransform::SetOffsetMin(const glm::vec2& v) {
    glm::vec2 offset = v - offsetMin();
    mSizeDelta -= offset;
    mAnchoredPosition += offset * (glm::vec2(1.0f) - mPivot);
    Apply();
}
void RectTransform::SetOffsetMax(const glm::vec2& v) {
    glm::vec2 offset = v - offsetMax();
    mSizeDelta += offset;
    mAnchoredPosition += offset * mPivot;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    RectTransform* p = parentRect();
    float parentSize = p ? p->mLastRect.size()[i] : 0.0f;
    glm::vec2 sd = mSizeDelta;
    // Solves the size formula of AfterRectChange for sizeDelta: a width of 150 in a parent of 200
    // with anchors 0 and 1 needs -50.
    sd[i] = size - parentSize * (mAnchorMax[i] - mAnchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    mAnchorMin[i] = a;
    mAnchorMax[i] = a;
    mSizeDelta[i] = size;
    // For the right edge, inset 10, size 40 and pivot 0.5 give -10 - 20 = -30, which puts the far
    // side 10 inside the parent.
    mAnchoredPosition[i] = end ? (-inset - size * (1.0f - mPivot[i])) : (inset + size * mPivot[i]);
    Apply();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect& r = mLastRect;
    return {glm::vec3(r.xMin(), r.yMin(), 0), glm::vec3(r.xMin(), r.yMax(), 0), glm::vec3(r.xMax(), r.yMax(), 0),
            glm::vec3(r.xMax(), r.yMin(), 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const glm::mat4& m = WorldMatrix();
    for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.0f));
    return c;
}

const glm::mat4& RectTransform::WorldMatrix() const {
    // Only this object's version is compared, so the cache relies on version() changing when a
    // parent moves as well.
    if (mMatrixVersion == version()) return mWorld;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition()) * glm::toMat4(localRotation()) *
                      glm::scale(glm::mat4(1.0f), localScale());
    const Transform* p = parent();
    if (!p) mWorld = local;
    else if (auto* pr = detail::ComponentAs<RectTransform>(const_cast<Transform*>(p))) mWorld = pr->WorldMatrix() * local;
    else mWorld = p->localToWorldMatrix() * local;
    mMatrixVersion = version();
    mInverseValid = false;
    return mWorld;
}

const glm::mat4& RectTransform::WorldInverse() const {
    // Called first because a rebuilt matrix clears mInverseValid.
    WorldMatrix();
    if (!mInverseValid) {
        mInverse = glm::inverse(mWorld);
        mInverseValid = true;
    }
    return mInverse;
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    }
    return nullptr;
}

namespace {
Camera* EventCameraOf(const RectTransform* rt) {
    Canvas* c = rt->GetCanvas();
    return c ? c->rootCanvas()->EventCamera() : nullptr;
}
}  // namespace

Rect RectTransform::GetScreenRect() const {
    Camera* cam = EventCameraOf(this);
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // A rotated rectangle can have its extremes at any corner, so all four are projected.
    for (const auto& w : GetWorldCorners()) {
        glm::vec2 s = RectTransformUtility::WorldToScreenPoint(cam, w);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

glm::vec2 RectTransform::GetScreenCenter() const {
    glm::vec3 centre(mLastRect.center(), 0.0f);
    return RectTransformUtility::WorldToScreenPoint(EventCameraOf(this), glm::vec3(WorldMatrix() * glm::vec4(centre, 1.0f)));
}

void RectTransform::VisitFields(Visitor& v) {
    // Holds off OnTransformChanged while the base fields load; otherwise a new position would be
    // derived against anchors not yet read.
    mSyncing = true;
    Transform::VisitFields(v);
    mSyncing = false;
    v("anchorMin", mAnchorMin);
    v("anchorMax", mAnchorMax);
    v("pivot", mPivot);
    v("anchoredPosition", mAnchoredPosition);
    v("sizeDelta", mSizeDelta);
    if (v.Reading()) {
        // Anchored values win; a bare local position is taken as it stands.
        const Json& d = v.Data();
        if (d.is_object() && !d.contains("anchoredPosition") && d.contains("position")) Derive();
        else Apply();
    }
}

}  // namespace engine
