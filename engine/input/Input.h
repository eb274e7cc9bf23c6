#pragma once
// Pointer, touch and text input, fed by the host. Injected events take effect
// at the next frame's Input phase, so a press and its release are seen in
// different frames: GetMouseButtonDown and GetMouseButtonUp are each true for
// exactly one frame. Screen coordinates: pixels, origin bottom-left, y up.
//
// The single pointer (InjectPointerDown/Move/Up) is touch 0 and mouse button 0
// at once, and a touch with finger 0 also moves the mouse position, as on a
// phone. Per frame and per finger, a press or a release ends that finger's
// events for the frame; later ones wait for the next frame. Moves in between
// are merged into one.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 rawPosition{0.0f};   // where the touch began
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    float deltaTime = 0;
    int32_t tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Touches of this frame, in the order they began. Ended and canceled
    // touches are listed for the one frame of their end.
    static int32_t touchCount() { return static_cast<int32_t>(sTouches.size()); }
    static Touch GetTouch(int32_t index);
    static const std::vector<Touch>& touches() { return sTouches; }

    static glm::vec3 mousePosition() { return glm::vec3(sMousePosition, 0.0f); }
    // Buttons 0 (the pointer), 1 (right) and 2 (middle).
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // Text typed this frame: "\b" is a backspace, "\n" ends an edit.
    static const std::string& inputString() { return sInputString; }

    // Host side.
    static void InjectPointerDown(float x, float y);
    // With the pointer pressed this drags touch 0; otherwise it only moves the mouse.
    static void InjectPointerMove(float x, float y);
    static void InjectPointerUp(float x, float y);
    static void InjectTouch(int32_t fingerId, TouchPhase phase, float x, float y);
    static void InjectMouseButton(int32_t button, bool down);
    static void InjectText(const std::string& utf8);
    static bool HasPendingEvents() { return !sQueue.empty(); }

    // Applies queued events; run by the frame loop's Input phase.
    static void ProcessFrame();
    // Called at the end of every ProcessFrame, in the order added (the UI event system).
    static int32_t AddFrameListener(std::function<void()> fn);
    static void RemoveFrameListener(int32_t id);
    // Drops all touches, pressed buttons and queued events (tests, restarts).
    static void Reset();

private:
    enum class EventKind { Touch, PointerMove, Button, Text };
    struct Event {
        EventKind kind;
        int32_t id = 0;  // finger or button
        TouchPhase phase = TouchPhase::Began;
        glm::vec2 position{0.0f};
        bool down = false;
        std::string text;
    };
    static void Enqueue(Event e) { sQueue.push_back(std::move(e)); }

    static inline std::vector<Touch> sTouches;
    static inline std::deque<Event> sQueue;
    static inline glm::vec2 sMousePosition{0.0f};
    static inline bool sHeld[3] = {false, false, false};
    static inline bool sDown[3] = {false, false, false};
    static inline bool sUp[3] = {false, false, false};
    static inline std::string sInputString;
};

}  // namespace engine
