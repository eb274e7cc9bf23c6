/*
 * Drives a camera on a rig with injected pointer and touch input, direct calls and scene loads,
 * then checks the pose, the field of view and the zoom rates that come back. The fixture builds
 * the tree a CameraManager works in: the rig carries the position, while its camera child carries
 * the pitch and the field of view, with a second header camera beside it. Movement is therefore
 * read from the rig and zoom from the camera. Drags, focus moves and springs need frames to play
 * out, so a test injects or calls first, steps the frames, and reads afterwards.
 */
#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "game/ui/CameraManager.h"
#include "game/ui/OutLineMgr.h"
#include "game/ui/UIGlobal.h"

using namespace game;
using ui_test::UiFixture;

namespace {

// The raw pointers belong to objects of the current scene and are set anew in SetUp. rates
// collects the values sent with EventZoomChange, in order, so rates.back() is the latest.
class CameraManagerTest : public UiFixture {
protected:
    engine::GameObject* rig = nullptr;
    engine::Camera* cam = nullptr;
    CameraManager* cm = nullptr;
    std::vector<float> rates;

    // The order matters: the rig has its pose, and the tag, both cameras and the post-processing
    // stage exist, before the manager is added and the first frame runs. The tests then expect the
    // manager to have picked up the starting position and the header camera.
    void SetUp() override {
        UiFixture::SetUp();
        engine::Input::Reset();
        rig = engine::GameObject::Create("CameraRig");
        rig->transform()->SetPosition({-100, 86, -57});
        engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform()->SetParent(rig->transform(), false);
        camObj->transform()->SetLocalEulerAngles({45, 0, 0});
        cam = camObj->AddComponent<engine::Camera>();
        cam->SetFieldOfView(25);
        engine::GameObject* header = engine::GameObject::Create("HeaderCamera");
        header->transform()->SetParent(rig->transform(), false);
        header->AddComponent<engine::Camera>();
        camObj->AddComponent<engine::PostProcessStage>();
        cm = camObj->AddComponent<CameraManager>();
        cm->postProcess = engine::Ref<engine::PostProcessStage>(camObj->GetComponent<engine::PostProcessStage>());
        // Subscribed before the first frame, so rates may already hold values when a test begins.
        // Tests look at the last entry and not at the number of entries.
        EventManager::Instance()->AddEvent("EventZoomChange", this, [this](float r) { rates.push_back(r); });
        Frame();
    }
    void TearDown() override {
        engine::Input::Reset();
        UiFixture::TearDown();
    }
    glm::vec3 RigPos() const { return rig->transform()->position(); }
    // Presses, moves in equal steps with a frame for each, and releases where the last step ended.
    // The 60 frames afterwards let the rig come to rest before its position is read.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        engine::Input::InjectPointerDown(from.x, from.y);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the fraction from being an integer division, which would stay 0 until
            // the last step. From x 1200 to 600 in 10 steps the pointer visits 1140, 1080 and so
            // on down to 600.
            glm::vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            engine::Input::InjectPointerMove(p.x, p.y);
            Frame();
        }
        engine::Input::InjectPointerUp(to.x, to.y);
        Frames(60);
    }
};

}  // namespace

// The limit is the straight-line distance and includes 5 itself: (3, 4) is exactly 5 and still a
// tap, (4, 4) is about 5.66 and a drag. The last row shows that a negative direction counts by its
// length.
TEST(CameraTapRule, ScreenMovementOfFivePixelsIsStillATap) {
    struct Case {
        glm::vec3 press, release;
        bool tap;
    } cases[] = {{{100, 100, 0}, {103, 104, 0}, true}, {{100, 100, 0}, {104, 104, 0}, false}, {{0, 0, 0}, {0, -5, 0}, true}};
    for (const auto& c : cases) EXPECT_EQ(CameraManager::IsTap(c.press, c.release), c.tap) << c.release.x;
}

TEST_F(CameraManagerTest, CameraStaysWithItsRigAndFindsTheHeaderCamera) {
    EXPECT_EQ(cm->transform()->parent(), rig->transform());
    EXPECT_EQ(cm->mainCamera.get(), cam);
    ASSERT_TRUE(cm->headerCamera);
    EXPECT_EQ(CameraManager::Instance(), cm);
    // The remembered position is the rig's world position, not the camera's local one.
    EXPECT_EQ(cm->lastPos, glm::vec3(-100, 86, -57));
}

// The positions are compared exactly because the drag must land on the bound itself, not close to
// it. The height has to stay at 86 throughout.
TEST_F(CameraManagerTest, DragStopsExactlyOnTheBoundsAndNeverBeyond) {
    rig->transform()->SetPosition({-45, 86, 20});
    Drag({1200, 800}, {600, 200}, 10);  // the view follows the finger: the rig goes right and forward
    EXPECT_EQ(RigPos().x, CameraManager::MaxX);
    EXPECT_EQ(RigPos().z, CameraManager::MaxZ);
    EXPECT_EQ(RigPos().y, 86);
    // Pulls further in the same direction from a rig already standing on the bound, which must not
    // creep past it.
    Drag({1200, 540}, {600, 540}, 10);
    EXPECT_EQ(RigPos().x, CameraManager::MaxX);

    // Outside the bounds (a scripted move put it there) it cannot be dragged.
    rig->transform()->SetPosition({-30, 86, 0});
    // This drag would carry the rig left, back towards the permitted range, and even that is
    // refused.
    Drag({600, 540}, {1200, 540}, 10);
    EXPECT_EQ(RigPos().x, -30);
}

// The first frame with two fingers down only stores their distance, 1460 - 460 = 1000, because
// there is nothing to compare it with yet. The next frame finds them 10 apart, which widens the
// view from 79.5 to the elastic limit of 81.
TEST_F(CameraManagerTest, PinchRecordsFirstThenZoomsAndSpringsBackFromBeyondTheMaximum) {
    cam->SetFieldOfView(79.5f);
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, 460, 540);
    engine::Input::InjectTouch(1, engine::TouchPhase::Began, 1460, 540);
    Frame();
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 79.5f);
    EXPECT_FLOAT_EQ(cm->last, 1000);

    engine::Input::InjectTouch(0, engine::TouchPhase::Moved, 955, 540);
    engine::Input::InjectTouch(1, engine::TouchPhase::Moved, 965, 540);
    Frame();
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 81);
    EXPECT_TRUE(cm->isZoomElastic);
    EXPECT_FLOAT_EQ(cm->headerCamera->fieldOfView(), 81);
    ASSERT_FALSE(rates.empty());
    // The rate is (field of view - 10) / 70, so 10 gives 0 and 80 gives 1. In the elastic zone it
    // goes slightly above 1: 71 / 70 is about 1.014.
    EXPECT_NEAR(rates.back(), (81.0f - 10) / 70, 1e-5f);

    Frames(300);  // the fingers stay down: the spring ignores them
    EXPECT_FALSE(cm->isZoomElastic);
    // The spring ends within half a degree above 80 instead of exactly on it, hence a range and
    // not an equality.
    EXPECT_LE(cam->fieldOfView(), 80.5f);
    EXPECT_GT(cam->fieldOfView(), 80.0f);
}

// From height 86 with a pitch of 45 degrees the view meets the ground 86 ahead of the rig, at z =
// -57 + 86 = 29. The first target is a little off that point and can be centred. The second lies
// straight to the left at x -400, so the rig runs into MinX and the focus has to end there.
TEST_F(CameraManagerTest, FocusEndsNearTheCentreOrOnABoundAndRunsItsCallback) {
    struct Case {
        glm::vec3 target;
        bool onBound;
    } cases[] = {{{-90, 0, 40}, false}, {{-400, 0, 29}, true}};
    for (const auto& c : cases) {
        rig->transform()->SetPosition({-100, 86, -57});
        engine::GameObject* target = engine::GameObject::Create("Target");
        target->transform()->SetPosition(c.target);
        int done = 0;
        cm->SetTarget(target->transform(), false, Action([&] { ++done; }), false);
        ASSERT_TRUE(FramesUntil([&] { return done > 0; }, 2000));
        EXPECT_EQ(done, 1);
        if (c.onBound) {
            EXPECT_EQ(RigPos().x, CameraManager::MinX);
        } else {
            glm::vec3 s = cam->WorldToScreenPoint(c.target);
            // Centred means within the square root of 20, about 4.47 pixels, of the middle of a
            // 1920 by 1080 screen.
            EXPECT_LE(glm::distance(glm::vec2(s), glm::vec2(960, 540)), std::sqrt(20.0f) + 1e-3f);
        }
        // Drops the finished focus so that the next row starts without a target.
        cm->center.reset();
    }
}

// The pose to return to is stored by the first focus. A second focus started on the way must not
// overwrite it with the halfway position.
TEST_F(CameraManagerTest, SecondFocusKeepsTheReturnPoseAndPhotoModePausesUntilUnset) {
    engine::GameObject* a = engine::GameObject::Create("A");
    a->transform()->SetPosition({-80, 0, 40});
    engine::GameObject* b = engine::GameObject::Create("B");
    b->transform()->SetPosition({-120, 0, 20});
    cm->SetTarget(a->transform(), false, false);
    Frames(100);
    // Without this the next check would prove nothing, since a rig that had not moved would give
    // the same pose either way.
    ASSERT_NE(RigPos(), glm::vec3(-100, 86, -57));
    cm->SetTarget(b->transform(), false, false);
    EXPECT_EQ(cm->lastCameraPos, glm::vec3(-100, 86, -57));

    cm->center.reset();
    // With no target given, the manager supplies its own object, AutoTarget, with a highlight on
    // it, and stops game time.
    cm->SetTarget(nullptr, true, true);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(UIGlobal::isPhotograph);
    ASSERT_TRUE(cm->center);
    EXPECT_EQ(cm->center->gameObject()->name(), "AutoTarget");
    EXPECT_TRUE(cm->center->gameObject()->GetComponent<engine::HighlightEffect>());
    const glm::vec3 pose = cm->lastCameraPos;
    // Switched on by hand so that the check after UnSetTarget shows it being switched off.
    cm->SetBlur(true);

    // Time scale, photo flag, blur and target are reset within the call itself. The rig's way back
    // takes time and is checked only after 0.6 s.
    cm->UnSetTarget();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(UIGlobal::isPhotograph);
    EXPECT_FALSE(cm->postProcess->blur);
    EXPECT_FALSE(cm->center);
    Run(0.6);
    EXPECT_NEAR(glm::distance(RigPos(), pose), 0, 1e-3f);
}

TEST_F(CameraManagerTest, CloseLookAndBackArePairedAndBanTheCameraMeanwhile) {
    int back = 0;
    // Going back without a preceding close look does nothing: no callback, and no log entry
    // either.
    cm->BackFromCloseLook(Action([&] { ++back; }), false);
    Frames(40);
    EXPECT_EQ(back, 0);
    EXPECT_FALSE(engine::Log::Contains("BackFromCloseLook"));

    const glm::quat rotation = cam->transform()->rotation();
    int looked = 0;
    cm->CloseLook({-100, 0, 0}, 0, Action([&] { ++looked; }));
    EXPECT_TRUE(cm->isBanCamera);
    Run(0.6);
    EXPECT_EQ(looked, 1);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), cm->minFOV);
    // The ban outlasts the movement and its callback. Only the way back lifts it.
    EXPECT_TRUE(cm->isBanCamera);
    // Both cameras are children of the same rig, so equal local rotations mean they look the same
    // way.
    EXPECT_EQ(cm->headerCamera->transform()->localRotation(), cam->transform()->localRotation());

    cm->BackFromCloseLook(Action([&] { ++back; }), false);
    Run(0.6);
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(cm->isBanCamera);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 25);
    // The dot product of two unit quaternions is 1 when they are equal, so this compares the whole
    // rotation in one number.
    EXPECT_NEAR(glm::dot(cam->transform()->rotation(), rotation), 1, 1e-4f);
}

TEST_F(CameraManagerTest, FieldOfViewChangesAnnounceTheZoomRate) {
    cm->SetFov(45);
    ASSERT_FALSE(rates.empty());
    // (45 - 10) / 70 = 0.5. After the reset to 25 the rate is 15 / 70.
    EXPECT_FLOAT_EQ(rates.back(), 0.5f);
    EXPECT_FLOAT_EQ(cm->headerCamera->fieldOfView(), 45);
    cm->ResetPosFov();
    EXPECT_EQ(RigPos(), glm::vec3(-100, 86, -57));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 25);
    EXPECT_FLOAT_EQ(rates.back(), 15.0f / 70);
}

// The time scale is 0, so the two seconds have to run on unscaled time.
TEST_F(CameraManagerTest, OutlinesLastTwoSecondsAfterTheLastRequestWhileTheGameStands) {
    engine::GameObject* target = engine::GameObject::Create("T");
    engine::Time::SetTimeScale(0);
    OutLineMgr::Instance()->AddOutLine(target->transform());
    auto* effect = target->GetComponent<engine::HighlightEffect>();
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->highlighted);
    EXPECT_FLOAT_EQ(effect->outlineWidth, 0.2f);
    Frames(75);  // 1.5 s
    OutLineMgr::Instance()->AddOutLine(target->transform());
    Frames(95);  // 3.4 s in all
    // 3.4 s after the first request but only 1.9 s after the second, so the second one must have
    // restarted the countdown. Ten more frames make it 2.1 s.
    EXPECT_TRUE(target->GetComponent<engine::HighlightEffect>());
    Frames(10);
    EXPECT_FALSE(target->GetComponent<engine::HighlightEffect>());
    EXPECT_TRUE(OutLineMgr::Instance()->disappearTweenDict.empty());
    engine::Time::SetTimeScale(1);
}

TEST_F(CameraManagerTest, ManagerGoesAndComesWithTheStationScene) {
    Write(dir / "Scenes/Game.json", R"({"objects": [{"name": "CameraRig", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Camera"}, {"class": "CameraManager"}]},
        {"name": "HeaderCamera", "components": [{"class": "Camera"}]}]}]})");
    Write(dir / "Scenes/Level.json", R"({"objects": [{"name": "Ship"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    Frames(2);
    CameraManager* first = CameraManager::Instance();
    ASSERT_TRUE(first->transform()->parent());
    EXPECT_EQ(first->transform()->parent()->gameObject()->name(), "CameraRig");
    // The reference turns false once its object is destroyed, while the plain pointer would dangle
    // after the scene change.
    engine::Ref<CameraManager> firstRef(first);

    ASSERT_TRUE(engine::SceneManager::LoadScene("Level"));
    Frames(2);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(CameraManager::HasInstance());

    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    Frames(2);
    ASSERT_TRUE(CameraManager::HasInstance());
    EXPECT_EQ(CameraManager::Instance()->transform()->parent()->gameObject()->name(), "CameraRig");
    // The message says that something must run on a root node. The manager sits below the rig and
    // must neither cause that complaint nor be moved out of its parent.
    EXPECT_FALSE(engine::Log::Contains("必须运行在根节点上"));
}
