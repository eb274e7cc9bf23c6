#pragma once
// The transform of a UI element: a rectangle placed by anchors inside its
// parent's rectangle. The anchors are fractions of the parent's rectangle;
// anchoredPosition is where the pivot sits relative to the anchor point, and
// sizeDelta is the size beyond the distance between the anchors. The local
// position follows from these and stays in step both ways: setting the local
// or world position moves anchoredPosition, and a parent that is resized
// carries its children along.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/input/Rect.h"

namespace engine {

class Canvas;
class ContentSizeFitter;
class Image;
class LayoutElement;
class LayoutGroup;
class Text;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;

    const glm::vec2& anchorMin() const { return mAnchorMin; }
    void SetAnchorMin(const glm::vec2& v);
    const glm::vec2& anchorMax() const { return mAnchorMax; }
    void SetAnchorMax(const glm::vec2& v);
    const glm::vec2& pivot() const { return mPivot; }
    void SetPivot(const glm::vec2& v);
    const glm::vec2& anchoredPosition() const { return mAnchoredPosition; }
    // The same value again costs no call: layouts set every child's on each pass.
    void SetAnchoredPosition(const glm::vec2& v) {
        if (v == mAnchoredPosition && parent() == mSyncedParent && localPosition() == mSyncedLocal) return;
        MoveAnchored(v);
    }
    glm::vec3 anchoredPosition3D() const { return {mAnchoredPosition, localPosition().z}; }
    void SetAnchoredPosition3D(const glm::vec3& v);
    const glm::vec2& sizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(const glm::vec2& v);
    // Edges relative to the anchors: lower-left and upper-right corners.
    glm::vec2 offsetMin() const { return mAnchoredPosition - mSizeDelta * mPivot; }
    void SetOffsetMin(const glm::vec2& v);
    glm::vec2 offsetMax() const { return mAnchoredPosition + mSizeDelta * (glm::vec2(1.0f) - mPivot); }
    void SetOffsetMax(const glm::vec2& v);

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of `axis` to one parent edge, `inset` away from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The parent's rectangle, none when the parent is not a UI rectangle.
    RectTransform* parentRect() const;

    // Local to world, kept until this transform or a parent changes.
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& WorldInverse() const;

    // The nearest enabled canvas above (this object included), and its root.
    Canvas* GetCanvas() const;
    // The rectangle's bounding box on the screen, in pixels, as its canvas shows it.
    Rect GetScreenRect() const;
    // The screen point of the rectangle's centre, as its canvas shows it.
    glm::vec2 GetScreenCenter() const;

    void VisitFields(Visitor& v) override;

protected:
    void OnTransformChanged() override;
    void OnChildrenChanged() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnAttached() override;

private:
    friend struct LayoutPass;
    glm::vec2 AnchorReference() const;
    // Places the local position from the anchored values, then the children.
    void Apply();
    // The local position alone.
    void Place();
    void MoveAnchored(const glm::vec2& v);
    // Takes anchoredPosition from the current local position.
    void Derive();
    void AfterRectChange();

    glm::vec2 mAnchorMin{0.5f}, mAnchorMax{0.5f}, mPivot{0.5f};
    glm::vec2 mAnchoredPosition{0.0f}, mSizeDelta{100.0f};
    // The state last synchronised with the plain transform.
    glm::vec3 mSyncedLocal{0.0f};
    const Transform* mSyncedParent = nullptr;
    Rect mLastRect{-50, -50, 100, 100};
    bool mSyncing = false;
    mutable uint64_t mMatrixVersion = ~0ull;
    mutable bool mInverseValid = false;
    mutable glm::mat4 mWorld{1.0f}, mInverse{1.0f};
    // This rectangle's row in the table of the layout pass that numbered it last.
    mutable uint32_t mLayoutPass = 0, mLayoutSlot = 0;
    // The first live layout component of each kind on this object, as found
    // when the objects' state version (components, destroys) was mLayoutState.
    struct LayoutFound {
        LayoutElement* element = nullptr;
        LayoutGroup* group = nullptr;
        ContentSizeFitter* fitter = nullptr;
        Text* text = nullptr;
        Image* image = nullptr;
    };
    mutable LayoutFound mLayoutFound;
    mutable uint64_t mLayoutState = 0;
};

}  // namespace engine
