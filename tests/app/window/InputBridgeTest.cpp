// The window's events as the engine's input, frame by frame (no display needed).

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/window/InputBridge.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

// SDL's y runs down from the top and the engine's runs up from the bottom, so an expected height
// is kH minus the event's y: a press at y 100 is looked for at 500.
constexpr int kH = 600;

// Each test feeds SDL events to the bridge, lets Input take them in with a frame, then reads the
// touches and buttons of that frame. Input is static, so it is reset on both sides of a test; a
// touch left over would show up in the next one's touchCount.
struct InputBridgeTest : ::testing::Test {
    app::window::InputBridge bridge;
    void SetUp() override {
        Input::Reset();
        bridge.SetSizes({800, kH}, {800, kH});
    }
    void TearDown() override { Input::Reset(); }
    static void Frame() { Input::ProcessFrame(); }
    // SDL_Event is a union, so the point has to be written to the member that the type selects.
    // The button is ignored for a move.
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
    // 30 pixels from the press, where the earlier move was only 3: now the drag becomes a touch.
    // It begins at the press point and reaches the pointer's own point a frame later, without
    // another event.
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
    // The left button's touch ends as Ended; a right drag must end as Canceled, though mouse
    // button 0 still reports its release.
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
    // The pinch outlives its single wheel event, so the bridge gets a turn before each frame: two
    // touches in the first, the same two canceled further apart in the second, none in the third.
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

// A left or right button held when the focus left: let go over another
// window, SDL drops its next press, so the real buttons (at the focus's return
// and at each move) tell a click, a drag or a pan from the old hold's own release.
TEST_F(InputBridgeTest, AfterAFocusLossTheRealButtonsTellANewPressFromTheOldHold) {
    struct Step {
        // Zero means no event: the step only runs a frame.
        Uint32 type;
        int x, y;
        // What the button reader answers from this step on. It can be true without a button-down
        // event, which is how a press dropped by SDL looks.
        bool realHeld;
    };
    struct Case {
        const char* name;
        bool heldAtReturn;
        std::vector<Step> steps;
        // Touch 0 after each step's frame: Began, Moved, Ended, Canceled; else
        // the right button's down or up; or - for none.
        std::string phases;
        glm::vec2 began;
        Uint8 button = SDL_BUTTON_LEFT;
    };
    // In the first drag the move to 200 finds the button up (-). The move to 260 finds it down, so
    // a touch begins at 200, the last point before the press was noticed, then moves (M) and ends
    // (E). A click known only by its release still needs two frames, B then E, hence the empty
    // last step.
    const std::vector<Case> cases = {
        {"let go elsewhere, then a click", false,
         {{SDL_MOUSEMOTION, 200, 100, false}, {SDL_MOUSEBUTTONUP, 200, 100, false}, {0, 0, 0, false}},
         "-BE", {200, kH - 100}},
        {"let go elsewhere, then a drag", false,
         {{SDL_MOUSEMOTION, 200, 100, false}, {SDL_MOUSEMOTION, 260, 100, true}, {0, 0, 0, true},
          {SDL_MOUSEBUTTONUP, 260, 100, false}},
         "-BME", {200, kH - 100}},
        {"still held at the return, let go in the window", true,
         {{SDL_MOUSEMOTION, 200, 100, true}, {SDL_MOUSEBUTTONUP, 200, 100, false}, {0, 0, 0, false}}, "---", {}},
        {"right let go elsewhere, then a right click", false,
         {{SDL_MOUSEMOTION, 200, 100, false}, {SDL_MOUSEBUTTONUP, 200, 100, false}, {0, 0, 0, false}},
         "-du", {}, SDL_BUTTON_RIGHT},
        {"right let go elsewhere, then a pan", false,
         {{SDL_MOUSEMOTION, 200, 100, false}, {SDL_MOUSEMOTION, 260, 100, true}, {0, 0, 0, true},
          {SDL_MOUSEBUTTONUP, 260, 100, false}},
         "-BMC", {200, kH - 100}, SDL_BUTTON_RIGHT},
        {"right still held at the return, let go in the window", true,
         {{SDL_MOUSEMOTION, 200, 100, true}, {SDL_MOUSEBUTTONUP, 200, 100, false}, {0, 0, 0, false}}, "---", {},
         SDL_BUTTON_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        // A new bridge also forgets its sizes and the last case's reader, so both are set again
        // below.
        bridge = {};
        bridge.SetSizes({800, kH}, {800, kH});
        bool real = true;
        // Captures real by reference, so each later assignment changes what the bridge reads. It
        // has to be set before the call that may read it.
        bridge.SetButtonReader([&] { return real ? SDL_BUTTON(c.button) : 0u; });
        Mouse(SDL_MOUSEBUTTONDOWN, c.button, 50, 50);
        Frame();
        bridge.FocusLost();
        Frame();
        Frame();
        ASSERT_EQ(Input::touchCount(), 0);
        real = c.heldAtReturn;
        bridge.FocusGained();
        std::string phases;
        glm::vec2 began{0.0f};
        for (const Step& step : c.steps) {
            real = step.realHeld;
            if (step.type) Mouse(step.type, c.button, step.x, step.y);
            Frame();
            const bool any = Input::touchCount() > 0;
            const TouchPhase phase = any ? Input::GetTouch(0).phase : TouchPhase::Stationary;
            if (any && phase == TouchPhase::Began) began = Input::GetTouch(0).position;
            // Indexed by the enum's value, so the letters must keep TouchPhase's order. A touch
            // takes precedence over the right button's d and u.
            phases += any ? "BMSEC"[static_cast<int>(phase)]
                      : Input::GetMouseButtonDown(1) ? 'd' : Input::GetMouseButtonUp(1) ? 'u' : '-';
        }
        EXPECT_EQ(phases, c.phases);
        EXPECT_EQ(began, c.began);
    }
}

}  // namespace
