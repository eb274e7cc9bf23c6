/*
 * Checks how a camera maps between world, screen and viewport points, which camera counts as the
 * main one, and when results kept between calls must be given up. The fixture's helper builds
 * cameras in an emptied world; the tests then change them through their setters, their transform,
 * a parent object or the screen. The tests of kept results ask before a change as well as after
 * it, because an answer can be stale only once there is one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        // The pixel numbers expected below are for a screen of 1920 by 1080. Tests here switch it
        // to 800 by 600 and TearDown does not undo that, so the size is put back before each test.
        Screen::Reset();
    }
    void TearDown() override { World::Get().Reset(); }
    static Camera* Make(const std::string& name, const glm::vec3& pos, const glm::vec3& euler) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// The tolerance bounds each axis on its own, not the distance between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraFixture, WorldToScreenAndBackReturnsThePoint) {
    struct Case {
        bool ortho;
        glm::vec3 pos, euler;
        glm::vec3 world;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}, {1, 2, 10}},
        {false, {-100, 86, -57}, {45, 0, 0}, {-90, 0, -20}},
        {false, {5, 5, 5}, {10, 200, 30}, {-3, 8, -12}},
        {true, {0, 10, 0}, {90, 0, 0}, {2, 0, -3}},
    };
    for (const auto& c : cases) {
        Camera* cam = Make("Cam", c.pos, c.euler);
        cam->SetOrthographic(c.ortho);
        glm::vec3 screen = cam->WorldToScreenPoint(c.world);
        ExpectNear(cam->ScreenToWorldPoint(screen), c.world);
        // The ray through that screen point passes through the world point.
        Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
        // With a direction of unit length, the dot product is how far along the ray the point
        // nearest to the world point lies. If the ray misses, that nearest point differs from the
        // world point and the check fails. Taking ray.origin rather than the camera's position
        // keeps this right for the orthographic case too.
        glm::vec3 along = ray.GetPoint(glm::dot(c.world - ray.origin, ray.direction));
        ExpectNear(along, c.world);
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraFixture, ProjectionFollowsTheFieldOfViewAndTheForwardAxis) {
    Camera* cam = Make("Cam", {0, 0, 0}, {0, 0, 0});
    cam->SetFieldOfView(90);
    // At depth 10 a 90 degree view is 20 units high: the top edge is at y = 10.
    ExpectNear(cam->WorldToScreenPoint({0, 10, 10}), {960, 1080, 10});
    // The third number is the depth along the view axis, so a point 5 units ahead comes back with
    // 5 whatever its pixel.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {960, 540, 5});
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, 3});
    EXPECT_EQ(cam->pixelWidth(), 1920);
    // The right half of the screen starts at pixel 960 and is 960 wide, so the centre of the view
    // moves to 960 + 480 = 1440.
    cam->SetRect(Rect(0.5f, 0, 0.5f, 1));
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {1440, 540, 5});
}

TEST_F(CameraFixture, MainIsTheEnabledCameraTaggedMainCamera) {
    Camera* other = Make("UICamera", {}, {});
    // An enabled camera is not enough without the tag, and no other camera is taken in its place.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = Make("Main", {}, {});
    main->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(Camera::FindByName("UICamera"), other);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The answer is kept between calls: each change that makes another camera the
// main one, or none, must show at the next call.
TEST_F(CameraFixture, MainFollowsEveryChangeOfTheCameras) {
    Camera* first = Make("First", {}, {});
    Camera* second = Make("Second", {}, {});
    first->gameObject()->SetTag("MainCamera");
    second->gameObject()->SetTag("MainCamera");
    // Both cameras qualify here, and the one made first is expected to win.
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), second);
    // Tagged again after the second camera, the first still takes its place back: the order of
    // tagging does not decide.
    first->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    // Under a parent that is switched off, then on.
    GameObject* rig = GameObject::Create("Rig");
    first->transform()->SetParent(rig->transform(), false);
    rig->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    rig->SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // Destroyed at the frame's end, but no longer the main one from the call on.
    Object::Destroy(first->gameObject());
    EXPECT_EQ(Camera::main(), second);
    // The step carries out the delayed destruction, and the answer must not change when the object
    // really goes.
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(Camera::main(), second);
    // This time the camera is passed and not its game object: losing the component must be enough
    // to lose the main camera.
    Object::DestroyImmediate(second);
    EXPECT_EQ(Camera::main(), nullptr);
    // A new camera on an object already tagged.
    GameObject* go = GameObject::Create("Third");
    go->SetTag("MainCamera");
    // Asking before the camera exists makes "none" the kept answer, which adding the component
    // must then replace.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* third = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), third);
}

// A camera keeps what its projections read (its pose, the tangent of its view
// angle, its pixel rectangle) between calls: after each change it must answer
// as a camera made fresh in the same place does.
TEST_F(CameraFixture, ProjectionsFollowEveryChangeOfTheCamera) {
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = Make("Cam", {0, 5, -10}, {20, 0, 0});
    cam->transform()->SetParent(rig->transform(), true);
    const glm::vec3 world(3, 1, 8);
    // Compares cam with a camera made on the spot from its current world pose, field of view and
    // rectangle, which has nothing kept from earlier. Each call also makes cam work out its
    // answers, so the next change meets kept values that could be stale. A further property
    // changed by this test would have to be copied to the fresh camera as well.
    auto expectAsFresh = [&](const char* step) {
        Camera* fresh = Make("Fresh", cam->transform()->position(), cam->transform()->eulerAngles());
        fresh->SetFieldOfView(cam->fieldOfView());
        fresh->SetRect(cam->rect());
        // This result is in pixels, so it gets a wider tolerance than the world units below.
        ExpectNear(cam->WorldToScreenPoint(world), fresh->WorldToScreenPoint(world), 1e-2f);
        ExpectNear(cam->ScreenToWorldPoint({100, 200, 7}), fresh->ScreenToWorldPoint({100, 200, 7}), 1e-3f);
        EXPECT_EQ(cam->pixelRect(), fresh->pixelRect()) << step;
        Object::DestroyImmediate(fresh->gameObject());
    };
    expectAsFresh("first");
    cam->transform()->SetPosition({-4, 2, -12});
    expectAsFresh("moved");
    // Only the parent changes here and in the next step, so cam has to notice a new world pose
    // without a call on its own transform.
    rig->transform()->SetEulerAngles({0, 30, 0});
    expectAsFresh("rig turned");
    rig->transform()->SetPosition({1, 0, 1});
    expectAsFresh("rig moved");
    cam->SetFieldOfView(35);
    expectAsFresh("narrower");
    cam->SetRect(Rect(0.25f, 0, 0.5f, 1));
    expectAsFresh("half the screen");
    // The camera's rectangle is a share of the screen, so its pixels change with no call on the
    // camera: a quarter in and half as wide is 480 and 960 pixels at 1920, but 200 and 400 at 800.
    Screen::SetResolution(800, 600);
    expectAsFresh("another screen");
}

TEST_F(CameraFixture, ViewVersionChangesWithEveryInputOfAProjection) {
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = Make("Cam", {0, 5, -10}, {20, 0, 0});
    cam->transform()->SetParent(rig->transform(), true);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other, and each must set a value the camera does not have yet. The
    // field of view changes while the view is still in perspective, and the orthographic size
    // after the switch.
    const Step steps[] = {
        {"moved", [&] { cam->transform()->SetPosition({-4, 2, -12}); }},
        {"turned", [&] { cam->transform()->SetEulerAngles({10, 5, 0}); }},
        {"rig moved", [&] { rig->transform()->SetPosition({1, 0, 1}); }},
        {"rig turned", [&] { rig->transform()->SetEulerAngles({0, 30, 0}); }},
        {"field of view", [&] { cam->SetFieldOfView(35); }},
        {"orthographic", [&] { cam->SetOrthographic(true); }},
        {"orthographic size", [&] { cam->SetOrthographicSize(9); }},
        {"near plane", [&] { cam->SetNearClipPlane(1); }},
        {"far plane", [&] { cam->SetFarClipPlane(50); }},
        {"rect", [&] { cam->SetRect(Rect(0.25f, 0, 0.5f, 1)); }},
        {"screen", [&] { Screen::SetResolution(800, 600); }},
    };
    uint64_t was = cam->ViewVersion();
    for (const Step& s : steps) {
        // Two reads with no change between them must agree, so a version that merely counted the
        // calls would fail here.
        EXPECT_EQ(cam->ViewVersion(), was) << "nothing changed before " << s.what;
        s.change();
        const uint64_t now = cam->ViewVersion();
        EXPECT_NE(now, was) << s.what;
        was = now;
    }
    // Setting what a camera already has changes nothing.
    cam->SetFieldOfView(35);
    cam->SetRect(Rect(0.25f, 0, 0.5f, 1));
    // The steps above left the field of view at 35 and the same rectangle, so the version must
    // stand still.
    EXPECT_EQ(cam->ViewVersion(), was);
}
