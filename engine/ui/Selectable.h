#pragma once
// Controls the player presses: the Selectable base, Button, Toggle with
// ToggleGroup, and Slider. A control answers only while it is interactable
// and no CanvasGroup above it has interaction switched off.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class RectTransform;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return mInteractable; }
    void SetInteractable(bool v) { mInteractable = v; }
    // Interactable, and allowed by the canvas groups above.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return mTargetGraphic.get(); }
    void SetTargetGraphic(Graphic* g);
    bool IsPressed() const { return mPressed && isActiveAndEnabled(); }

    // Makes this the event system's selected object.
    void Select();
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;
    void VisitFields(Visitor& v) override;

private:
    bool mInteractable = true;
    Ref<Graphic> mTargetGraphic;
    bool mPressed = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& onClick() { return mOnClick; }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    UiEvent<> mOnClick;
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return mAllowSwitchOff; }
    void SetAllowSwitchOff(bool v) { mAllowSwitchOff = v; }
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off not allowed and none on, turns the first one on.
    void EnsureValidState();

    void Start() override;
    void VisitFields(Visitor& v) override;

private:
    std::vector<Ref<Toggle>> mToggles;
    bool mAllowSwitchOff = false;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return mIsOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return mGroup.get(); }
    void SetGroup(ToggleGroup* g);
    // The checkmark, shown while on.
    Graphic* graphic() const { return mGraphic.get(); }
    void SetGraphic(Graphic* g);
    UiEvent<bool>& onValueChanged() { return mOnValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Visitor& v) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void ShowGraphic();
    void JoinGroup(ToggleGroup* g);

    bool mIsOn = false;
    Ref<ToggleGroup> mGroup;
    Ref<ToggleGroup> mJoined;
    Ref<Graphic> mGraphic;
    UiEvent<bool> mOnValueChanged;
};

class Slider : public Selectable, public IDragHandler {
public:
    float minValue() const { return mMin; }
    void SetMinValue(float v);
    float maxValue() const { return mMax; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return mWholeNumbers; }
    void SetWholeNumbers(bool v);
    float value() const { return mValue; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    SliderDirection direction() const { return mDirection; }
    void SetDirection(SliderDirection d);
    RectTransform* fillRect() const { return mFillRect.get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return mHandleRect.get(); }
    void SetHandleRect(RectTransform* r);
    UiEvent<float>& onValueChanged() { return mOnValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override { UpdateVisuals(); }
    void VisitFields(Visitor& v) override;

private:
    void Set(float v, bool sendCallback);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float mMin = 0, mMax = 1, mValue = 0;
    bool mWholeNumbers = false;
    SliderDirection mDirection = SliderDirection::LeftToRight;
    Ref<RectTransform> mFillRect, mHandleRect;
    UiEvent<float> mOnValueChanged;
};

}  // namespace engine
