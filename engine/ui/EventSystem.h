#pragma once
// Routing of the pointer to UI and scene objects.
//
// Each frame, right after input is applied (the frame's Input phase), the
// current event system hit-tests every touch against the raycast targets:
// graphics with raycastTarget on active objects, on canvases that carry an
// enabled GraphicRaycaster, not blocked by a CanvasGroup (blocksRaycasts off)
// or clipped by a Mask above them. The top-most target in draw order wins
// (see Canvas.h; inside a canvas later siblings over earlier ones, children
// over parents). When no UI is hit, the scene raycaster (installed by the
// physics module) is asked with a ray from the main camera.
//
// From the hit object the events go to the first object up the hierarchy
// with a handler: pointer down on press, pointer up to the pressed object on
// release wherever it happens, click when the release is over the same
// handler and the pointer moved no more than the drag threshold (squared
// movement at most threshold squared), begin drag / drag / end drag to the
// drag handler once the pointer has moved beyond the threshold. A drag ends
// any chance of a click. A canceled touch gets pointer up and end drag but
// no click.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera;
class Graphic;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;  // none for a scene object
    glm::vec3 worldPosition{0.0f};
    glm::vec2 screenPosition{0.0f};
    float distance = 0;
    int32_t sortingOrder = 0;
    bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
public:
    int32_t pointerId = 0;  // the finger
    InputButton button = InputButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // what the pointer is over
    Ref<GameObject> pointerPress;     // the handler of the press (receives up and click)
    Ref<GameObject> rawPointerPress;  // what was hit at the press
    Ref<GameObject> pointerDrag;      // the drag handler
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int32_t clickCount = 0;
    float clickTime = 0;
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// Handler interfaces: a component derives from the ones it answers.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

namespace ExecuteEvents {

// A component receives events while it is a live, enabled behaviour on an
// active object (or any live component of an active object).
bool ShouldSendTo(const Component* c);

template <class H>
bool CanHandle(const GameObject* go) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    for (const auto& c : go->Components())
        if (dynamic_cast<H*>(c.get()) && ShouldSendTo(c.get())) return true;
    return false;
}

// The first object from `go` up to its root that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        if (CanHandle<H>(g)) return g;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls the handlers of H on `go`; an exception is logged and the others still run.
template <class H>
bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    if (!go || !go->IsAlive()) return false;
    std::vector<Ref<Component>> list;
    for (const auto& c : go->Components())
        if (dynamic_cast<H*>(c.get())) list.emplace_back(c.get());
    bool any = false;
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || !ShouldSendTo(c)) continue;
        Guarded("a pointer event handler", c, [&] { (dynamic_cast<H*>(c)->*fn)(data); });
        any = true;
    }
    return any;
}

// Execute on the first handler up the hierarchy; returns the object that handled it.
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, data, fn);
    return target;
}

}  // namespace ExecuteEvents

class EventSystem : public Behaviour {
public:
    EventSystem();
    ~EventSystem() override;

    // The first enabled event system on an active object, or none.
    static EventSystem* current();

    // Pixels the pointer may move and still click; beyond it a drag starts.
    int32_t pixelDragThreshold() const { return mDragThreshold; }
    void SetPixelDragThreshold(int32_t px) { mDragThreshold = px < 0 ? 0 : px; }

    GameObject* currentSelectedGameObject() const { return mSelected.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Whether a UI target is under the pointer now: -1 (the default) is the
    // mouse position (which a touch also moves), 0 and up a finger.
    bool IsPointerOverGameObject(int32_t pointerId = -1) const;
    // The same through the current event system; false when there is none.
    static bool IsPointerOverUi();

    // Every UI target under the screen point, top-most first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    static std::vector<RaycastResult> RaycastUi(const glm::vec2& screenPoint);
    // The top-most UI target, else the scene object, under the point.
    static RaycastResult RaycastTop(const glm::vec2& screenPoint, bool includeScene = true);

    // The scene's pointer targets (colliders), set by the physics module.
    static void SetSceneRaycaster(std::function<GameObject*(const Ray&)> raycaster);
    static bool HasSceneRaycaster();

    // Who may take a press: asked with the top-most target at the point (a
    // UI object, a scene object or none). A refused press reaches nothing
    // (no down, click or drag) and its point counts as over UI, so scene
    // objects polled under it are not picked either. Unset, every press is
    // taken. One filter at a time; a later one replaces it.
    static void SetPressFilter(std::function<bool(GameObject* hit)> filter);
    static void ClearPressFilter();
    static bool MayPress(GameObject* hit);

    // The state of a pressed finger, or none.
    const PointerEventData* GetPointerData(int32_t pointerId) const;

    // One frame of event routing; run after input by the frame loop.
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Visitor& v) override;

private:
    void Press(PointerEventData& pd);
    void Release(PointerEventData& pd, bool canceled);
    void Move(PointerEventData& pd);
    void DeselectIfSelectionChanged(GameObject* pressed);
    bool Tap(const PointerEventData& pd) const;
    void RememberOverUi(const glm::vec2& point, bool over) const;

    int32_t mDragThreshold = 10;
    Ref<GameObject> mSelected;
    std::map<int32_t, PointerEventData> mPointers;
    // The frame's answers to "is a UI target at this point", from its raycasts.
    mutable int32_t mOverUiFrame = -1;
    mutable std::vector<std::pair<glm::vec2, bool>> mOverUi;
};

}  // namespace engine
