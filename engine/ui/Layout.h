#pragma once
// Automatic layout: groups that place their children in a row, a column or
// a grid, fitters that size a rectangle to its content, and the elements
// that give a child's own sizes. A layout group sets its children's anchors
// to its top-left corner and their positions (and sizes where it controls
// them). Layouts are rebuilt in the frame's late phase when something they
// depend on changed, or at once by LayoutRebuilder::ForceRebuildLayoutImmediate.
// What they depend on marks them from its setters: a rectangle's size, its
// children and their order, active states, texts and sprites, layout
// elements and the groups' and fitters' own settings. A disabled group
// leaves its children where they are.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    void VisitFields(Visitor& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

// A child's own sizes for the layout; -1 leaves a value to the child's content.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout() const { return mIgnoreLayout; }
    void SetIgnoreLayout(bool v) { Set(mIgnoreLayout, v); }
    float minWidth() const { return mMin.x; }
    float minHeight() const { return mMin.y; }
    float preferredWidth() const { return mPreferred.x; }
    float preferredHeight() const { return mPreferred.y; }
    float flexibleWidth() const { return mFlexible.x; }
    float flexibleHeight() const { return mFlexible.y; }
    void SetMinWidth(float v) { Set(mMin.x, v); }
    void SetMinHeight(float v) { Set(mMin.y, v); }
    void SetPreferredWidth(float v) { Set(mPreferred.x, v); }
    void SetPreferredHeight(float v) { Set(mPreferred.y, v); }
    void SetFlexibleWidth(float v) { Set(mFlexible.x, v); }
    void SetFlexibleHeight(float v) { Set(mFlexible.y, v); }
    float Min(int axis) const { return mMin[axis]; }
    float Preferred(int axis) const { return mPreferred[axis]; }
    float Flexible(int axis) const { return mFlexible[axis]; }
    void OnEnable() override { MarkLayout(); }
    void OnDisable() override { MarkLayout(); }
    void VisitFields(Visitor& v) override;

private:
    template <class V>
    void Set(V& field, V value) {
        if (field == value) return;
        field = value;
        MarkLayout();
    }
    void MarkLayout();
    bool mIgnoreLayout = false;
    glm::vec2 mMin{-1.0f}, mPreferred{-1.0f}, mFlexible{-1.0f};
};

class LayoutGroup : public Behaviour {
public:
    LayoutGroup();
    ~LayoutGroup() override;

    const RectOffset& padding() const { return mPadding; }
    void SetPadding(const RectOffset& p) { Set(mPadding, p); }
    TextAnchor childAlignment() const { return mChildAlignment; }
    void SetChildAlignment(TextAnchor a) { Set(mChildAlignment, a); }

    // The sizes the group asks for, as of its last layout pass.
    float GetTotalMinSize(int axis) const { return mTotalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return mTotalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return mTotalFlexible[axis]; }

    // The two steps of a layout pass, axis 0 (horizontal) before axis 1.
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;
    // Asks for a rebuild at the frame's end.
    void SetDirty();

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void VisitFields(Visitor& v) override;
    static const std::vector<LayoutGroup*>& All();

protected:
    void OnAttached() override;
    template <class V>
    void Set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    // Active children that take part in the layout, in order (a buffer
    // that the next call fills again).
    const std::vector<RectTransform*>& RectChildren() const;
    RectTransform* Own() const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The same with the group's own size along the axis given.
    float StartOffset(int axis, float requiredSpaceWithoutPadding, float available) const;
    float GetAlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, const float* size);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

    RectOffset mPadding;
    TextAnchor mChildAlignment = TextAnchor::UpperLeft;

private:
    friend class LayoutRebuilder;
    friend struct LayoutPass;
    float mTotalMin[2] = {0, 0}, mTotalPreferred[2] = {0, 0}, mTotalFlexible[2] = {0, 0};
    bool mDirty = true;
    bool mQueued = false;
    mutable std::vector<RectTransform*> mRectChildren;
    mutable uint32_t mChildrenPass = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return mSpacing; }
    void SetSpacing(float s) { Set(mSpacing, s); }
    bool childForceExpandWidth() const { return mForceExpand[0]; }
    bool childForceExpandHeight() const { return mForceExpand[1]; }
    void SetChildForceExpandWidth(bool v) { Set(mForceExpand[0], v); }
    void SetChildForceExpandHeight(bool v) { Set(mForceExpand[1], v); }
    bool childControlWidth() const { return mControl[0]; }
    bool childControlHeight() const { return mControl[1]; }
    void SetChildControlWidth(bool v) { Set(mControl[0], v); }
    void SetChildControlHeight(bool v) { Set(mControl[1], v); }
    bool reverseArrangement() const { return mReverse; }
    void SetReverseArrangement(bool v) { Set(mReverse, v); }
    void VisitFields(Visitor& v) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    ChildSizes SizesOf(const RectTransform* child, int axis) const;

    // The children's sizes along one axis as the input step of a pass found
    // them, in RectChildren order; the placement step of that axis in that
    // pass reads them (nothing a layout reads changes in between).
    std::vector<ChildSizes> mChildSizes;
    uint32_t mSizesPass = 0;
    int32_t mSizesAxis = -1;

    float mSpacing = 0;
    bool mForceExpand[2] = {true, true};
    bool mControl[2] = {false, false};
    bool mReverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    const glm::vec2& cellSize() const { return mCellSize; }
    void SetCellSize(const glm::vec2& s) { Set(mCellSize, s); }
    const glm::vec2& spacing() const { return mSpacing; }
    void SetSpacing(const glm::vec2& s) { Set(mSpacing, s); }
    GridCorner startCorner() const { return mStartCorner; }
    void SetStartCorner(GridCorner c) { Set(mStartCorner, c); }
    GridAxis startAxis() const { return mStartAxis; }
    void SetStartAxis(GridAxis a) { Set(mStartAxis, a); }
    GridConstraint constraint() const { return mConstraint; }
    void SetConstraint(GridConstraint c) { Set(mConstraint, c); }
    int32_t constraintCount() const { return mConstraintCount; }
    void SetConstraintCount(int32_t n) { Set(mConstraintCount, n < 1 ? 1 : n); }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void VisitFields(Visitor& v) override;

private:
    glm::vec2 mCellSize{100, 100};
    glm::vec2 mSpacing{0, 0};
    GridCorner mStartCorner = GridCorner::UpperLeft;
    GridAxis mStartAxis = GridAxis::Horizontal;
    GridConstraint mConstraint = GridConstraint::Flexible;
    int32_t mConstraintCount = 2;
};

// Sizes its own rectangle to the minimum or preferred size of its content.
class ContentSizeFitter : public Behaviour {
public:
    ContentSizeFitter();
    ~ContentSizeFitter() override;
    FitMode horizontalFit() const { return mFit[0]; }
    void SetHorizontalFit(FitMode m) { SetFit(0, m); }
    FitMode verticalFit() const { return mFit[1]; }
    void SetVerticalFit(FitMode m) { SetFit(1, m); }
    void SetLayout(int axis);
    // Asks for a rebuild at the frame's end.
    void SetDirty();
    void OnEnable() override { SetDirty(); }
    void VisitFields(Visitor& v) override;
    static const std::vector<ContentSizeFitter*>& All();

private:
    friend class LayoutRebuilder;
    friend struct LayoutPass;
    void SetFit(int axis, FitMode m) {
        if (mFit[axis] == m) return;
        mFit[axis] = m;
        SetDirty();
    }
    FitMode mFit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    bool mDirty = true;
    bool mQueued = false;
};

// The sizes a rectangle offers to a layout: from its LayoutElement, else its
// layout group, text or sprite; 0 otherwise.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
};

class LayoutRebuilder {
public:
    // Lays out every group and fitter in the subtree now, children's sizes first.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Asks for a rebuild of the layout this rectangle takes part in, at the frame's end.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds every layout whose inputs changed (the frame's late phase).
    static void RebuildDirty();
};

}  // namespace engine
