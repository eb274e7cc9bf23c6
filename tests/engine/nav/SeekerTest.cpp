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
    EXPECT_NEAR(path->vectorPath.front().y, 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(path->vectorPath.back(), end), 0.0f, 0.05f);

    auto off = seeker->StartPath(glm::vec3(100, 0, 100), end, collect);
    Frames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(off->error);
    EXPECT_TRUE(off->vectorPath.empty());
    EXPECT_NE(off->errorLog.find("not on the navigation mesh"), std::string::npos) << off->errorLog;
}
