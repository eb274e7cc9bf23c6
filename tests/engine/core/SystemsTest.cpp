// Engine systems run in their phase of every frame; each phase's list is
// kept between frames and made again when a system comes or goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct SystemsFixture : ::testing::Test {
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override {
        // The systems made by Add hold this fixture's address, so they must be gone before it is
        // destroyed.
        for (int32_t id : ids) World::Get().RemoveSystem(id);
        World::Get().Reset();
    }
    std::vector<int32_t> ids;
    std::vector<std::string> ran;
    void Add(SystemPhase phase, const std::string& name) {
        ids.push_back(World::Get().AddSystem(phase, [this, name] { ran.push_back(name); }));
    }
};

}  // namespace

TEST_F(SystemsFixture, ASystemAddedOrRemovedBetweenFramesRunsFromTheNextFrameOn) {
    Add(SystemPhase::Late, "a");
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    Add(SystemPhase::Late, "b");
    Add(SystemPhase::Tween, "t");
    ran.clear();
    World::Get().Step(1.0f / 60);
    // "t" came last but its phase runs before Late; within Late the order is that of adding.
    EXPECT_EQ(ran, (std::vector<std::string>{"t", "a", "b"}));
    // This id stays in the list, so TearDown removes it a second time, which RemoveSystem has to
    // bear.
    World::Get().RemoveSystem(ids[0]);
    ran.clear();
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"t", "b"}));
}

TEST_F(SystemsFixture, ASystemThatRemovesItselfAndAddsAnotherFinishesItsPhaseAsItBegan) {
    int32_t self = 0;
    // Captured by reference because the id is known only once AddSystem has returned.
    self = World::Get().AddSystem(SystemPhase::Late, [this, &self] {
        ran.push_back("once");
        World::Get().RemoveSystem(self);
        Add(SystemPhase::Late, "later");
    });
    Add(SystemPhase::Late, "after");
    World::Get().Step(1.0f / 60);
    // "after" still runs though the list changed under the running phase, and "later" waits for
    // the next frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"once", "after"}));
    ran.clear();
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "later"}));
}
