/*
 * Turns events queued by the Inject methods into the touch, button and text state that game code
 * polls for one frame. ProcessFrame first ages the touches of the previous frame, then applies
 * queued events until a finger or button has had its one press or release, holding back what
 * follows. From the result it derives movement and phases, copies touch 0 into the mouse position
 * and button 0, and finally calls the frame listeners, which therefore see finished state. The
 * state is static and unlocked, so injecting and polling belong on the thread that runs
 * ProcessFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The frame loop applies input first thing in every frame.
[[maybe_unused]] const int32_t kInputSystem =
    World::Get().AddSystem(SystemPhase::Input, [] { Input::ProcessFrame(); });

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// listener.
struct Listeners {
    std::vector<std::pair<int32_t, std::function<void()>>> list;
    int32_t next = 1;
};
// Built on first use, so a listener can be added during static initialization, before this file's
// own statics exist.
Listeners& FrameListeners() {
    static Listeners l;
    return l;
}

bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

std::string Where(float x, float y) {
    return "(" + std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(y)) + ")";
}
}  // namespace

// A bad index is logged and yields a default Touch, whose phase is Began, so check touchCount()
// first.
Touch Input::GetTouch(int32_t index) {
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                   std::to_string(touchCount()) + " touches)");
        return Touch{};
    }
    return sTouches[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int32_t button) { return button >= 0 && button < 3 && sDown[button]; }
bool Input::GetMouseButton(int32_t button) { return button >= 0 && button < 3 && sHeld[button]; }
bool Input::GetMouseButtonUp(int32_t button) { return button >= 0 && button < 3 && sUp[button]; }

void Input::InjectPointerDown(float x, float y) { InjectTouch(0, TouchPhase::Began, x, y); }
void Input::InjectPointerUp(float x, float y) { InjectTouch(0, TouchPhase::Ended, x, y); }
void Input::InjectPointerMove(float x, float y) {
    Event e{EventKind::PointerMove};
    e.position = {x, y};
    Enqueue(std::move(e));
}

void Input::InjectTouch(int32_t fingerId, TouchPhase phase, float x, float y) {
    if (fingerId < 0) {
        Log::Error("Input.InjectTouch: finger id " + std::to_string(fingerId) + " is negative; ignored");
        return;
    }
    // Stationary is not an event: ProcessFrame gives that phase to a touch that did not move.
    if (phase == TouchPhase::Stationary) return;
    Event e{EventKind::Touch};
    e.id = fingerId;
    e.phase = phase;
    e.position = {x, y};
    Enqueue(std::move(e));
}

void Input::InjectMouseButton(int32_t button, bool down) {
    if (button < 0 || button > 2) {
        Log::Error("Input.InjectMouseButton: button " + std::to_string(button) + " is not 0, 1 or 2; ignored");
        return;
    }
    // Button 0 has no event of its own. It goes in as touch 0, because ProcessFrame overwrites
    // button 0 from that touch every frame.
    if (button == 0) {
        InjectTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, sMousePosition.x, sMousePosition.y);
        return;
    }
    Event e{EventKind::Button};
    e.id = button;
    e.down = down;
    Enqueue(std::move(e));
}

void Input::InjectText(const std::string& utf8) {
    if (utf8.empty()) return;
    Event e{EventKind::Text};
    e.text = utf8;
    Enqueue(std::move(e));
}

void Input::ProcessFrame() {
    // Touches that ended were visible for one frame and go now, before events apply; otherwise a
    // held-back press of the same finger would be ignored as already down.
    std::erase_if(sTouches, [](const Touch& t) { return Finished(t.phase); });
    // Positions at the start of the frame, index for index with sTouches. Each touch added below
    // must add an entry here too, as the movement step relies on it.
    std::vector<glm::vec2> start;
    start.reserve(sTouches.size());
    for (auto& t : sTouches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        t.deltaTime = Time::unscaledDeltaTime();
        start.push_back(t.position);
    }
    // Starts at 1 because button 0 is derived from touch 0 further down.
    for (int i = 1; i < 3; ++i) sDown[i] = sUp[i] = false;
    sInputString.clear();

    // The pointer leads into sTouches, so it is invalid once a touch has been added.
    auto find = [](int32_t id) -> Touch* {
        for (auto& t : sTouches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    // Most frames bring no events: the held-back queue (a deque allocates even
    // when empty) is only made when there are some.
    if (!sQueue.empty()) {
        // Fingers and buttons that have had their press or release this frame. For a press at (10,
        // 10), a move to (15, 10) and a release there, all queued together, this frame shows Began
        // at (10, 10); the next shows Ended with a delta of (5, 0).
        std::set<int32_t> doneFingers, doneButtons;
        std::deque<Event> later;
        for (auto& e : sQueue) {
            switch (e.kind) {
                case EventKind::Text:
                    sInputString += e.text;
                    break;
                case EventKind::Button:
                    if (doneButtons.count(e.id)) {
                        later.push_back(std::move(e));
                    } else if (e.down != sHeld[e.id]) {
                        sHeld[e.id] = e.down;
                        (e.down ? sDown : sUp)[e.id] = true;
                        doneButtons.insert(e.id);
                    }
                    break;
                case EventKind::PointerMove:
                    // A pointer move belongs to finger 0, so it must not overtake that finger's
                    // held-back events.
                    if (doneFingers.count(0)) {
                        later.push_back(std::move(e));
                    } else if (Touch* t = find(0)) {
                        t->position = e.position;
                    } else {
                        sMousePosition = e.position;
                    }
                    break;
                case EventKind::Touch: {
                    if (doneFingers.count(e.id)) {
                        later.push_back(std::move(e));
                        break;
                    }
                    Touch* t = find(e.id);
                    if (e.phase == TouchPhase::Began) {
                        if (t) {
                            Log::Warn("Input: press of finger " + std::to_string(e.id) + " at " +
                                      Where(e.position.x, e.position.y) + " while it is already down; ignored");
                            break;
                        }
                        Touch n;
                        n.fingerId = e.id;
                        n.position = n.rawPosition = e.position;
                        n.deltaTime = Time::unscaledDeltaTime();
                        n.phase = TouchPhase::Began;
                        sTouches.push_back(n);
                        start.push_back(e.position);
                        doneFingers.insert(e.id);
                    } else if (!t) {
                        if (Finished(e.phase))
                            Log::Warn("Input: release of finger " + std::to_string(e.id) + " at " +
                                      Where(e.position.x, e.position.y) + " that is not down; ignored");
                    } else {
                        // Only the position is stored, so several moves in a frame merge and the
                        // last one wins.
                        t->position = e.position;
                        if (Finished(e.phase)) {
                            t->phase = e.phase;
                            doneFingers.insert(e.id);
                        }
                    }
                    break;
                }
            }
        }
        // Held-back events keep their order and stand ahead of anything the listeners inject
        // below.
        sQueue = std::move(later);
    }

    for (size_t i = 0; i < sTouches.size(); ++i) {
        Touch& t = sTouches[i];
        // A new touch has no previous position, so its delta stays zero.
        if (t.phase == TouchPhase::Began) continue;
        t.deltaPosition = t.position - start[i];
        // Compares the ends of the frame only: a move from (10, 10) to (14, 10) and back leaves
        // the touch Stationary. An ended touch keeps its phase but still gets its last delta.
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
    }

    // Canceled counts as a button release too. Once the touch has left the list, button 0 is
    // cleared and the mouse stays at its last position.
    if (Touch* t0 = find(0)) {
        sMousePosition = t0->position;
        sDown[0] = t0->phase == TouchPhase::Began;
        sUp[0] = Finished(t0->phase);
        sHeld[0] = !sUp[0];
    } else {
        sDown[0] = sUp[0] = sHeld[0] = false;
    }

    // The listeners as they stand now (one may add or remove others), copied
    // into a kept list rather than a new one every frame.
    static std::vector<std::pair<int32_t, std::function<void()>>> kept;
    // Set while listeners run. If one of them calls ProcessFrame again, the inner call uses its
    // own list instead of overwriting the one being iterated.
    static bool busy = false;
    std::vector<std::pair<int32_t, std::function<void()>>> own;
    auto& listeners = busy ? own : kept;
    const bool outer = !busy;
    busy = true;
    listeners = FrameListeners().list;
    // Runs over the copy, so a listener removed during this pass is still called in it, and one
    // added waits for the next.
    for (auto& [id, fn] : listeners) Guarded("an input listener", nullptr, fn);
    // Clearing frees the copied functions and what they captured but keeps the vector's capacity
    // for the next frame.
    if (outer) {
        listeners.clear();
        busy = false;
    }
}

int32_t Input::AddFrameListener(std::function<void()> fn) {
    int32_t id = FrameListeners().next++;
    FrameListeners().list.emplace_back(id, std::move(fn));
    return id;
}

void Input::RemoveFrameListener(int32_t id) {
    std::erase_if(FrameListeners().list, [id](const auto& p) { return p.first == id; });
}

// Frame listeners stay registered, as does their id counter.
void Input::Reset() {
    sTouches.clear();
    sQueue.clear();
    sMousePosition = glm::vec2(0.0f);
    for (int i = 0; i < 3; ++i) sHeld[i] = sDown[i] = sUp[i] = false;
    sInputString.clear();
}

}  // namespace engine
