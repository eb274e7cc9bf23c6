/*
 * Checks how a UiEvent treats listeners that go wrong: one whose owner is destroyed and one that
 * throws. Listeners note their calls in local variables, so order and count can be compared after
 * Invoke returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiEvent.h"

using namespace engine;

namespace {

struct Panel : Behaviour {};

struct UiEventFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        // The log is cleared so that a search finds lines from the current test only.
        Log::ClearLines();
    }
    void TearDown() override { World::Get().Reset(); }
};

}  // namespace

TEST_F(UiEventFixture, AListenerOfADestroyedOwnerIsDroppedUnrun) {
    auto* kept = GameObject::Create("kept")->AddComponent<Panel>();
    auto* closed = GameObject::Create("closed")->AddComponent<Panel>();
    UiEvent<int32_t> event;
    std::vector<std::string> calls;
    event.AddListener(kept, [&](int32_t v) { calls.push_back("kept " + std::to_string(v)); });
    event.AddListener(closed, [&](int32_t v) { calls.push_back("closed " + std::to_string(v)); });
    event.AddListener([&](int32_t v) { calls.push_back("free " + std::to_string(v)); });
    event.Invoke(1);
    // The second call comes before the frame step, so the listener has to be skipped while its
    // owner is merely marked for destruction.
    Object::Destroy(closed->gameObject());  // still there until the frame ends, but going
    event.Invoke(2);
    World::Get().Step(1.0f / 60);
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept 1", "closed 1", "free 1", "kept 2", "free 2", "kept 3", "free 3"}));
    EXPECT_EQ(event.GetListenerCount(), 2);
}

TEST_F(UiEventFixture, AThrowingListenerIsLoggedAndTheNextStillRuns) {
    auto* owner = GameObject::Create("Shop")->AddComponent<Panel>();
    UiEvent<> click;
    int after = 0;
    click.AddListener(owner, [] { throw std::runtime_error("no stock"); });
    click.AddListener([&] { ++after; });
    click.Invoke();
    EXPECT_EQ(after, 1);
    // The line names the owner's object and the exception's text, and the exception does not leave
    // Invoke.
    EXPECT_TRUE(Log::Contains("on Shop a UI listener: no stock"));
}
