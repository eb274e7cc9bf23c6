// The window's events as the engine's input, frame by frame (no display needed).

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/InputBridge.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

constexpr int kH = 600;

struct InputBridgeTest : ::testing::Test {
    app::window::InputBridge bridge;
    void SetUp() override {
        Input::Reset();
        bridge.SetSizes({800, kH}, {800, kH});
    }
    void TearDown() override { Input::Reset(); }
    static void Frame() { Input::ProcessFrame(); }
    void Mouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_TRUE(bridge.Handle(e));
    }
};

TEST_F(InputBridgeTest, RightDragTakesThePointerPastTheTapReachAndLetsGoAsACancel) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100);
    Mouse(SDL_MOUSEMOTION, 0, 103, 100);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "a right click that hardly moves is no press";
    EXPECT_TRUE(Input::GetMouseButton(1));
    Mouse(SDL_MOUSEMOTION, 0, 130, 100);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, kH - 100)) << "pressed where the drag began";
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, kH - 100));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 130, 100);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputBridgeTest, LeftButtonIsThePointerAndTheWheelAShortPinchOfOtherFingers) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(glm::vec2(Input::mousePosition()), glm::vec2(10, kH - 20));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();

    Mouse(SDL_MOUSEMOTION, 0, 400, 300);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1;
    bridge.Handle(wheel);
    bridge.BeforeFrame();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    const float start = glm::distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    EXPECT_EQ(glm::vec2(Input::mousePosition()), glm::vec2(400, 300)) << "the mouse stays where it is";
    bridge.BeforeFrame();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_GT(glm::distance(Input::GetTouch(0).position, Input::GetTouch(1).position), start) << "apart: zoom in";
    bridge.BeforeFrame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
