/*
 * Turns SDL events into touches, mouse buttons and text injected into the engine. Handle keeps the
 * mouse position current and hands presses to Button, which drives finger 0, while real touches go
 * through a map from SDL fingers to engine ids. Wheel notches only add up in Handle; BeforeFrame
 * later plays them as a pinch. FocusLost and CheckMissedRelease share mMissed to follow buttons
 * let go while another window had the focus. SetSizes has to come first, as a drawable height of 0
 * puts every point below the screen.
 */
#include "app/window/InputBridge.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/Pointer.h"
#include "engine/input/Input.h"

namespace app::window {

using engine::Input;
using engine::TouchPhase;

namespace {
// The buttons whose press SDL can drop after a focus loss, in mMissed's order.
constexpr std::array<uint8_t, 2> kTracked{SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT};
// The index is also the button's slot in mMissed. Other buttons give -1 and never get a made-up
// press.
int Tracked(uint8_t button) {
    for (size_t i = 0; i < kTracked.size(); ++i)
        if (kTracked[i] == button) return static_cast<int>(i);
    return -1;
}
}  // namespace

void InputBridge::SetSizes(const glm::ivec2& window, const glm::ivec2& drawable) {
    // A zero size would divide by zero below, so the last good scale and height stay in use.
    if (window.x <= 0 || window.y <= 0) return;
    mScale = glm::vec2(drawable) / glm::vec2(window);
    mDrawableHeight = static_cast<float>(drawable.y);
}

// SDL counts y from the top, the engine from the bottom. With an 800x600 window and a 1600x1200
// drawable, the point (100, 50) becomes (200, 1100).
glm::vec2 InputBridge::ToScreen(float x, float y) const { return {x * mScale.x, mDrawableHeight - y * mScale.y}; }

int32_t InputBridge::FreeFinger() const {
    // Takes the lowest id not in use, where a held left button or a pan counts as finger 0. A
    // touch that lands while the mouse holds the pointer thus gets 1.
    for (int32_t id = 0;; ++id) {
        bool used = id == 0 && (mLeftDown || mRightDragging);
        for (auto& [sdl, ours] : mFingers) used = used || ours == id;
        if (!used) return id;
    }
}

bool InputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // SDL marks mouse events made from touches with this id; the finger events already
            // bring those, and taking both would press twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Runs before mMouse changes, so a press made up here lands at the old position and
            // the move below drags on from it.
            CheckMissedRelease();
            mMouse = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The pan needs finger 0 free, hence no left button and no real touches.
            if (mRightDown && !mRightDragging && !mLeftDown && mFingers.empty() &&
                glm::distance(mMouse, mRightStart) > kRightDragStart) {
                mRightDragging = true;
                // Pressing at the start point, not at the mouse, keeps the first pixels of the
                // drag in the pan.
                PointerDown(mRightStart.x, mRightStart.y);
            }
            PointerMove(mMouse.x, mMouse.y);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mMouse = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const uint8_t button = e.button.button;
            if (const int i = Tracked(button); i >= 0) {
                // A release whose press SDL dropped is a click at its point;
                // after any event of the button SDL's count agrees with the mouse again.
                const bool dropped = !down && !Held(button) && mMissed[i] == Missed::Swallowed;
                mMissed[i] = Missed::None;
                // Without this press, Button would ignore the left button's release, because its
                // state is already up.
                if (dropped) Button(button, true);
            }
            Button(button, down);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so this brings "up" back to positive.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Wheel(notches);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            // SDL gives finger positions as fractions of the window: 0.5 across an 800 point
            // window is 400.
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            const glm::vec2 at = ToScreen(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            auto it = mFingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it != mFingers.end()) return true;
                int32_t id = FreeFinger();
                mFingers[e.tfinger.fingerId] = id;
                Input::InjectTouch(id, TouchPhase::Began, at.x, at.y);
            } else if (it != mFingers.end()) {
                // Fingers whose press was not recorded are ignored. The entry is erased only after
                // the injection, which still reads its id; from then on the id can be given out
                // again.
                Input::InjectTouch(it->second, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, at.x, at.y);
                if (e.type == SDL_FINGERUP) mFingers.erase(it);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            Input::InjectText(e.text.text);
            return true;
        case SDL_KEYDOWN:
            // SDL's text events carry no control characters, so backspace and both enter keys are
            // sent as text here.
            if (e.key.keysym.sym == SDLK_BACKSPACE) Input::InjectText("\b");
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::InjectText("\n");
            return true;
        default:
            return false;
    }
}

void InputBridge::Button(uint8_t button, bool down) {
    if (button == SDL_BUTTON_LEFT) {
        // A pan holds the pointer: the left button waits until it ends.
        if (down == mLeftDown || mRightDragging) return;
        // Only a change of state gets this far, so a release that arrives after FocusLost cleared
        // the flag does nothing.
        mLeftDown = down;
        if (down) PointerDown(mMouse.x, mMouse.y);
        else PointerUp(mMouse.x, mMouse.y);
    } else if (button == SDL_BUTTON_RIGHT) {
        Input::InjectMouseButton(1, down);
        mRightDown = down;
        if (down) {
            // Only remembered here: the motion case starts the pan, so a plain right click leaves
            // finger 0 alone.
            mRightStart = mMouse;
        } else if (mRightDragging) {
            mRightDragging = false;
            // Let go as a cancel: a pan never clicks what lies under it.
            Input::InjectTouch(0, TouchPhase::Canceled, mMouse.x, mMouse.y);
        }
    } else if (button == SDL_BUTTON_MIDDLE) {
        Input::InjectMouseButton(2, down);
    }
}

// Meant for the two tracked buttons only; any other would get the right button's answer.
bool InputBridge::Held(uint8_t button) const { return button == SDL_BUTTON_LEFT ? mLeftDown : mRightDown; }

void InputBridge::FocusLost() {
    if (mLeftDown || mRightDragging) Input::InjectTouch(0, TouchPhase::Canceled, mMouse.x, mMouse.y);
    if (mRightDown) Input::InjectMouseButton(1, false);
    // Has to run before the flags are cleared, since Held reads them.
    for (size_t i = 0; i < kTracked.size(); ++i)
        if (Held(kTracked[i])) mMissed[i] = Missed::MaybeHeld;
    mLeftDown = mRightDown = mRightDragging = false;
}

void InputBridge::FocusGained() { CheckMissedRelease(); }

// Moves each slot one step per call: MaybeHeld becomes Swallowed once the button is seen up, and a
// later call that sees it down makes up the press. The slot stays Swallowed until Handle gets an
// event of that button, so the Held test is what stops a second press on the next motion.
void InputBridge::CheckMissedRelease() {
    if (std::ranges::all_of(mMissed, [](Missed m) { return m == Missed::None; })) return;
    const uint32_t real = mRealButtons ? mRealButtons() : SDL_GetGlobalMouseState(nullptr, nullptr);
    for (size_t i = 0; i < kTracked.size(); ++i) {
        const uint8_t button = kTracked[i];
        const bool held = (real & SDL_BUTTON(button)) != 0;
        if (mMissed[i] == Missed::MaybeHeld && !held) {
            mMissed[i] = Missed::Swallowed;
        } else if (mMissed[i] == Missed::Swallowed && held && !Held(button)) {
            // Pressed again with no press event: it starts where the mouse was.
            Button(button, true);
        }
    }
}

// The cap holds for the waiting sum: 1.5 notches plus 1 more gives 2, so a fast spin ends in one
// bounded pinch.
void InputBridge::Wheel(float notches) { mPendingWheel = std::clamp(mPendingWheel + notches, -2.0f, 2.0f); }

void InputBridge::BeforeFrame() {
    // After a pinch starts, three calls only count down and the fourth may start another. Notches
    // turned meanwhile keep adding up.
    if (mPinchFrames > 0) {
        --mPinchFrames;
        return;
    }
    // While the pointer or a touch is in use the notches are kept, and the pinch starts once all
    // are free.
    if (std::fabs(mPendingWheel) < 0.01f || mLeftDown || mRightDragging || !mFingers.empty()) return;
    // Wheel up zooms in: the fingers move apart. The input queue spreads the
    // steps over frames: both press, then both move and let go together.
    const float start = kWheelPinch, end = std::max(20.0f, start + mPendingWheel * kWheelPinch);
    // One notch up widens the spread from 400 to 800. One notch down would give 0 and is raised to
    // 20, so the fingers never meet or cross.
    mPendingWheel = 0;
    for (int32_t f = 1; f <= 2; ++f) {
        const float side = f == 1 ? -0.5f : 0.5f;
        // The mouse is the midpoint: at x 1000, one notch up moves finger 1 from 800 to 600 and
        // finger 2 from 1200 to 1400.
        Input::InjectTouch(f, TouchPhase::Began, mMouse.x + side * start, mMouse.y);
        Input::InjectTouch(f, TouchPhase::Moved, mMouse.x + side * end, mMouse.y);
        Input::InjectTouch(f, TouchPhase::Canceled, mMouse.x + side * end, mMouse.y);
    }
    mPinchFrames = 3;
}

}  // namespace app::window
