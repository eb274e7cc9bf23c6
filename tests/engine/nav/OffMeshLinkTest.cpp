/*
 * Checks how paths and agents use a link between two platforms that have no floor between them. An
 * agent walks to the near end of the link and stops there until the crossing is done, which can
 * happen in three ways: a coroutine hook moves it, the caller completes the link, or the agent
 * walks over by itself. After that it goes on to its first destination without being told again.
 * The fixture builds the platforms and the link anew for each test.
 */
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestUtil.h"

using namespace engine;

namespace {

struct LinkFixture : navtest::NavFixture {
    OffMeshLink* link = nullptr;
    void SetUp() override {
        NavFixture::SetUp();
        // Two platforms with a gap that only the link crosses.
        Floor(glm::vec3(-6, 0, 0), glm::vec2(8, 6));
        Floor(glm::vec3(6, 0, 0), glm::vec2(8, 6));
        auto* go = GameObject::Create("Link");
        auto* a = GameObject::Create("A");
        auto* b = GameObject::Create("B");
        // The platforms cover x -10..-2 and 2..10, so the gap is 4 wide and both link ends lie
        // half a unit inside the floor.
        a->transform()->SetPosition(glm::vec3(-2.5f, 0, 0));
        b->transform()->SetPosition(glm::vec3(2.5f, 0, 0));
        link = go->AddComponent<OffMeshLink>();
        link->startTransform = a->transform();
        link->endTransform = b->transform();
    }
};

}  // namespace

TEST_F(LinkFixture, PathsCrossOnlyThroughTheLink) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(glm::vec3(-8, 0, 0), glm::vec3(8, 0, 0), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    link->SetEnabled(false);
    // The call still succeeds with the link off, but the path ends on the first platform, so
    // callers must look at the status to know whether the goal is reached.
    ASSERT_TRUE(NavMesh::CalculatePath(glm::vec3(-8, 0, 0), glm::vec3(8, 0, 0), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

TEST_F(LinkFixture, CrossingWaitsThenJumpsToTheEndAndResumes) {
    auto* go = GameObject::Create("Customer");
    go->transform()->SetPosition(glm::vec3(-8, 0, 0));
    auto* agent = go->AddComponent<NavAgent>();
    agent->speed = 4;
    int hookCalls = 0;
    float hookTime = 0;
    Ref<OffMeshLink> seenLink;
    // The customers' crossing: wait 0.3 s, then stand at the link's end.
    agent->onTraverseOffMeshLink = [&](const OffMeshLinkData& data) -> Routine {
        ++hookCalls;
        hookTime = Time::time();
        seenLink = data.offMeshLink;
        // The coroutine is suspended here and goes on in a later frame. The data reference and the
        // lambda's captures are used again after the wait, so they must live until it ends.
        co_yield WaitForSeconds(0.3f);
        go->transform()->SetPosition(data.offMeshLink->endTransform->position());
    };
    ASSERT_TRUE(agent->SetDestination(glm::vec3(8, 0, 0)));

    int frame = 0;
    // The approach is 5.5 units at speed 4, about 1.4 seconds, well inside the 600 frames.
    for (; frame < 600 && !agent->isOnOffMeshLink(); ++frame) Frames(1);
    ASSERT_TRUE(agent->isOnOffMeshLink());
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(seenLink.get(), link);
    const glm::vec3 atStart = go->transform()->position();
    EXPECT_NEAR(atStart.x, agent->currentOffMeshLinkData().startPos.x, 0.3f);

    // It stands still at the start while the hook waits.
    while (Time::time() < hookTime + 0.28f) {
        // The loop stops at 0.28 s, a little more than one frame short of the 0.3 s wait, so
        // rounding in the clock cannot let the jump fall inside it.
        Frames(1);
        EXPECT_TRUE(agent->isOnOffMeshLink());
        EXPECT_EQ(go->transform()->position(), atStart);
    }
    // Three frames add 0.05 s, which takes the time from at least 0.28 s past the end of the wait.
    Frames(3);
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_GT(go->transform()->position().x, 2.0f);

    for (frame = 0; frame < 600 && !agent->reachedEndOfPath(); ++frame) Frames(1);
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_NEAR(go->transform()->position().x, 8.0f, 0.05f);
    // Walking on after the jump must not start the crossing a second time.
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(LinkFixture, WithoutHookTheAgentWaitsForCompleteOrWalksAcross) {
    for (bool autoTraverse : {false, true}) {
        auto* go = GameObject::Create("Walker");
        go->transform()->SetPosition(glm::vec3(-8, 0, 0));
        auto* agent = go->AddComponent<NavAgent>();
        agent->autoTraverseOffMeshLink = autoTraverse;
        agent->SetDestination(glm::vec3(8, 0, 0));
        for (int i = 0; i < 600 && !agent->isOnOffMeshLink(); ++i) Frames(1);
        ASSERT_TRUE(agent->isOnOffMeshLink());
        // Two seconds are long enough to show that without automatic crossing the agent does not
        // leave on its own.
        Frames(120);
        if (!autoTraverse) {
            EXPECT_TRUE(agent->isOnOffMeshLink()) << "waits for CompleteOffMeshLink";
            agent->CompleteOffMeshLink();
        }
        for (int i = 0; i < 600 && !agent->reachedEndOfPath(); ++i) Frames(1);
        EXPECT_TRUE(agent->reachedEndOfPath()) << "autoTraverse " << autoTraverse;
        // The walker is removed at once, so the second pass runs with no other agent standing in
        // the world.
        Object::DestroyImmediate(go);
    }
}
