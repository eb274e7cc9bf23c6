#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using namespace engine;

namespace {

struct InputFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Input::Reset();
        Clock::SetManual(WallClock::now());
    }
    void TearDown() override { Input::Reset(); }
    static void Frame() { World::Get().Step(1.0f / 60); }
    struct Seen {
        bool down, held, up;
        int touches;
    };
    static Seen Now() {
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::touchCount()};
    }
};

}  // namespace

TEST_F(InputFixture, PressAndReleaseInjectedTogetherAreSeenInSeparateFrames) {
    Input::InjectPointerDown(10, 20);
    Input::InjectPointerUp(30, 40);
    EXPECT_FALSE(Input::GetMouseButton(0));  // nothing before the next frame

    Frame();
    Seen a = Now();
    EXPECT_TRUE(a.down && a.held && !a.up);
    ASSERT_EQ(a.touches, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));

    Frame();
    Seen b = Now();
    EXPECT_TRUE(!b.down && !b.held && b.up);
    ASSERT_EQ(b.touches, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 20));

    Frame();
    Seen c = Now();
    EXPECT_TRUE(!c.down && !c.held && !c.up);
    EXPECT_EQ(c.touches, 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 40, 0));  // the mouse stays where the finger left
}

TEST_F(InputFixture, MovesOfAFrameMergeAndHeldTouchesTurnStationary) {
    Input::InjectPointerDown(0, 0);
    Frame();
    Input::InjectPointerMove(5, 0);
    Input::InjectPointerMove(9, 3);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(9, 3));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(9, 3));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputFixture, SecondFingerIsATouchButNotTheMouse) {
    Input::InjectPointerDown(100, 100);
    Input::InjectTouch(1, TouchPhase::Began, 300, 100);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::InjectTouch(1, TouchPhase::Ended, 300, 100);
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 100, 0));
}

TEST_F(InputFixture, BadInjectionsAreReportedAndChangeNothing) {
    Log::ClearLines();
    Input::InjectPointerUp(1, 1);
    Input::InjectMouseButton(5, true);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Log::Contains("not down"));
    EXPECT_TRUE(Log::Contains("button 5"));
    EXPECT_FALSE(Screen::SetResolution(0, 100));
    EXPECT_EQ(Screen::width(), 1920);
}

TEST_F(InputFixture, TypedTextLastsOneFrame) {
    Input::InjectText("ab");
    Input::InjectText("\b");
    Frame();
    EXPECT_EQ(Input::inputString(), "ab\b");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

// Each frame calls the listeners that were there when it began, in order: one
// removed on the way still runs this frame, one added on the way runs from
// the next; an input frame run from inside a listener sees the same.
TEST_F(InputFixture, FrameListenersAddedOrRemovedDuringAFrameTakeEffectNextFrame) {
    std::string calls;
    int32_t second = 0, added = 0;
    bool nested = false;
    const int32_t first = Input::AddFrameListener([&] {
        calls += 'a';
        if (second) {
            Input::RemoveFrameListener(second);
            second = 0;
            added = Input::AddFrameListener([&] { calls += 'c'; });
        }
        if (nested) {
            nested = false;
            calls += '[';
            Input::ProcessFrame();
            calls += ']';
        }
    });
    second = Input::AddFrameListener([&] { calls += 'b'; });
    Frame();
    EXPECT_EQ(calls, "ab");
    Frame();
    EXPECT_EQ(calls, "abac");
    nested = true;
    Frame();
    EXPECT_EQ(calls, "abaca[ac]c");
    Input::RemoveFrameListener(first);
    Input::RemoveFrameListener(added);
    Frame();
    EXPECT_EQ(calls, "abaca[ac]c");
}
