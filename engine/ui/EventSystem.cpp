/*
 * Turns the frame's touches into pointer events for UI and scene objects. Once input is applied,
 * the canvases are put in place and the current event system takes each touch: it finds what is
 * topmost under it, then presses, moves or releases according to the touch's phase. A record per
 * finger carries the press and drag targets from one frame to the next. Hit tests run over a
 * stored list of raycast targets, rebuilt when targets, canvases or the hierarchy change, and a
 * press filter can withhold objects from presses. Whether a point is covered by UI is remembered
 * for the rest of the frame.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"

namespace engine {

ENGINE_REGISTER_CLASS(EventSystem);

namespace {

// Holds enabled event systems in the order they were enabled; current() takes the first that is
// usable. Being built on first use, the list is there even for code that runs during static
// initialisation.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

std::function<GameObject*(const Ray&)>& SceneHook() {
    static std::function<GameObject*(const Ray&)> fn;
    return fn;
}

std::function<bool(GameObject*)>& PressFilter() {
    static std::function<bool(GameObject*)> fn;
    return fn;
}

// Events are routed right after the frame's input is applied.
[[maybe_unused]] const int32_t kRouting = Input::AddFrameListener([] {
    // Must come before Process, or touches would be tested against rectangles laid out for an
    // earlier screen size or camera position.
    Canvas::UpdateRootCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process();
});

// One graphic under the point. The camera is null for canvases seen without one, and distance is
// then 0; canvasDistance is filled in only after all hits are gathered.
struct Hit {
    Graphic* graphic;
    Canvas* sorting;
    Camera* camera;
    glm::vec3 world;
    float distance;
    float canvasDistance;  // of the sorting canvas from its camera
    uint32_t order;        // place in the hierarchy, depth first
};

// True when `a` is drawn over `b`: overlay over camera canvases, then the
// higher camera depth, the higher sorting order, the nearer canvas, and last
// the later place in the hierarchy (children after parents).
bool DrawnOver(const Hit& a, const Hit& b) {
    // A camera-mode canvas without a camera also counts as overlay here. The last test, on order,
    // cannot tie because each target has its own number, which gives std::sort a strict order.
    bool aOverlay = a.camera == nullptr, bOverlay = b.camera == nullptr;
    if (aOverlay != bOverlay) return aOverlay;
    float aDepth = aOverlay ? 0.0f : a.camera->depth(), bDepth = bOverlay ? 0.0f : b.camera->depth();
    if (aDepth != bDepth) return aDepth > bDepth;
    if (a.sorting->sortingOrder() != b.sorting->sortingOrder()) return a.sorting->sortingOrder() > b.sorting->sortingOrder();
    if (a.canvasDistance != b.canvasDistance) return a.canvasDistance < b.canvasDistance;
    return a.order > b.order;
}

// Measures depth along the view direction, not the straight line: a canvas 30 to the side and 40
// ahead is at 40, not 50.
float CanvasDistance(const Canvas* canvas, const Camera* cam) {
    if (!cam) return 0;
    const Transform* ct = cam->transform();
    return glm::dot(canvas->transform()->position() - ct->position(), ct->forward());
}

// The raycast targets grouped by their canvas, each with its place in the
// hierarchy; made again when targets, canvases or the hierarchy change.
struct Target {
    Graphic* graphic;
    uint32_t order;
};
struct CanvasTargets {
    Canvas* canvas;
    std::vector<Target> targets;
};
// The canvas generation starts at 1 and only rises, so the zeros here make the first lookup build
// the lists.
struct TargetCache {
    uint64_t targetsVersion = 0, canvasGeneration = 0, hierarchyVersion = 0;
    std::vector<CanvasTargets> canvases;
};

TargetCache& Cache() {
    static TargetCache cache;
    return cache;
}

void RefreshTargets() {
    TargetCache& c = Cache();
    if (c.targetsVersion == Graphic::RaycastTargetsVersion() && c.canvasGeneration == Canvas::Generation() &&
        c.hierarchyVersion == Transform::HierarchyVersion())
        return;
    // Noted before the lists are made, so a change that happens during the rebuild leads to
    // another one at the next call.
    c.targetsVersion = Graphic::RaycastTargetsVersion();
    c.canvasGeneration = Canvas::Generation();
    c.hierarchyVersion = Transform::HierarchyVersion();
    c.canvases.clear();
    struct Placed {
        std::vector<int32_t> path;
        Graphic* graphic;
        Canvas* canvas;
    };
    std::vector<Placed> placed;
    for (Graphic* g : Graphic::RaycastTargets()) {
        Canvas* canvas = g->canvas();
        if (!canvas || !g->rectTransform()) continue;
        // Sibling indices from the root down to the graphic. Compared as lists they give
        // depth-first order: {0,2} comes before its child {0,2,1}, which comes before {0,3}.
        std::vector<int32_t> path;
        for (const Transform* t = g->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
        std::reverse(path.begin(), path.end());
        placed.push_back({std::move(path), g, canvas});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.path < b.path; });
    for (size_t i = 0; i < placed.size(); ++i) {
        auto it = std::find_if(c.canvases.begin(), c.canvases.end(),
                               [&](const CanvasTargets& ct) { return ct.canvas == placed[i].canvas; });
        if (it == c.canvases.end()) it = c.canvases.insert(c.canvases.end(), {placed[i].canvas, {}});
        // The number is the place among the targets of all canvases, not within this one, so hits
        // on different canvases can be compared.
        it->targets.push_back({placed[i].graphic, static_cast<uint32_t>(i)});
    }
}

// Hit-tests the raycast targets of canvases that take input; stops at the
// first hit when `any`. The list is reused by the next call.
const std::vector<Hit>& Collect(const glm::vec2& point, bool any) {
    static std::vector<Hit> hits;
    hits.clear();
    RefreshTargets();
    for (const CanvasTargets& ct : Cache().canvases) {
        Canvas* canvas = ct.canvas;
        // Activity is checked at each call and not when the lists are made, so the lists may hold
        // canvases that are switched off.
        if (!canvas->isActiveAndEnabled() || !canvas->raycaster()) continue;
        Camera* cam = canvas->rootCanvas()->EventCamera();
        if (cam && !cam->pixelRect().Contains(point)) continue;
        const Ray ray = RectTransformUtility::ScreenPointToRay(cam, point);
        Canvas* sorting = nullptr;
        for (const Target& target : ct.targets) {
            Graphic* g = target.graphic;
            const RectTransform* rt = g->rectTransform();
            const glm::mat4& m = rt->WorldMatrix();
            // The first two columns of the world matrix are the rectangle's right and up axes.
            // Their cross product need not have length 1, as its length cancels out in the
            // division below.
            glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
            float denom = glm::dot(normal, ray.direction);
            // The ray runs along the rectangle's plane, or a scale of zero has flattened the
            // rectangle; there is no single point to test.
            if (denom == 0) continue;
            // Distance along the ray to the plane: from z = 0 looking along +z at a rectangle at z
            // = 10, t is 10 for a direction of length 1.
            float t = glm::dot(normal, glm::vec3(m[3]) - ray.origin) / denom;
            // What lies behind the camera is not hit. Without a camera the ray only marks a screen
            // point, so a rectangle on either side of its origin counts.
            if (cam && t < 0) continue;
            glm::vec3 world = ray.GetPoint(t);
            // In the rectangle's own space its rotation and scale drop out, and a plain bounds
            // test is enough.
            glm::vec2 local(rt->WorldInverse() * glm::vec4(world, 1.0f));
            if (!rt->rect().Contains(local)) continue;
            if (!g->IsRaycastLocationValid(point, cam)) continue;
            if (!sorting) sorting = canvas->sortingCanvas();
            hits.push_back({g, sorting, cam, world, cam ? t : 0.0f, 0.0f, target.order});
            // This way out leaves the hits unsorted and without canvas distances, so it serves
            // only to ask whether there is a hit.
            if (any) return hits;
        }
    }
    for (auto& h : hits) h.canvasDistance = CanvasDistance(h.sorting, h.camera);
    std::sort(hits.begin(), hits.end(), DrawnOver);
    return hits;
}

RaycastResult ToResult(const Hit& h, const glm::vec2& point) {
    RaycastResult r;
    r.gameObject = Ref<GameObject>(h.graphic->gameObject());
    r.graphic = h.graphic;
    r.worldPosition = h.world;
    r.screenPosition = point;
    r.distance = h.distance;
    r.sortingOrder = h.sorting->sortingOrder();
    return r;
}

// UI hits use the camera of their root canvas. A hit without a graphic came from the scene hook,
// which is asked through the main camera.
Camera* CameraOf(const RaycastResult& r) {
    if (r.graphic) {
        Canvas* c = r.graphic->canvas();
        return c ? c->rootCanvas()->EventCamera() : nullptr;
    }
    return r.gameObject ? Camera::main() : nullptr;
}

// Starts at the object itself and climbs, passing over selectables that are inactive or disabled;
// a null object gives null.
Selectable* SelectableAbove(GameObject* go) {
    for (GameObject* g = go; g;) {
        if (auto* s = g->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace

// Behaviours have a switch of their own and must be active and enabled; for other components it is
// enough that their object is active in the hierarchy.
bool ExecuteEvents::ShouldSendTo(const Component* c) {
    if (!c || !c->IsAlive() || c->IsDestroying()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() { std::erase(Systems(), this); }

EventSystem* EventSystem::current() {
    for (EventSystem* es : Systems())
        if (es->IsAlive() && es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
}

// The finger records go too. A touch still held when the system is enabled again has no press or
// drag target, so its moves send nothing.
void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    mPointers.clear();
}

void EventSystem::VisitFields(Visitor& v) {
    Behaviour::VisitFields(v);
    v("pixelDragThreshold", mDragThreshold);
    if (v.Reading()) SetPixelDragThreshold(mDragThreshold);
}

void EventSystem::SetSceneRaycaster(std::function<GameObject*(const Ray&)> raycaster) {
    SceneHook() = std::move(raycaster);
}
bool EventSystem::HasSceneRaycaster() { return static_cast<bool>(SceneHook()); }

void EventSystem::SetPressFilter(std::function<bool(GameObject*)> filter) {
    PressFilter() = std::move(filter);
    // A restart inside the process starts without it.
    Statics::OnReset([] { PressFilter() = nullptr; });
}
void EventSystem::ClearPressFilter() { PressFilter() = nullptr; }

// Without a filter everything may be pressed. The filter is also asked with null, when a point
// hits nothing, so it must accept that.
bool EventSystem::MayPress(GameObject* hit) {
    const auto& filter = PressFilter();
    return !filter || filter(hit);
}

std::vector<RaycastResult> EventSystem::RaycastUi(const glm::vec2& point) {
    std::vector<RaycastResult> out;
    const auto& hits = Collect(point, false);
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(ToResult(h, point));
    return out;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results = RaycastUi(data.position);
}

// UI comes before the scene however near the scene object is. The result is a copy, so it outlives
// the shared hit list.
RaycastResult EventSystem::RaycastTop(const glm::vec2& point, bool includeScene) {
    const auto& hits = Collect(point, false);
    if (!hits.empty()) return ToResult(hits.front(), point);
    RaycastResult r;
    if (!includeScene || !SceneHook()) return r;
    Camera* cam = Camera::main();
    if (!cam || !cam->pixelRect().Contains(point)) return r;
    Ray ray = cam->ScreenPointToRay(point);
    if (GameObject* go = SceneHook()(ray)) {
        r.gameObject = Ref<GameObject>(go);
        r.screenPosition = point;
        // The hook gives back only an object, so the position is the object's own and not the
        // point where the ray met it; the distance is that position measured along the ray. The
        // graphic stays empty, which marks this as a scene hit.
        r.worldPosition = go->transform()->position();
        r.distance = glm::dot(r.worldPosition - ray.origin, ray.direction);
    }
    return r;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    glm::vec2 p;
    // A negative id means the mouse. An id with no touch in this frame is over nothing.
    if (pointerId < 0) {
        p = glm::vec2(Input::mousePosition());
    } else {
        const Touch* found = nullptr;
        for (const Touch& t : Input::touches())
            if (t.fingerId == pointerId) found = &t;
        if (!found) return false;
        p = found->position;
    }
    // Answered from this frame's raycasts where one was made at that point.
    if (mOverUiFrame != Time::frameCount()) {
        mOverUiFrame = Time::frameCount();
        mOverUi.clear();
    }
    // Only an exactly equal point counts. Process stores the points of the touches it has handled,
    // so asking about one of them later in the frame costs no new raycast.
    for (const auto& [at, over] : mOverUi)
        if (at == p) return over;
    bool over = !Collect(p, true).empty();
    // A point no press may reach is as good as covered.
    if (PressFilter() && !MayPress(RaycastTop(p).gameObject.get())) over = true;
    mOverUi.emplace_back(p, over);
    return over;
}

bool EventSystem::IsPointerOverUi() {
    EventSystem* es = current();
    return es && es->IsPointerOverGameObject();
}

const PointerEventData* EventSystem::GetPointerData(int32_t pointerId) const {
    auto it = mPointers.find(pointerId);
    return it == mPointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = mSelected.get();
    if (old == go) return;
    // Stored before the callbacks run, so that code in OnDeselect already sees the new selection.
    mSelected = Ref<GameObject>(go);
    if (old)
        for (auto* s : old->GetComponents<Selectable>()) s->OnDeselect();
    // OnDeselect may itself have selected something else; the object asked for is then no longer
    // selected and must not be told that it is.
    if (go && mSelected.get() == go)
        for (auto* s : go->GetComponents<Selectable>()) s->OnSelect();
}

// Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and is
// still a tap, while (8, 8) gives 128 and is not.
bool EventSystem::Tap(const PointerEventData& pd) const {
    glm::vec2 d = pd.position - pd.pressPosition;
    float limit = static_cast<float>(mDragThreshold);
    return glm::dot(d, d) <= limit * limit;
}

void EventSystem::RememberOverUi(const glm::vec2& point, bool over) const {
    if (mOverUiFrame != Time::frameCount()) {
        mOverUiFrame = Time::frameCount();
        mOverUi.clear();
    }
    // Process has the newer answer, so one given earlier in the frame for the same point is
    // replaced and not doubled.
    for (auto& entry : mOverUi)
        if (entry.first == point) {
            entry.second = over;
            return;
        }
    mOverUi.emplace_back(point, over);
}

void EventSystem::Process() {
    // A copy, so the handlers called below cannot change the list under the loop.
    std::vector<Touch> touches = Input::touches();
    std::set<int32_t> seen;
    for (const Touch& t : touches) {
        seen.insert(t.fingerId);
        // Finger ids are used again, so a new touch must not inherit the press or drag of an old
        // one.
        if (t.phase == TouchPhase::Began) mPointers.erase(t.fingerId);
        auto [it, fresh] = mPointers.try_emplace(t.fingerId);
        PointerEventData& pd = it->second;
        if (fresh) pd.pointerId = t.fingerId;
        pd.position = t.position;
        pd.delta = t.deltaPosition;
        pd.pointerCurrentRaycast = RaycastTop(t.position);
        // A hit on a scene object does not count as UI, but a point the press filter refuses does.
        RememberOverUi(t.position, pd.pointerCurrentRaycast.graphic != nullptr ||
                                       !MayPress(pd.pointerCurrentRaycast.gameObject.get()));
        pd.pointerEnter = pd.pointerCurrentRaycast.gameObject;
        pd.enterEventCamera = CameraOf(pd.pointerCurrentRaycast);
        switch (t.phase) {
            case TouchPhase::Began: Press(pd); break;
            case TouchPhase::Ended: Release(pd, false); break;
            case TouchPhase::Canceled: Release(pd, true); break;
            default:
                // A touch held since before this event system existed takes no part.
                if (!fresh) Move(pd);
                break;
        }
        // Removed only after Release, so handlers can still find the record through GetPointerData
        // while the touch ends.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) mPointers.erase(t.fingerId);
    }
    // Drops fingers that vanished from the touch list without an ended or canceled phase.
    std::erase_if(mPointers, [&](const auto& p) { return !seen.count(p.first); });
}

// Only clears the selection; it selects nothing new. Pressing the label inside the selected button
// leads up to that button and keeps it selected, while a press on empty space clears it.
void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
    Selectable* s = SelectableAbove(pressed);
    GameObject* target = s ? s->gameObject() : nullptr;
    if (target != mSelected.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Press(PointerEventData& pd) {
    pd.eligibleForClick = true;
    pd.delta = glm::vec2(0.0f);
    pd.dragging = false;
    pd.useDragThreshold = true;
    pd.pressPosition = pd.position;
    pd.pointerPressRaycast = pd.pointerCurrentRaycast;
    pd.pressEventCamera = pd.enterEventCamera;
    Ref<GameObject> over = pd.pointerCurrentRaycast.gameObject;
    // A refused object is treated as empty space: the selection is still cleared, but no handler
    // hears of the press and there is no drag target.
    if (over && !MayPress(over.get())) over.reset();
    DeselectIfSelectionChanged(over.get());
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over.get(), pd, &IPointerDownHandler::OnPointerDown);
    // Objects that handle clicks but not pointer-down become the press target here, without which
    // Release would not click them.
    if (!pressed && over) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    pd.clickCount = 1;
    pd.clickTime = Time::unscaledTime();
    pd.pointerPress = Ref<GameObject>(pressed);
    pd.rawPointerPress = over;
    // Only the candidate is chosen now; the drag begins in Move.
    pd.pointerDrag = Ref<GameObject>(over ? ExecuteEvents::GetEventHandler<IDragHandler>(over.get()) : nullptr);
}

// The order is pointer-up, click, then end of drag. A canceled touch still sends pointer-up and
// the end of a drag, so that handlers can undo their pressed state, but no click.
void EventSystem::Release(PointerEventData& pd, bool canceled) {
    ExecuteEvents::Execute<IPointerUpHandler>(pd.pointerPress.get(), pd, &IPointerUpHandler::OnPointerUp);
    GameObject* over = pd.pointerCurrentRaycast.gameObject.get();
    GameObject* clickHandler = over ? ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) : nullptr;
    // The click goes through only if the finger ends over the same click handler it pressed. The
    // tap distance is tested again because an ending touch goes straight here, and its last step
    // may have been too long.
    if (!canceled && pd.pointerPress && pd.pointerPress.get() == clickHandler && pd.eligibleForClick && Tap(pd))
        ExecuteEvents::Execute<IPointerClickHandler>(pd.pointerPress.get(), pd, &IPointerClickHandler::OnPointerClick);
    pd.eligibleForClick = false;
    pd.pointerPress.reset();
    pd.rawPointerPress.reset();
    if (pd.dragging && pd.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(pd.pointerDrag.get(), pd, &IEndDragHandler::OnEndDrag);
    pd.dragging = false;
    pd.pointerDrag.reset();
}

void EventSystem::Move(PointerEventData& pd) {
    bool withinTap = Tap(pd);
    // Not given back during this touch: a finger that strays too far and returns does not click.
    if (!withinTap) pd.eligibleForClick = false;
    if (!pd.pointerDrag || !pd.IsPointerMoving()) return;
    // A drag waits for the finger to leave the tap distance, unless useDragThreshold has been
    // turned off, in which case the first movement starts it.
    if (!pd.dragging && (!pd.useDragThreshold || !withinTap)) {
        ExecuteEvents::Execute<IBeginDragHandler>(pd.pointerDrag.get(), pd, &IBeginDragHandler::OnBeginDrag);
        pd.dragging = true;
    }
    if (!pd.dragging) return;
    // When another object than the pressed one takes the drag, as when a list is dragged by a
    // button in it, the pressed one is let go now and loses its click.
    if (pd.pointerPress.get() != pd.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(pd.pointerPress.get(), pd, &IPointerUpHandler::OnPointerUp);
        pd.eligibleForClick = false;
        pd.pointerPress.reset();
        pd.rawPointerPress.reset();
    }
    // Asked again because the handlers called above may have removed the drag target.
    if (pd.pointerDrag) ExecuteEvents::Execute<IDragHandler>(pd.pointerDrag.get(), pd, &IDragHandler::OnDrag);
}

}  // namespace engine
