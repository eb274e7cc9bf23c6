#pragma once
// A scroll view: the content rectangle is dragged inside the viewport. With
// Clamped and Elastic movement the content stays within the viewport's
// bounds (Elastic returns at once instead of springing); the content stops
// when released. normalizedPosition runs 0..1 per axis (0 left / bottom).
// onValueChanged is sent in the frame's late phase when the content moved
// or either rectangle changed.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content() const { return mContent.get(); }
    void SetContent(RectTransform* r);
    // The visible window: the viewport, or this object's own rectangle.
    RectTransform* viewport() const { return mViewport.get(); }
    void SetViewport(RectTransform* r);
    bool horizontal() const { return mHorizontal; }
    void SetHorizontal(bool v) { mHorizontal = v; }
    bool vertical() const { return mVertical; }
    void SetVertical(bool v) { mVertical = v; }
    MovementType movementType() const { return mMovementType; }
    void SetMovementType(MovementType t) { mMovementType = t; }
    float elasticity() const { return mElasticity; }
    bool inertia() const { return mInertia; }
    float decelerationRate() const { return mDecelerationRate; }
    float scrollSensitivity() const { return mScrollSensitivity; }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    glm::vec2 velocity() const { return glm::vec2(0.0f); }
    void StopMovement() {}
    bool IsDragging() const { return mDragging; }

    UiEvent<glm::vec2>& onValueChanged() { return mOnValueChanged; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDisable() override { mDragging = false; }
    void LateUpdate() override;
    void VisitFields(Visitor& v) override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* viewRect() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;
    // Moves the content by a step measured in the viewport's space.
    void ShiftContent(const glm::vec2& viewDelta);
    glm::vec2 ViewToContentParent(const glm::vec2& viewDelta) const;
    void SetNormalized(float value, int axis);

    Ref<RectTransform> mContent, mViewport;
    bool mHorizontal = true, mVertical = true;
    MovementType mMovementType = MovementType::Elastic;
    float mElasticity = 0.1f;
    bool mInertia = true;
    float mDecelerationRate = 0.135f;
    float mScrollSensitivity = 1;
    UiEvent<glm::vec2> mOnValueChanged;

    bool mDragging = false;
    glm::vec2 mPointerStart{0.0f};
    glm::vec2 mApplied{0.0f};
    bool mHasPrevious = false;
    glm::vec2 mPrevPosition{0.0f};
    Bounds mPrevView, mPrevContent;
};

}  // namespace engine
