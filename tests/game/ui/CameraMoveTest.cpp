/*
 * Checks the plane geometry and edge slowdown behind camera dragging as plain functions, then the
 * component itself on a small rig. A drag keeps the grabbed ground point under the pointer by
 * moving the rig, and after release the last speed carries on and fades. The component test sets
 * the grabbed point and the speed by hand, so it needs no pointer input.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "game/ui/CameraMove.h"

using game::CameraMove;
using ui_test::UiFixture;

TEST(CameraMovePlanes, PlanesThroughThreePointsAndProjectionsOntoThem) {
    struct Case {
        glm::vec3 p1, p2, p3, pos, projected;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {3, 5, 7}, {3, 0, 7}},
        {{0, 2, 0}, {1, 2, 0}, {0, 2, 1}, {3, 5, 7}, {3, 2, 7}},
        {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {-4, 2, 9}, {1, 2, 9}},
    };
    for (const auto& c : cases) {
        const glm::vec4 plane = CameraMove::GetPlaneArgs(c.p1, c.p2, c.p3);
        // The plane is stored as a normal in xyz and an offset in w, with normal · point + w = 0
        // for points on it. The plane y = 2 therefore takes (3, 5, 7) to (3, 2, 7).
        EXPECT_NEAR(glm::dot(glm::vec3(plane), c.p3) + plane.w, 0, 1e-5f);
        const glm::vec3 p = CameraMove::GetPlanePos(plane, c.pos);
        EXPECT_NEAR(glm::distance(p, c.projected), 0, 1e-5f) << c.pos.x;
    }
}

// The factor falls in a straight line from 1 at free to 0 at stop and is held within that range
// outside them. For w / 4 with free 0 and stop w / 2 it is (480 - 960) / (0 - 960) = 0.5. Since
// free may lie on either side of stop, one formula serves the four directions.
TEST(CameraMovePlanes, EdgeMarkersSlowTheDragInProportionAndStopIt) {
    const float w = 1920, h = 1080;
    struct Case {
        float marker, free, stop, factor;
    } cases[] = {
        {-10, 0, w / 2, 1}, {w / 4, 0, w / 2, 0.5f}, {w / 2, 0, w / 2, 0},        // left marker, moving left
        {w + 5, w, w / 2, 1}, {0.75f * w, w, w / 2, 0.5f}, {w / 3, w, w / 2, 0},  // right marker, moving right
        {0.4f * h, h / 2, 0.3f * h, 0.5f}, {0.3f * h, h / 2, 0.3f * h, 0},        // far marker, moving forward
        {0.6f * h, h / 2, 0.7f * h, 0.5f}, {0.8f * h, h / 2, 0.7f * h, 0},        // near marker, moving back
    };
    for (const auto& c : cases) EXPECT_NEAR(CameraMove::EdgeFactor(c.marker, c.free, c.stop), c.factor, 1e-5f) << c.marker;
}

class CameraMoveTest : public UiFixture {};

TEST_F(CameraMoveTest, GrabbedPointUnderThePointerKeepsTheCameraAndAReleasedDragGlides) {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    engine::GameObject* camObj = engine::GameObject::Create("Camera");
    camObj->transform()->SetParent(rig->transform(), false);
    rig->transform()->SetPosition({0, 10, -10});
    camObj->transform()->SetLocalEulerAngles({45, 0, 0});
    auto* cam = camObj->AddComponent<engine::Camera>();
    auto* move = camObj->AddComponent<CameraMove>();
    move->mainCamera = engine::Ref<engine::Camera>(cam);
    move->selectPos = {0, 0, 0};
    const glm::vec3 target = move->GetTargetPos({960, 540, 0});
    // At height 10 and a pitch of 45 degrees the screen centre looks at the origin, which is the
    // grabbed point, so the rig is already where it should be.
    EXPECT_NEAR(glm::distance(target, glm::vec3(0, 10, -10)), 0, 1e-3f);

    move->lastSpeed = {1, 0, 0};
    Frame();
    // The speed is damped before it is applied: the first frame moves 0.9, not 1. At that same
    // ratio it would drop below 0.1 after 22 frames, well within the 60 that follow.
    EXPECT_NEAR(rig->transform()->position().x, 0.9f, 1e-5f);
    Frames(60);
    EXPECT_LE(glm::length(move->lastSpeed), 0.1f);
    const float x = rig->transform()->position().x;
    Frame();
    // Compared exactly, because a glide that has slowed to 0.1 or less stops outright instead of
    // creeping on.
    EXPECT_EQ(rig->transform()->position().x, x);
}
