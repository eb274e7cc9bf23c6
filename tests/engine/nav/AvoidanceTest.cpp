/*
 * Checks the avoidance controller, which works out a step towards a target but leaves it to the
 * caller to apply that step. Two walkers are sent through each other's starting points, with and
 * without a radius, and their smallest distance over the run tells whether they dodged. The last
 * test calls the controller directly with given positions, so its step lengths can be worked out
 * by hand.
 */
#include "engine/nav/Avoidance.h"
#include "tests/engine/nav/NavTestUtil.h"

using namespace engine;
using NavTest = navtest::NavFixture;

namespace {

// A walker that steers by hand, as the hall visitors do.
class Walker : public Behaviour {
public:
    glm::vec3 goal{0.0f};
    AvoidanceController* controller = nullptr;
    // The target is set again in each frame, and the returned delta is added here because the
    // controller does not move the object itself.
    void LateUpdate() override {
        controller->SetTarget(goal, 2.0f, 2.0f);
        transform()->SetPosition(transform()->position() + controller->CalculateMovementDelta(Time::deltaTime()));
    }
};

struct Case {
    const char* name;
    float radius;
};

class CrowdPass : public navtest::NavFixture, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(CrowdPass, HeadOnWalkers) {
    Floor(glm::vec3(0.0f), glm::vec2(20, 10));
    Walker* w[2];
    for (int i = 0; i < 2; ++i) {
        auto* go = GameObject::Create("Walker");
        const float side = i == 0 ? -1.0f : 1.0f;
        go->transform()->SetPosition(glm::vec3(6 * side, 0, 0));
        w[i] = go->AddComponent<Walker>();
        w[i]->goal = glm::vec3(-6 * side, 0, 0);
        w[i]->controller = go->AddComponent<AvoidanceController>();
        w[i]->controller->radius = GetParam().radius;
    }
    float closest = 1e9f;
    // 600 frames are 10 seconds. The 12 units take 6 seconds at speed 2, which leaves time for the
    // detour.
    for (int f = 0; f < 600; ++f) {
        Frames(1);
        closest = std::min(closest, glm::distance(w[0]->transform()->position(), w[1]->transform()->position()));
    }
    for (auto* walker : w)
        EXPECT_LT(glm::distance(walker->transform()->position(), walker->goal), 0.3f) << "arrived";
    if (GetParam().radius > 0) {
        // With radius 0.5 the centres should stay 1 apart; 5 percent of overlap is allowed, so
        // 0.95 passes.
        EXPECT_GE(closest, 2 * GetParam().radius * 0.95f) << "they keep apart";
    } else {
        EXPECT_LT(closest, 0.1f) << "straight through each other";
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, CrowdPass, ::testing::Values(Case{"WithRadius", 0.5f}, Case{"Kinematic", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, StraightStepNeverPassesTheTargetAndLockedStays) {
    auto* go = GameObject::Create("Visitor");
    auto* c = go->AddComponent<AvoidanceController>();
    c->radius = 0;
    c->SetTarget(glm::vec3(1, 5, 0), 3.0f, 3.0f);
    EXPECT_NEAR(glm::length(c->CalculateMovementDelta(glm::vec3(0.0f), 0.1f)), 0.3f, 1e-5f);
    // Speed 3 over 0.1 s would be a step of 0.3, but only 0.1 is left to the target, so the step
    // is cut to that. The target's height of 5 plays no part in the XZ plane.
    glm::vec3 last = c->CalculateMovementDelta(glm::vec3(0.9f, 0, 0), 0.1f);
    EXPECT_NEAR(last.x, 0.1f, 1e-5f);
    EXPECT_EQ(last.y, 0.0f);  // in the plane only
    c->locked = true;
    EXPECT_EQ(c->CalculateMovementDelta(glm::vec3(0.0f), 0.1f), glm::vec3(0.0f));
    c->locked = false;
    c->movementPlane = MovementPlane::XY;
    EXPECT_EQ(c->up(), glm::vec3(0, 0, 1));
    // In the XY plane the target (1, 5) is sqrt(26) away, about 5.1, so the 0.3 step has a y part
    // of about 0.294.
    EXPECT_NEAR(c->CalculateMovementDelta(glm::vec3(0.0f), 0.1f).y, 0.3f * 5 / std::sqrt(26.0f), 1e-4f);
}
