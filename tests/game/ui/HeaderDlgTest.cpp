/*
 * Tests the headers that HeaderDlg floats over scene objects: where they are placed, how they
 * scale, what a press does, and how they end. The fixture writes small templates into the test's
 * install folder, then builds a main camera, an anchor and the dialog, and runs one frame before
 * the test body starts. Tests show a header through the dialog, change something, step frames, and
 * compare the result with a point computed afresh by UITool. Recycled headers are expected back as
 * the very same object, so many checks compare pointers, and state left from an earlier show
 * matters. The last two tests exercise the point cache and the camera-facing component directly.
 */
#include "UiFixture.h"

#include <functional>

#include "engine/input/Screen.h"

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/PoolManager.h"
#include "game/guide/GuideManager.h"
#include "game/ui/HeaderDlg.h"
#include "game/ui/UITool.h"

using namespace game;
using ui_test::UiFixture;

namespace {

// One template serves all five click headers. The object names are part of the contract: the crop
// test reads the colour of "Bg/HandImg", so renaming it here breaks that lookup.
const char* const kClickTemplate = R"({"root": {"name": "H", "components": [
  {"class": "RectTransform"}, {"class": "Image"}, {"class": "Button"}],
  "children": [
    {"name": "Bg", "components": [{"class": "RectTransform"}, {"class": "Image"}],
     "children": [{"name": "HandImg", "components": [{"class": "RectTransform"}, {"class": "Image"}]}]},
    {"name": "Text", "active": false, "components": [{"class": "RectTransform"}, {"class": "Text"}]},
    {"name": "Image", "components": [{"class": "RectTransform"}],
     "children": [{"name": "Text", "components": [{"class": "RectTransform"}, {"class": "Text"}]}]}]}})";

// The countdown tests look up "Bar/FillImg" and "NumText" by path and dereference the result
// without a check, so these names must stay in step with them.
const char* const kCountDownTemplate = R"({"root": {"name": "C", "components": [
  {"class": "RectTransform"}, {"class": "Image"}],
  "children": [
    {"name": "Bar", "components": [{"class": "RectTransform"}],
     "children": [{"name": "FillImg", "components": [{"class": "RectTransform"},
                   {"class": "Image", "fields": {"type": "Filled"}}]}]},
    {"name": "NumText", "components": [{"class": "RectTransform"}, {"class": "Text"}]}]}})";

class HeaderDlgTest : public UiFixture {
protected:
    UIManager* ui = nullptr;
    HeaderDlg* dlg = nullptr;
    engine::GameObject* anchor = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        // The template files are written before the dialog is placed and before any header is
        // shown, so they are on disk when first needed.
        for (const char* kind : {"CompleteBtn", "LevelUp", "CollectCrop", "BeyondBtn", "UnlockBtn"})
            Write(install / "Resources/Prefabs/UI/HeaderPrefab" / (std::string(kind) + ".prefab.json"), kClickTemplate);
        Write(install / "Resources/Prefabs/UI/HeaderPrefab/CountDown.prefab.json", kCountDownTemplate);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition({0, 0, -10});
        anchor = engine::GameObject::Create("Anchor");
        // Off the centre on both axes and with x and y unequal, so a mix-up of the two would show
        // in the placement checks.
        anchor->transform()->SetPosition({1, 2, 0});
        ui = UiRoot();
        dlg = Place<HeaderDlg>(ui, LayerEnum::SceneLayer, "HeaderDlg");
        // Tests expect level-up headers under dlg->levelUp, which the fixture never assigns
        // itself, so this child must be in place before the first frame.
        engine::GameObject* group = engine::GameObject::Create("LevelUp");
        group->AddComponent<engine::RectTransform>();
        group->transform()->SetParent(dlg->transform(), false);
        Frame();
    }

    // With no callback an empty Action is passed. Wrapping the empty std::function instead would
    // give an Action that looks set but throws when it is called.
    BaseHeaderBtn* Show(HeaderState state, std::function<void()> fn = nullptr) {
        return dlg->ShowClickStateHeader(state, anchor->transform(), fn ? Action(fn) : Action());
    }
    // Fires the button's click event directly, so no pointer input or hit test is involved.
    static void Press(BaseHeaderBtn* h) { h->GetComponent<engine::Button>()->onClick().Invoke(); }
    // Looks for this exact object by address, not just for something under the sign; a sign
    // without a list means not pooled.
    static bool Pooled(const std::string& sign, engine::GameObject* go) {
        const auto* list = PoolManager::Instance()->Pooled(sign);
        if (!list) return false;
        for (const auto& r : *list)
            if (r.get() == go) return true;
        return false;
    }
    // Gives the anchor's place in the parent's own space at the moment of the call, so call it
    // after moving anything. The fixed lift of a header, such as 30 or 100, is left for the caller
    // to add.
    glm::vec2 AnchorPoint(engine::Transform* parent) const {
        return UITool::WorldPosToUIPos(anchor->transform()->position(), dynamic_cast<engine::RectTransform*>(parent),
                                       dlg->uiCamera.get());
    }
};

}  // namespace

// The curve is not a straight line: halfway gives 0.81, where a line from 1.6 to 0.6 would give
// 1.1. A rate of -0.2 gives the same 1.6 as 0. The tolerance covers expected values rounded to two
// decimals.
TEST(HeaderZoom, ScaleFollowsTheParabolaBetweenItsClamps) {
    struct Case {
        float rate, scale;
    } cases[] = {{0, 1.6f}, {0.25f, 1.13f}, {0.5f, 0.81f}, {1, 0.6f}, {-0.2f, 1.6f}};
    for (const auto& c : cases) EXPECT_NEAR(BaseHeaderBtn::ZoomScale(c.rate), c.scale, 0.005f) << c.rate;
}

TEST_F(HeaderDlgTest, HeadersArePlacedOverTheirAnchorsInTheLatePhaseAndScaleWithTheZoom) {
    BaseHeaderBtn* complete = Show(HeaderState::CompleteBtn);
    BaseHeaderBtn* level = Show(HeaderState::LevelUp);
    BaseHeaderBtn* beyond = Show(HeaderState::BeyondBtn);
    ASSERT_TRUE(complete && level && beyond);
    EXPECT_TRUE(dlg->isShow);
    EXPECT_EQ(level->transform()->parent(), dlg->levelUp.get());
    EXPECT_TRUE(dynamic_cast<LevelUpBtn*>(level));
    EXPECT_TRUE(dynamic_cast<BeyondBtn*>(beyond));

    // Moved after the headers were shown, so a position set once at show time would fail the
    // checks below.
    anchor->transform()->SetPosition({-3, 1, 4});
    Frame();
    const glm::vec2 p = AnchorPoint(dlg->transform());
    EXPECT_NEAR(complete->transform()->localPosition().x, p.x, 1e-3f);
    EXPECT_NEAR(complete->transform()->localPosition().y, p.y + 30, 1e-3f);
    EXPECT_NEAR(beyond->transform()->localPosition().y, p.y + 100, 1e-3f);
    // The level-up header has a different parent, so its point is worked out in that parent's
    // space, and it gets no lift.
    const glm::vec2 q = AnchorPoint(dlg->levelUp.get());
    EXPECT_NEAR(level->transform()->localPosition().y, q.y, 1e-3f);

    // No frame runs between the event and the checks, so the scale must change while the event is
    // being handled.
    EventManager::Instance()->TriggerEvent("EventZoomChange", 0.5f);
    EXPECT_NEAR(complete->transform()->localScale().x, 0.81f, 0.005f);
    EXPECT_NEAR(level->transform()->localScale().x, 0.81f, 0.005f);
}

TEST_F(HeaderDlgTest, BeyondOverAUiAnchorIsRaisedByFiftyInTheParentsSpace) {
    engine::GameObject* uiAnchor = engine::GameObject::Create("UiAnchor");
    uiAnchor->AddComponent<engine::RectTransform>();
    uiAnchor->transform()->SetParent(dlg->transform(), false);
    uiAnchor->transform()->SetLocalPosition({40, -20, 0});
    // The anchor and the header share the dialog as parent, so x stays 40 and y becomes -20 + 50 =
    // 30. Over a world anchor the lift is 100 instead.
    BaseHeaderBtn* beyond = dlg->ShowClickStateHeader(HeaderState::BeyondBtn, uiAnchor->transform(), nullptr);
    ASSERT_TRUE(beyond);
    Frame();
    EXPECT_NEAR(beyond->transform()->localPosition().x, 40, 1e-3f);
    EXPECT_NEAR(beyond->transform()->localPosition().y, 30, 1e-3f);
}

TEST_F(HeaderDlgTest, CollectCropTakesOnePressUntilShownAgain) {
    int presses = 0;
    BaseHeaderBtn* crop = Show(HeaderState::CollectCrop, [&] { ++presses; });
    ASSERT_TRUE(crop);
    Press(crop);
    // The second press is swallowed, and the hand image at half alpha marks the header as used.
    Press(crop);
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(crop->transform()->Find("Bg/HandImg")->gameObject()->GetComponent<engine::Image>()->color().a, 0.5f);

    crop->RecycleSelf();
    Frames(2);
    // The same object comes back from the pool, so showing it has to undo the used state: alpha
    // returns to 1 and one more press counts.
    BaseHeaderBtn* again = Show(HeaderState::CollectCrop, [&] { ++presses; });
    EXPECT_EQ(again, crop);
    EXPECT_FLOAT_EQ(again->transform()->Find("Bg/HandImg")->gameObject()->GetComponent<engine::Image>()->color().a, 1.0f);
    Press(again);
    EXPECT_EQ(presses, 2);
}

TEST_F(HeaderDlgTest, PendingLevelUpStepHoldsBackBasePressesButNotTheLevelUpHeader) {
    // This flag is static and outlives the fixture, so it is set back at the end of the test. With
    // it off, the step list below decides which presses get through.
    GuideManager::answerAsDone = false;
    auto* guide = GuideManager::Instance();
    guide->stepDatas.clear();
    guide->stepDatas.push_back({GuideMainStep::LevelUpCounter, 0, false, GuideStepData::GuideStepStatus::Complete});
    guide->stepDatas.push_back({GuideMainStep::LevelUpCounter, 1, false, GuideStepData::GuideStepStatus::Start});
    int base = 0, level = 0, beyond = 0;
    BaseHeaderBtn* complete = Show(HeaderState::CompleteBtn, [&] { ++base; });
    BaseHeaderBtn* warn = Show(HeaderState::BeyondBtn, [&] { ++beyond; });
    BaseHeaderBtn* up = Show(HeaderState::LevelUp, [&] { ++level; });
    Press(complete);
    Press(warn);
    Press(up);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(level, 1);

    // Only the step's status changes here, and the next press gets through. The count is 1 and not
    // 2, so the press made while the step was pending was dropped, not kept for later.
    guide->stepDatas[1].status = GuideStepData::GuideStepStatus::Complete;
    Press(complete);
    EXPECT_EQ(base, 1);
    GuideManager::answerAsDone = true;
}

TEST_F(HeaderDlgTest, BeyondGoesByItselfAfterTwoSecondsAndAnEarlierRecycleEndsItsTimer) {
    BaseHeaderBtn* warn = Show(HeaderState::BeyondBtn);
    ASSERT_TRUE(warn);
    Run(1.9);
    EXPECT_TRUE(warn->gameObject()->activeSelf());
    Run(0.2);
    EXPECT_FALSE(warn->gameObject()->activeSelf());
    Frames(2);
    EXPECT_TRUE(Pooled("BeyondBtn", warn->gameObject()));

    // Recycled by its caller at 0.5 s and shown again: the first show's 2 s do not hide the second.
    BaseHeaderBtn* again = Show(HeaderState::BeyondBtn);
    EXPECT_EQ(again, warn);
    Run(0.5);
    again->RecycleSelf();
    Frames(2);
    EXPECT_TRUE(Pooled("BeyondBtn", again->gameObject()));
    BaseHeaderBtn* third = Show(HeaderState::BeyondBtn);
    EXPECT_EQ(third, warn);
    // By now over 2.3 s have passed since the show that was recycled at 0.5 s, so its timer would
    // have hidden the header if it were still running. The further 0.3 s brings the third show to
    // 2.1 s, past its own limit.
    Run(1.8);
    EXPECT_TRUE(third->gameObject()->activeSelf());
    Run(0.3);
    EXPECT_FALSE(third->gameObject()->activeSelf());
}

TEST_F(HeaderDlgTest, CountdownShowsWholeSecondsAndReturnsItselfToThePool) {
    // 2.5 seconds reads as "2" at first because the fraction is cut off.
    engine::GameObject* go = dlg->ShowRoleStateHeader(HeaderState::CountDown, anchor->transform(), 2.5f, nullptr);
    ASSERT_TRUE(go);
    Frame();
    auto* progress = go->GetComponent<StateProgress>();
    ASSERT_TRUE(progress);
    auto* num = go->transform()->Find("NumText")->gameObject()->GetComponent<engine::Text>();
    auto* fill = go->transform()->Find("Bar/FillImg")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(num->text(), "2");
    EXPECT_EQ(go->name(), "CountDown");
    const glm::vec2 p = AnchorPoint(dlg->transform());
    EXPECT_NEAR(go->transform()->localPosition().y, p.y + 30, 1e-3f);

    Run(1.0);
    EXPECT_EQ(num->text(), "1");
    EXPECT_GT(fill->fillAmount(), 0.3f);
    // Little more than two seconds have passed in all, yet the header must be gone: the half
    // second left over from 2.5 does not keep it up.
    Run(1.05);
    Frames(2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(Pooled("CountDown", go));
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);  // pushing completes the fill
}

TEST_F(HeaderDlgTest, CountdownDropsOneSecondAFrameAndNeverEndsWithoutATime) {
    engine::GameObject* go = dlg->ShowRoleStateHeader(HeaderState::CountDown, anchor->transform(), 5.0f, nullptr);
    ASSERT_TRUE(go);
    Frame();
    auto* num = go->transform()->Find("NumText")->gameObject()->GetComponent<engine::Text>();
    // One long frame of 3.2 s takes off a single second, 5 to 4. The two seconds still owed come
    // off one in each of the next short frames, giving 3 and then 2.
    Frame(3.2f);
    EXPECT_EQ(num->text(), "4");
    Frame();
    EXPECT_EQ(num->text(), "3");
    Frame();
    EXPECT_EQ(num->text(), "2");

    // A time of zero means no end: the header shows "0" and is still up three seconds later.
    engine::GameObject* idle = dlg->ShowRoleStateHeader(HeaderState::CountDown, anchor->transform(), 0, nullptr);
    ASSERT_TRUE(idle);
    Run(3);
    EXPECT_TRUE(idle->activeSelf());
    EXPECT_EQ(idle->transform()->Find("NumText")->gameObject()->GetComponent<engine::Text>()->text(), "0");
}

TEST_F(HeaderDlgTest, ClearAllHeaderReturnsEveryHeaderToItsPoolAndDestroysCoverButtons) {
    BaseHeaderBtn* complete = Show(HeaderState::CompleteBtn);
    BaseHeaderBtn* level = Show(HeaderState::LevelUp);
    BaseHeaderBtn* unlock = Show(HeaderState::UnlockBtn);
    engine::GameObject* count = dlg->ShowRoleStateHeader(HeaderState::CountDown, anchor->transform(), 0, nullptr);
    Frame();
    // The unlock header is destroyed, not pooled, so a raw pointer to it would dangle. The Ref
    // reads as null once its object is gone.
    engine::Ref<BaseHeaderBtn> unlockRef(unlock);
    dlg->ClearAllHeader();
    Frames(2);
    EXPECT_TRUE(Pooled("CompleteBtn", complete->gameObject()));
    EXPECT_TRUE(Pooled("LevelUp", level->gameObject()));
    EXPECT_TRUE(Pooled("CountDown", count));
    EXPECT_FALSE(unlockRef.get());
    // Showing again after the clear must hand out the pooled countdown, not build a second one.
    EXPECT_EQ(dlg->ShowRoleStateHeader(HeaderState::CountDown, anchor->transform(), 0, nullptr), count);
}

TEST_F(HeaderDlgTest, HeadersFollowEveryChangeOfWhatPlacesThem) {
    BaseHeaderBtn* complete = Show(HeaderState::CompleteBtn);
    BaseHeaderBtn* level = Show(HeaderState::LevelUp);
    ASSERT_TRUE(complete && level);
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    anchor->transform()->SetParent(holder->transform(), true);
    engine::Camera* main = engine::Camera::main();
    ASSERT_TRUE(main);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: each change stays in force for the ones after it, so their
    // order affects every expected point.
    const Step steps[] = {
        {"nothing", [] {}},
        {"anchor moved", [&] { anchor->transform()->SetPosition({-3, 1, 4}); }},
        {"anchor's parent moved", [&] { holder->transform()->SetPosition({2, -1, 3}); }},
        {"camera moved", [&] { main->transform()->SetPosition({1, 1, -12}); }},
        {"camera turned", [&] { main->transform()->SetEulerAngles({5, -10, 0}); }},
        {"field of view", [&] { main->SetFieldOfView(40); }},
        {"screen", [&] { engine::Screen::SetResolution(800, 600); }},
        {"header's parent moved", [&] { dlg->levelUp->SetLocalPosition({15, -25, 0}); }},
        {"header's parent scaled", [&] { dlg->levelUp->SetLocalScale({2, 2, 1}); }},
        {"another anchor", [&] {
             engine::GameObject* other = engine::GameObject::Create("Other");
             other->transform()->SetPosition({4, -2, 1});
             // partPos is swapped directly, without showing the header again, so the header has to
             // notice a different anchor and not only a moved one.
             complete->partPos = engine::Ref<engine::Transform>(other->transform());
             level->partPos = engine::Ref<engine::Transform>(other->transform());
         }},
    };
    // Holds the level-up point and not the other one, because the steps that change dlg->levelUp
    // leave the complete header where it is.
    glm::vec2 previous(0.0f);
    for (const Step& s : steps) {
        s.change();
        Frame();
        auto expected = [&](BaseHeaderBtn* h) {
            // Reads the header's own partPos and not `anchor`, since the last step points both
            // headers at another object.
            return UITool::WorldPosToUIPos(h->partPos->position(),
                                           dynamic_cast<engine::RectTransform*>(h->transform()->parent()),
                                           dlg->uiCamera.get());
        };
        const glm::vec2 p = expected(complete), q = expected(level);
        // Compared exactly, not within a tolerance: a header that reuses a kept point must end up
        // with the same floats as a fresh calculation.
        EXPECT_EQ(complete->transform()->localPosition().x, p.x) << s.what;
        EXPECT_EQ(complete->transform()->localPosition().y, p.y + 30) << s.what;
        EXPECT_EQ(level->transform()->localPosition().x, q.x) << s.what;
        EXPECT_EQ(level->transform()->localPosition().y, q.y) << s.what;
        // Every step but the first moves the level-up header's point.
        if (std::string(s.what) != "nothing") {
            EXPECT_NE(q, previous) << s.what;
        }
        previous = q;
    }
}

TEST_F(HeaderDlgTest, AKeptPointMovedByAWorldOffsetFollowsTheOffset) {
    HeaderAnchorCache cache;
    engine::Transform* parent = dlg->levelUp.get();
    engine::Camera* ui = dlg->uiCamera.get();
    // Only the offset changes between calls, so a cache that ignored it would return the previous
    // point. The last two offsets are equal, which covers a repeat with unchanged input.
    for (const glm::vec3& offset : {glm::vec3(0), glm::vec3(0, 2, 0), glm::vec3(-1, 0, 3), glm::vec3(-1, 0, 3)}) {
        const glm::vec2 want = UITool::WorldPosToUIPos(anchor->transform()->position() + offset,
                                                       dynamic_cast<engine::RectTransform*>(parent), ui);
        const glm::vec2 got = cache.PointMoved(anchor->transform(), offset, parent, ui);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
    }
    // The plain point is not the moved one kept before.
    anchor->transform()->SetPosition({3, -1, 2});
    // Both calls use the same anchor, parent and camera, so the cache must keep the point raised
    // by 5 apart from the plain one. HeaderAnchorPoint then gives the plain value without going
    // through this cache object.
    const glm::vec2 moved = cache.PointMoved(anchor->transform(), {0, 5, 0}, parent, ui);
    const glm::vec2 plain = cache.Point(anchor->transform(), parent, ui, false);
    EXPECT_NE(moved.y, plain.y);
    const glm::vec2 want = HeaderAnchorPoint(anchor->transform(), parent, ui, false);
    EXPECT_EQ(plain.x, want.x);
    EXPECT_EQ(plain.y, want.y);
}

TEST_F(HeaderDlgTest, AHeaderTurnedToTheCameraFollowsTheCameraAndItsOwnParent) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::GameObject* head = engine::GameObject::Create("Head");
    head->transform()->SetParent(holder->transform(), false);
    auto* look = head->AddComponent<HeaderLookCamera>();
    // Set by hand because this head is built bare, without the dialog.
    look->isInit = true;
    engine::Transform* cam = engine::Camera::main()->transform();
    auto expectFacing = [&](const char* what) {
        Frame();
        const glm::quat want = cam->rotation(), got = head->transform()->rotation();
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared; for unit quaternions it is 1 when the rotations match.
        EXPECT_NEAR(glm::abs(glm::dot(want, got)), 1.0f, 1e-5f) << what;
    };
    expectFacing("first");
    cam->SetEulerAngles({30, 20, 0});
    expectFacing("camera turned");
    // The camera stays put here, so the head's local rotation has to change to cancel the parent's
    // turn.
    holder->transform()->SetEulerAngles({0, 90, 10});
    expectFacing("parent turned");
    // Turns the head itself by 1 radian about x, with camera and parent unchanged. Watching those
    // two alone would miss this, so the component must also react to its own rotation.
    head->transform()->SetLocalRotation(glm::quat(glm::vec3(1, 0, 0)));
    expectFacing("turned away");
}
