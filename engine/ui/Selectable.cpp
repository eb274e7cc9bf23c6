/*
 * Turns pointer events into state changes on buttons, toggles and sliders, and sends their events
 * when a value is set or a click lands. A press or click is first filtered by button, active state
 * and the canvas groups above, then reaches a private Set that stores the value, updates the
 * visuals and invokes the callback if asked. Toggles and their group call each other: a toggle
 * turning on tells the group, which calls Set(false) on the others. Deserializing writes the
 * fields directly, so the VisitFields methods bring the visuals back in line themselves.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(Selectable);
ENGINE_REGISTER_CLASS(Button);
ENGINE_REGISTER_CLASS(Toggle);
ENGINE_REGISTER_CLASS(ToggleGroup);
ENGINE_REGISTER_CLASS(Slider);

// Selectable

bool Selectable::IsInteractable() const {
    if (!mInteractable) return false;
    // The walk starts at the control's own object, so a CanvasGroup on the control itself counts
    // too. Disabled groups are skipped and neither block nor end the walk.
    for (const Transform* t = transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable()) return false;
        // Tested after interactable(), so a group that ignores its parents still applies its own
        // setting before it cuts off those above.
        if (g->ignoreParentGroups()) break;
    }
    return true;
}

void Selectable::SetTargetGraphic(Graphic* g) { mTargetGraphic = Ref<Graphic>(g); }

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable()) Select();
    mPressed = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) mPressed = false;
}

// Without this, a control disabled while held would report itself pressed again once re-enabled,
// since IsPressed combines this flag with the active state.
void Selectable::OnDisable() { mPressed = false; }

void Selectable::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("interactable", mInteractable);
    v("targetGraphic", mTargetGraphic);
}

// Button

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    mOnClick.Invoke();
}

// ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (!t) return;
    // Entries whose toggle no longer exists read as null and are dropped here, then a toggle
    // already listed is not added twice. The list keeps registration order, which decides which
    // toggle EnsureValidState favours.
    std::erase_if(mToggles, [](const Ref<Toggle>& r) { return !r; });
    for (auto& r : mToggles)
        if (r.get() == t) return;
    mToggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(mToggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// Expects t to be on already. Each Set(false) comes back to the group to ask whether any toggle is
// on, and t being on is what lets the others stay off.
void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Iterates over a copy because the callbacks sent by Set may enable, disable or regroup
    // toggles, which changes mToggles during the loop.
    for (auto& r : std::vector<Ref<Toggle>>(mToggles)) {
        Toggle* other = r.get();
        if (!other || other == t) continue;
        other->Set(false, sendCallback);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : mToggles)
        if (r && r->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : mToggles)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& r : mToggles)
        if (r && r->isOn()) return r.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool saved = mAllowSwitchOff;
    // Switching off is allowed for the length of the loop; otherwise Set would turn the last
    // toggle straight back on. The saved setting is put back afterwards.
    mAllowSwitchOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(mToggles))
        if (r) r->Set(false, sendCallback);
    mAllowSwitchOff = saved;
}

// Repairs both ways a group can be out of step. If none is on and one is required, the first
// registered toggle is turned on; if several are on, the first of them stays on. With toggles A
// off, B on, C on, the result is B alone.
void ToggleGroup::EnsureValidState() {
    std::erase_if(mToggles, [](const Ref<Toggle>& r) { return !r; });
    if (!mAllowSwitchOff && !AnyTogglesOn() && !mToggles.empty()) {
        mToggles.front()->SetIsOn(true);
        NotifyToggleOn(mToggles.front().get());
    }
    auto on = ActiveToggles();
    if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("allowSwitchOff", mAllowSwitchOff);
}

// Toggle

void Toggle::Set(bool value, bool sendCallback) {
    if (mIsOn == value) return;
    // The new value is stored before the group is consulted, because AnyTogglesOn must already see
    // it.
    mIsOn = value;
    ToggleGroup* g = mJoined.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that needs one on, the last one on stays on.
        if (mIsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            mIsOn = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    ShowGraphic();
    if (sendCallback) mOnValueChanged.Invoke(mIsOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = mGraphic.get()) g->SetRendererAlpha(mIsOn ? 1.0f : 0.0f);
}

void Toggle::SetGraphic(Graphic* g) {
    mGraphic = Ref<Graphic>(g);
    ShowGraphic();
}

// mGroup is the group chosen for this toggle, while mJoined is the one whose list holds it now.
// They differ while the toggle is disabled. Leaving the old group first keeps the toggle out of
// two lists at once, and a null group only leaves.
void Toggle::JoinGroup(ToggleGroup* g) {
    if (ToggleGroup* old = mJoined.get()) old->UnregisterToggle(this);
    mJoined = Ref<ToggleGroup>(g);
    if (g) {
        g->RegisterToggle(this);
        // A toggle that joins while on wins over those already on in the group.
        if (mIsOn && isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
}

void Toggle::SetGroup(ToggleGroup* g) {
    mGroup = Ref<ToggleGroup>(g);
    if (isActiveAndEnabled()) JoinGroup(g);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!mIsOn);
}

void Toggle::OnEnable() {
    JoinGroup(mGroup.get());
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // Leaves the group's list but keeps mGroup, so OnEnable can join the same group again.
    JoinGroup(nullptr);
}

void Toggle::VisitFields(Visitor& v) {
    Selectable::VisitFields(v);
    v("isOn", mIsOn);
    v("group", mGroup);
    v("graphic", mGraphic);
    // Reading sets mIsOn without going through Set, so the graphic is refreshed here and no event
    // is sent. The group is joined later, in OnEnable.
    if (v.Reading()) ShowGraphic();
}

// Slider

float Slider::ClampValue(float v) const {
    // The bounds may be given in reverse order, and std::clamp requires the lower one first.
    float lo = std::min(mMin, mMax), hi = std::max(mMin, mMax);
    v = std::clamp(v, lo, hi);
    return mWholeNumbers ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool sendCallback) {
    float nv = ClampValue(v);
    if (nv == mValue) return;
    mValue = nv;
    UpdateVisuals();
    if (sendCallback) mOnValueChanged.Invoke(mValue);
}

void Slider::SetMinValue(float v) {
    if (v == mMin) return;
    mMin = v;
    // Set returns early if the value still fits, yet its place in the range has moved, hence the
    // separate UpdateVisuals. With value 5 in 0..10, raising the minimum to 2 keeps the 5 but
    // moves the normalized value from 0.5 to 0.375.
    Set(mValue, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == mMax) return;
    mMax = v;
    Set(mValue, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == mWholeNumbers) return;
    mWholeNumbers = v;
    Set(mValue, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An almost empty range counts as 0 and avoids dividing by zero. A reversed range works: value
    // 2 with minimum 10 and maximum 0 gives -8 / -10 = 0.8.
    if (std::abs(mMax - mMin) < 1e-6f) return 0;
    return std::clamp((mValue - mMin) / (mMax - mMin), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(mMin + (mMax - mMin) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::SetDirection(SliderDirection d) {
    mDirection = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    mFillRect = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    mHandleRect = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = (mDirection == SliderDirection::LeftToRight || mDirection == SliderDirection::RightToLeft) ? 0 : 1;
    bool reverse = mDirection == SliderDirection::RightToLeft || mDirection == SliderDirection::TopToBottom;
    float n = normalizedValue();
    if (RectTransform* fill = mFillRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reverse) lo[axis] = 1 - n;
        else hi[axis] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = mHandleRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reverse ? 1 - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    // The pointer is measured against the rectangle the handle moves in, else the one the fill
    // grows in, else the slider's own, so that the handle lands under the pointer.
    if (mHandleRect) area = mHandleRect->parentRect();
    if (!area && mFillRect) area = mFillRect->parentRect();
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    Rect r = area->rect();
    int axis = (mDirection == SliderDirection::LeftToRight || mDirection == SliderDirection::RightToLeft) ? 0 : 1;
    if (r.size()[axis] <= 0) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, eventData.pressEventCamera,
                                                                  local))
        return;
    // Local coordinates need not start at 0, so the rectangle's start is subtracted. With a start
    // of -100, a width of 200 and a pointer at 50, t is 0.75, which a reversed slider turns into
    // 0.25.
    float t = std::clamp((local[axis] - r.position()[axis]) / r.size()[axis], 0.0f, 1.0f);
    bool reverse = mDirection == SliderDirection::RightToLeft || mDirection == SliderDirection::TopToBottom;
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == InputButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::VisitFields(Visitor& v) {
    Selectable::VisitFields(v);
    v("minValue", mMin);
    v("maxValue", mMax);
    v("wholeNumbers", mWholeNumbers);
    v("value", mValue);
    v("direction", mDirection);
    v("fillRect", mFillRect);
    v("handleRect", mHandleRect);
    if (v.Reading()) {
        // Clamped only after all fields are read, since the result depends on the bounds and on
        // wholeNumbers. Assigning directly sends no event.
        mValue = ClampValue(mValue);
        UpdateVisuals();
    }
}

}  // namespace engine
