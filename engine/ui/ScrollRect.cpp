/*
 * Scrolls a content rectangle inside a view by moving its anchored position. Bounds and deltas are
 * measured in the view's local space, and ViewToContentParent converts a delta just before it is
 * applied. OnBeginDrag records the start that OnDrag measures against; LateUpdate pulls the
 * content back inside when no drag is running, then reports changes to listeners. Normalized
 * positions are computed from the current bounds, not stored.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(ScrollRect);

void ScrollRect::SetContent(RectTransform* r) { mContent = Ref<RectTransform>(r); }
void ScrollRect::SetViewport(RectTransform* r) { mViewport = Ref<RectTransform>(r); }

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = mViewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = mContent.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Bounds b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    const glm::mat4& toView = v->WorldInverse();
    for (const auto& w : c->GetWorldCorners()) {
        glm::vec2 p(toView * glm::vec4(w, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the view counts as filling it, placed by its pivot.
    Bounds view = ViewBounds();
    glm::vec2 size = b.size(), centre = (b.min + b.max) * 0.5f;
    for (int i = 0; i < 2; ++i) {
        float excess = view.size()[i] - size[i];
        if (excess > 0) {
            // Keeps the pivot's side in place while widening: content from 0 to 60 with pivot 0 in
            // a view from 0 to 100 has excess 40, so the centre goes from 30 to 50 and the bounds
            // become 0 to 100.
            centre[i] -= excess * (c->pivot()[i] - 0.5f);
            size[i] = view.size()[i];
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes the gap left at an edge once the content has moved by delta.
// A view from 0 to 100 and content at 10 to 210 give minOffset -10, which pulls the content back
// left. ContentBounds is at least as large as the view, so apart from rounding only one side of an
// axis can show a gap.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
    glm::vec2 offset(0.0f);
    if (mMovementType == MovementType::Unrestricted) return offset;
    Bounds view = ViewBounds(), content = ContentBounds();
    glm::vec2 lo = content.min + delta, hi = content.max + delta;
    if (mHorizontal) {
        float minOffset = view.min.x - lo.x, maxOffset = view.max.x - hi.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (mVertical) {
        float minOffset = view.min.y - lo.y, maxOffset = view.max.y - hi.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

glm::vec2 ScrollRect::ViewToContentParent(const glm::vec2& d) const {
    RectTransform* v = viewRect();
    RectTransform* c = mContent.get();
    if (!v || !c) return d;
    // The zero w drops the translation, since a delta has direction and length but no position.
    glm::vec4 world = v->WorldMatrix() * glm::vec4(d, 0.0f, 0.0f);
    Transform* p = c->parent();
    if (!p) return glm::vec2(world);
    glm::mat4 inv = dynamic_cast<RectTransform*>(p) ? static_cast<RectTransform*>(p)->WorldInverse()
                                                     : p->worldToLocalMatrix();
    return glm::vec2(inv * world);
}

void ScrollRect::ShiftContent(const glm::vec2& viewDelta) {
    RectTransform* c = mContent.get();
    if (!c) return;
    glm::vec2 d = viewDelta;
    if (!mHorizontal) d.x = 0;
    if (!mVertical) d.y = 0;
    if (d == glm::vec2(0.0f)) return;
    c->SetAnchoredPosition(c->anchoredPosition() + ViewToContentParent(d));
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !mContent) return;
    // The start is kept in the view's local space, the one OnDrag measures in; a missed plane
    // returns before mDragging is set.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera, mPointerStart))
        return;
    mApplied = glm::vec2(0.0f);
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!mDragging || eventData.button != InputButton::Left || !isActiveAndEnabled() || !mContent) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera, local))
        return;
    // The content follows the pointer from where the drag began, in the viewport's space.
    glm::vec2 step = (local - mPointerStart) - mApplied;
    if (!mHorizontal) step.x = 0;
    if (!mVertical) step.y = 0;
    // Only the movement granted is added to mApplied. If the pointer goes 50 and the content may
    // go 30, the offset is -20 and mApplied becomes 30; the content moves back only once the
    // pointer returns below 30.
    step += CalculateOffset(step);
    ShiftContent(step);
    mApplied += step;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) mDragging = false;
}

void ScrollRect::LateUpdate() {
    if (!mContent) return;
    // A view squashed flat (a dialog growing from nothing) has no inside to
    // keep the content in: it stays where it is until the view has a size.
    if (RectTransform* v = viewRect(); !v || std::abs(glm::determinant(glm::mat2(v->WorldMatrix()))) < 1e-12f) return;
    // A running drag is left alone because OnDrag corrects its own steps.
    if (!mDragging && mMovementType != MovementType::Unrestricted) {
        glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
        if (offset != glm::vec2(0.0f)) ShiftContent(offset);
    }
    Bounds view = ViewBounds(), content = ContentBounds();
    glm::vec2 pos = mContent->anchoredPosition();
    if (!mHasPrevious || pos != mPrevPosition || !(view == mPrevView) || !(content == mPrevContent)) {
        // The first pass only records a baseline. The state is stored before the event goes out,
        // so a listener that moves the content is noticed on the next LateUpdate.
        bool first = !mHasPrevious;
        mHasPrevious = true;
        mPrevPosition = pos;
        mPrevView = view;
        mPrevContent = content;
        if (!first) mOnValueChanged.Invoke(normalizedPosition());
    }
}

// A view from 0 to 100 and content from -50 to 250 hide 200, so the result is 50 / 200 = 0.25.
// With nothing hidden there is no range to divide by, and the result is plain 0 or 1.
float ScrollRect::horizontalNormalizedPosition() const {
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = content.size().x - view.size().x;
    if (hidden <= 0.001f) return view.min.x > content.min.x ? 1.0f : 0.0f;
    return (view.min.x - content.min.x) / hidden;
}

// Here 0 shows the bottom of the content and 1 the top.
float ScrollRect::verticalNormalizedPosition() const {
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = content.size().y - view.size().y;
    if (hidden <= 0.001f) return view.min.y > content.min.y ? 1.0f : 0.0f;
    return (view.min.y - content.min.y) / hidden;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

// Inverts the normalized position: with the view's minimum at 0, 200 hidden and value 0.25, the
// content's minimum has to be -50, and the shift is the distance to there. It does not go through
// ShiftContent, so an axis closed to dragging can still be set from code.
void ScrollRect::SetNormalized(float value, int axis) {
    if (!mContent) return;
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = content.size()[axis] - view.size()[axis];
    float wantedMin = view.min[axis] - value * hidden;
    float shift = wantedMin - content.min[axis];
    if (std::abs(shift) <= 0.01f) return;
    glm::vec2 d(0.0f);
    d[axis] = shift;
    RectTransform* c = mContent.get();
    c->SetAnchoredPosition(c->anchoredPosition() + ViewToContentParent(d));
}

void ScrollRect::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("content", mContent);
    v("viewport", mViewport);
    v("horizontal", mHorizontal);
    v("vertical", mVertical);
    v("movementType", mMovementType);
    v("elasticity", mElasticity);
    v("inertia", mInertia);
    v("decelerationRate", mDecelerationRate);
    v("scrollSensitivity", mScrollSensitivity);
}

}  // namespace engine
