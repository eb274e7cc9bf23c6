#include "app/window/InputBridge.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/Pointer.h"
#include "engine/input/Input.h"

namespace app::window {

using engine::Input;
using engine::TouchPhase;

void InputBridge::SetSizes(const glm::ivec2& window, const glm::ivec2& drawable) {
    if (window.x <= 0 || window.y <= 0) return;
    mScale = glm::vec2(drawable) / glm::vec2(window);
    mDrawableHeight = static_cast<float>(drawable.y);
}

glm::vec2 InputBridge::ToScreen(float x, float y) const { return {x * mScale.x, mDrawableHeight - y * mScale.y}; }

int32_t InputBridge::FreeFinger() const {
    for (int32_t id = 0;; ++id) {
        bool used = id == 0 && (mLeftDown || mRightDragging);
        for (auto& [sdl, ours] : mFingers) used = used || ours == id;
        if (!used) return id;
    }
}

bool InputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            CheckMissedRelease();
            mMouse = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (mRightDown && !mRightDragging && !mLeftDown && mFingers.empty() &&
                glm::distance(mMouse, mRightStart) > kRightDragStart) {
                mRightDragging = true;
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
            if (e.button.button == SDL_BUTTON_LEFT && !mRightDragging) {
                // A release whose press SDL dropped is a click at its point;
                // after any left event SDL's count agrees with the mouse again.
                const bool dropped = !down && !mLeftDown && mLeftMissed == Missed::Swallowed;
                mLeftMissed = Missed::None;
                if (dropped) {
                    mLeftDown = true;
                    PointerDown(mMouse.x, mMouse.y);
                }
                if (down == mLeftDown) return true;
                mLeftDown = down;
                if (down) PointerDown(mMouse.x, mMouse.y);
                else PointerUp(mMouse.x, mMouse.y);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Input::InjectMouseButton(1, down);
                mRightDown = down;
                if (down) {
                    mRightStart = mMouse;
                } else if (mRightDragging) {
                    mRightDragging = false;
                    // Let go as a cancel: a pan never clicks what lies under it.
                    Input::InjectTouch(0, TouchPhase::Canceled, mMouse.x, mMouse.y);
                }
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                Input::InjectMouseButton(2, down);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Wheel(notches);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            const glm::vec2 at = ToScreen(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            auto it = mFingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it != mFingers.end()) return true;
                int32_t id = FreeFinger();
                mFingers[e.tfinger.fingerId] = id;
                Input::InjectTouch(id, TouchPhase::Began, at.x, at.y);
            } else if (it != mFingers.end()) {
                Input::InjectTouch(it->second, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, at.x, at.y);
                if (e.type == SDL_FINGERUP) mFingers.erase(it);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            Input::InjectText(e.text.text);
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) Input::InjectText("\b");
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::InjectText("\n");
            return true;
        default:
            return false;
    }
}

void InputBridge::FocusLost() {
    if (mLeftDown || mRightDragging) Input::InjectTouch(0, TouchPhase::Canceled, mMouse.x, mMouse.y);
    if (mRightDown) Input::InjectMouseButton(1, false);
    if (mLeftDown) mLeftMissed = Missed::MaybeHeld;
    mLeftDown = mRightDown = mRightDragging = false;
}

void InputBridge::FocusGained() { CheckMissedRelease(); }

void InputBridge::CheckMissedRelease() {
    if (mLeftMissed == Missed::None) return;
    const uint32_t real = mRealButtons ? mRealButtons() : SDL_GetGlobalMouseState(nullptr, nullptr);
    const bool held = (real & SDL_BUTTON_LMASK) != 0;
    if (mLeftMissed == Missed::MaybeHeld && !held) {
        mLeftMissed = Missed::Swallowed;
    } else if (mLeftMissed == Missed::Swallowed && held && !mLeftDown && !mRightDragging) {
        // Pressed again with no press event: a drag starts where the mouse was.
        mLeftDown = true;
        PointerDown(mMouse.x, mMouse.y);
    }
}

void InputBridge::Wheel(float notches) { mPendingWheel = std::clamp(mPendingWheel + notches, -2.0f, 2.0f); }

void InputBridge::BeforeFrame() {
    if (mPinchFrames > 0) {
        --mPinchFrames;
        return;
    }
    if (std::fabs(mPendingWheel) < 0.01f || mLeftDown || mRightDragging || !mFingers.empty()) return;
    // Wheel up zooms in: the fingers move apart. The input queue spreads the
    // steps over frames: both press, then both move and let go together.
    const float start = kWheelPinch, end = std::max(20.0f, start + mPendingWheel * kWheelPinch);
    mPendingWheel = 0;
    for (int32_t f = 1; f <= 2; ++f) {
        const float side = f == 1 ? -0.5f : 0.5f;
        Input::InjectTouch(f, TouchPhase::Began, mMouse.x + side * start, mMouse.y);
        Input::InjectTouch(f, TouchPhase::Moved, mMouse.x + side * end, mMouse.y);
        Input::InjectTouch(f, TouchPhase::Canceled, mMouse.x + side * end, mMouse.y);
    }
    mPinchFrames = 3;
}

}  // namespace app::window
