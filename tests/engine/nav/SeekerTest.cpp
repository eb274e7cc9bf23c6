/*
 * Checks that path requests to a seeker are answered by callback in a later frame, and that a
 * smoother on the same object changes the answer. A seeker keeps one request at a time, so a new
 * one cancels the one before it. Failures come back through the same callback as successes, with
 * the error flag and a message set on the path.
 */
#include "engine/nav/NavMesh.h"
#include "engine/nav/Seeker.h"
#include "tests/engine/nav/NavTestUtil.h"

using namespace engine;
using NavTest = navtest::NavFixture;

TEST_F(NavTest, SeekerAnswersOneFrameLaterAndReportsOffMeshRequests) {
    Floor(glm::vec3(0.0f), glm::vec2(20, 20));
    auto* seeker = GameObject::Create("Visitor")->AddComponent<Seeker>();
    std::vector<std::shared_ptr<Path>> answers;
    auto collect = [&](std::shared_ptr<Path> p) { answers.push_back(std::move(p)); };

    const glm::vec3 start(-5, 1, -5), end(5, 0, 5);
    auto dropped = seeker->StartPath(start, glm::vec3(0.0f), collect);
    auto path = seeker->StartPath(start, end, collect);  // replaces the first request
    // The replaced request is marked as failed at once, and its callback is not called: one answer
    // arrives below, not two.
    EXPECT_TRUE(dropped->error);
    EXPECT_FALSE(seeker->IsDone());
    EXPECT_TRUE(answers.empty());
    Frames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], path);
    EXPECT_TRUE(seeker->IsDone());
    EXPECT_FALSE(path->error);
    ASSERT_GE(path->vectorPath.size(), 2u);
    EXPECT_EQ(path->originalStartPoint, start);
    // The start was given at height 1. The path begins on the floor at 0, while originalStartPoint
    // keeps the point as asked.
    EXPECT_NEAR(path->vectorPath.front().y, 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(path->vectorPath.back(), end), 0.0f, 0.05f);

    // The floor ends at 10 in x and z, so this start is far off the mesh.
    auto off = seeker->StartPath(glm::vec3(100, 0, 100), end, collect);
    Frames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(off->error);
    EXPECT_TRUE(off->vectorPath.empty());
    EXPECT_NE(off->errorLog.find("not on the navigation mesh"), std::string::npos) << off->errorLog;
}

TEST_F(NavTest, OffsetSmootherKeepsCornersFurtherFromWhatTheyTurnAround) {
    NavMeshSurface* floor = Floor(glm::vec3(0.0f), glm::vec2(20, 20));
    const glm::vec3 mn(-2, 0, -3), mx(2, 2, 3);
    floor->obstacles.push_back({(mn + mx) * 0.5f, mx - mn});
    floor->SetDirty();
    auto* plain = GameObject::Create("Plain")->AddComponent<Seeker>();
    auto* go = GameObject::Create("Smoothed");
    auto* smoothed = go->AddComponent<Seeker>();
    auto* smoother = go->AddComponent<PathSmoother>();
    // The smoother is set up before the request, and the other seeker has none, so the two paths
    // differ only by the smoothing.
    smoother->smoothType = PathSmoother::SmoothType::OffsetSimple;
    smoother->offset = 1.0f;
    auto a = plain->StartPath(glm::vec3(-7, 0, 0.5f), glm::vec3(7, 0, 0.5f));
    auto b = smoothed->StartPath(glm::vec3(-7, 0, 0.5f), glm::vec3(7, 0, 0.5f));
    Frames(1);
    ASSERT_EQ(a->vectorPath.size(), b->vectorPath.size());
    ASSERT_GE(a->vectorPath.size(), 3u);
    // Only the inner corners are compared, as the first and last points must stay where they are.
    // An offset of 1 must gain more than 0.5 of distance and still leave the corner on the mesh.
    for (size_t i = 1; i + 1 < a->vectorPath.size(); ++i) {
        EXPECT_GT(navtest::FlatDistanceToBox(b->vectorPath[i], mn, mx),
                  navtest::FlatDistanceToBox(a->vectorPath[i], mn, mx) + 0.5f);
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(b->vectorPath[i], hit, 0.1f)) << "still on the mesh";
    }
    EXPECT_EQ(a->vectorPath.front(), b->vectorPath.front());
    EXPECT_EQ(a->vectorPath.back(), b->vectorPath.back());
}
