#pragma once
// The window's mouse, touch and keyboard as the engine's input, through the
// same calls the scripts' press, release and drag use. The left button is the
// pointer (finger 0). A right drag drags finger 0 too, once it has moved past
// the tap distance, and lets go without a click, so it only pans. The wheel
// is a short two-finger pinch around the mouse (fingers 1 and 2, let go
// without a click). Real touches are fingers, the first one finger 0.

#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include <glm/glm.hpp>

union SDL_Event;

namespace app::window {

class InputBridge {
public:
    // Finger spread of one wheel notch, in screen pixels.
    static constexpr float kWheelPinch = 400;
    // How far a right drag goes before it takes the pointer (beyond a tap's reach).
    static constexpr float kRightDragStart = 6;

    // Window points to screen pixels: window and drawable sizes.
    void SetSizes(const glm::ivec2& window, const glm::ivec2& drawable);
    // True when the event was input (mouse, touch, wheel, text, keys).
    bool Handle(const SDL_Event& e);
    // Once a game frame, before it: starts a wheel pinch that waits.
    void BeforeFrame();
    // The window lost the focus: the release of a held button goes to
    // another window, so the pointer lets go now, as a cancel (no click).
    void FocusLost();
    // The focus is back: see whether that held button was let go elsewhere.
    void FocusGained();
    // The mouse's buttons as they really are (an SDL_BUTTON mask), read
    // while SDL may count a button held that was let go over another window
    // (SDL_GetGlobalMouseState unless set).
    void SetButtonReader(std::function<uint32_t()> reader) { mRealButtons = std::move(reader); }

    // Screen pixels (origin bottom-left) of a window point.
    glm::vec2 ToScreen(float x, float y) const;

private:
    void Wheel(float notches);
    int32_t FreeFinger() const;
    void CheckMissedRelease();
    // A button's press or release at the mouse, as SDL's event for it does.
    void Button(uint8_t button, bool down);
    bool Held(uint8_t button) const;

    glm::vec2 mScale{1.0f};
    float mDrawableHeight = 0;
    glm::vec2 mMouse{0.0f};
    bool mLeftDown = false;
    // A left or right button held at a focus loss may be let go over another
    // window, where SDL does not see it; SDL then drops the next press (only
    // its release comes), so that press is made up here.
    // MaybeHeld: it may still be held; Swallowed: it was seen up since.
    enum class Missed { None, MaybeHeld, Swallowed };
    std::array<Missed, 2> mMissed{};  // left, right
    std::function<uint32_t()> mRealButtons;
    bool mRightDown = false, mRightDragging = false;
    glm::vec2 mRightStart{0.0f};
    std::map<int64_t, int32_t> mFingers;  // SDL finger -> engine finger
    float mPendingWheel = 0;
    int32_t mPinchFrames = 0;  // frames until the last wheel pinch is over
};

}  // namespace app::window
