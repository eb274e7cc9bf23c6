// The district covers over the shipped table and templates: their buttons by
// level, readiness when the technology centre completes, and the opening.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/mesh/Renderer.h"
#include "engine/render/Camera.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/architecture/UnlockDistrictManager.h"
#include "game/ui/HeaderDlg.h"
#include "tests/game/architecture/ArchitectureFixture.h"

using namespace game;

namespace {

// The helpers look the cover up again on each call, so a test may rebuild the covers with Init
// between two checks without holding a stale pointer. Caption and Tappable accept a district whose
// button is gone, while Tint and Status dereference the cover directly and need an id that has
// one.
class DistrictTest : public architecture_test::ArchitectureTest {
protected:
    void PlaceLayers() override { PlaceDlg<HeaderDlg>(ui, LayerEnum::SceneLayer, "HeaderDlg"); }
    static UnlockDistrictManager* Covers() { return UnlockDistrictManager::Instance(); }
    // Gives null both for an unknown district and for a cover whose header reference is empty; an
    // opened district is checked through that second case.
    static BaseHeaderBtn* Button(int32_t id) {
        UnlockDistrictObj* cover = Covers()->Cover(id);
        return cover ? cover->header.get() : nullptr;
    }
    static std::string Caption(int32_t id) {
        BaseHeaderBtn* b = Button(id);
        return b ? TextAt(b->transform(), "Text") : "(no button)";
    }
    // False has three causes: no button object, no Button component on it, or a component that is
    // not interactable. A caption checked beside it shows that the button is really there.
    static bool Tappable(int32_t id) {
        BaseHeaderBtn* b = Button(id);
        auto* button = b ? b->gameObject()->GetComponent<engine::Button>() : nullptr;
        return button && button->interactable();
    }
    static engine::Color Tint(int32_t id) {
        auto* r = Covers()->Cover(id)->GetComponentInChildren<engine::Renderer>(true);
        return r->material()->GetColor("_TintColor");
    }
    static int32_t Status(int32_t id) { return Covers()->Cover(id)->info()->status; }
};

TEST_F(DistrictTest, CompletingTheCentreAtADistrictsLevelMakesItsCoverTappableAtOnce) {
    // The user's level and the centre's own entry are set to the same 2 before either Init, so
    // completing the centre below raises the level by one step to 3.
    UserData::Instance()->technologyLevel = 2;
    auto centre = Entry(ArchitectureType::Technology, 0);
    centre->level = 2;
    Manager()->Init();
    Covers()->Init();
    Frame();
    // A new game: district 0 open, every other row closed, in table order.
    const auto& infos = UnlockDistrictData::Instance()->UnlockDistrictInfos;
    ASSERT_EQ(infos.size(), 9u);
    // Status 2 is an open district and 0 a closed one; being ready to open is not a status of its
    // own, as the checks after the completion show.
    for (size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].id, static_cast<int32_t>(i));
        EXPECT_EQ(infos[i].status, i == 0 ? 2 : 0) << i;
    }
    // The tutorial's districts wait for it even when their level is reached.
    const std::tuple<int32_t, std::string, bool> before[] = {
        {2, "科技1级解锁", false}, {4, "科技5级解锁", false}, {6, "科技3级解锁", true}, {8, "科技4级解锁", true}};
    // At level 2, districts 6 and 8 lack the level yet accept a tap, because the tap is what
    // brings up the refusal notice. District 2 asks only for level 1, already reached, and still
    // refuses taps.
    for (const auto& [id, caption, tappable] : before) {
        EXPECT_EQ(Caption(id), caption) << id;
        EXPECT_EQ(Tappable(id), tappable) << id;
    }
    // Tapping district 6 at level 2, with 3 required, must leave a notice and no change of status.
    Button(6)->Click();
    Frames(3);
    EXPECT_EQ(Notice(), "科技等级不满足");
    EXPECT_EQ(Status(6), 0);

    // Puts the entry in the state of an upgrade whose time has run out but which has not been
    // collected, the state from which the complete button is pressed here.
    centre->isComplete = false;
    centre->isTimeEnd = true;
    Manager()->GetArchitectureData(ArchitectureType::Technology, 0)->OnCompleteBtn();
    Run(0.6);  // the level rises when the completion show's pop ends
    ASSERT_EQ(UserData::Instance()->technologyLevel, 3);
    // Level 3 makes both districts ready: caption, unlock image and tint change together, but the
    // status stays 0 until the player taps.
    for (int32_t id : {5, 6}) {
        EXPECT_EQ(Caption(id), "点击解锁") << id;
        EXPECT_TRUE(Button(id)->transform()->Find("Image/unlockImage")->gameObject()->activeSelf()) << id;
        EXPECT_EQ(Tint(id), UnlockDistrictObj::ReadyTint) << id;
        EXPECT_EQ(Status(id), 0) << id;
    }
    // District 8 still lacks a level, and district 2 is not released by the rise in level either.
    EXPECT_EQ(Caption(8), "科技4级解锁");
    EXPECT_EQ(Caption(2), "科技1级解锁");
    // The explicit call is what releases a tutorial district; the level is 3 before and after it.
    Covers()->UnlockOneDistrict(2);
    EXPECT_EQ(Caption(2), "点击解锁");
    EXPECT_TRUE(Tappable(2));
}

TEST_F(DistrictTest, AnOpenedCoverFadesAfterItsWaitAndTheDistrictStaysOpen) {
    // Level 4 covers both districts opened below, since 5 is ready from level 3 and 8 from level
    // 4.
    UserData::Instance()->technologyLevel = 4;
    engine::GameObject* strangers = engine::GameObject::Create("TempCoustomer");
    engine::GameObject* stranger = engine::GameObject::Create("Role1");
    stranger->transform()->SetParent(strangers->transform(), false);
    // Starts inactive so that the check after the loop can only pass if opening a district has
    // switched it on.
    stranger->SetActive(false);
    Manager()->Init();
    Covers()->Init();
    Frame();
    int32_t checks = 0;
    EventManager::Instance()->AddEvent("EventCheckUnlockDistrict", this, [&checks] { ++checks; });

    // Each after-opening action by its district: the hall's log line, the strangers.
    const std::pair<int32_t, std::string> districts[] = {{5, "展厅区域已解锁"}, {8, ""}};
    for (const auto& [id, line] : districts) {
        // Read before the click, because the later checks are shares of this starting alpha and
        // not absolute values.
        const float alpha = Tint(id).a;
        // A Ref turns false once its object is destroyed, which is what the check after the fade
        // steps reads; a raw pointer could not tell.
        engine::Ref<BaseHeaderBtn> button(Button(id));
        button.get()->Click();
        // The district counts as open from the click itself, while its cover is still fully
        // visible.
        EXPECT_EQ(Status(id), 2) << id;
        EXPECT_TRUE(button.get()->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("UnlockBtnAni"));
        // The seconds are steps added to each other: 0.5, then 1.7, then 2.5 after the click. With
        // a wait of 0.7 and a fade of 2 seconds, the shares are 1, then 1 - 1.0/2 = 0.5, then 1 -
        // 1.8/2 = 0.1.
        const std::pair<double, float> fade[] = {{0.5, 1.0f}, {0.7 + 1.0 - 0.5, 0.5f}, {0.8, 0.1f}};
        for (const auto& [seconds, share] : fade) {
            Run(seconds);
            EXPECT_NEAR(Tint(id).a, alpha * share, 0.02f) << id << " " << share;
            EXPECT_TRUE(Covers()->Cover(id)->gameObject()->activeSelf()) << id;
        }
        // The button went with its animation, before the fade ends.
        EXPECT_FALSE(button) << id;
        // The last step goes from 2.5 to 2.8 seconds, past the end of the fade at 2.7. Taking the
        // count just before it ties the single event to the end of the fade and not to the click.
        const int32_t seen = checks;
        Run(0.3);
        EXPECT_FALSE(Covers()->Cover(id)->gameObject()->activeSelf()) << id;
        EXPECT_EQ(checks, seen + 1) << id;
        // District 8 has no log line; its effect is the stranger checked after the loop.
        if (!line.empty()) {
            EXPECT_TRUE(engine::Log::Contains(line)) << id;
        }
    }
    EXPECT_TRUE(stranger->activeSelf());

    // The covers rebuilt with the scene: the open districts have neither cover nor button.
    Covers()->Init();
    Frame();
    for (int32_t id : {5, 8}) {
        EXPECT_FALSE(Covers()->Cover(id)->gameObject()->activeSelf()) << id;
        EXPECT_EQ(Button(id), nullptr) << id;
    }
    // District 6 was not opened, so the rebuild gives it a button again, ready at level 4.
    EXPECT_EQ(Caption(6), "点击解锁");
}

TEST_F(DistrictTest, ACoverOutOfTheCamerasViewShowsNoButton) {
    UserData::Instance()->technologyLevel = 4;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // Straight down over district 6 (the covers stand at (-165, 0, 82)).
    cam->transform()->SetPosition({-159, 60, 106});
    cam->transform()->SetEulerAngles({90, 0, 0});
    Manager()->Init();
    Covers()->Init();
    Frames(2);
    EXPECT_TRUE(Button(6)->gameObject()->activeSelf());
    EXPECT_FALSE(Button(5)->gameObject()->activeSelf());
    // Moves the camera 70 units along x, from above district 6 to above district 5, so the two
    // buttons must swap.
    cam->transform()->SetPosition({-89, 60, 90});
    Frames(2);
    EXPECT_FALSE(Button(6)->gameObject()->activeSelf());
    EXPECT_TRUE(Button(5)->gameObject()->activeSelf());
}

TEST_F(DistrictTest, ACoversButtonFollowsTheCoversPlaceAndTheCamerasFieldOfView) {
    UserData::Instance()->technologyLevel = 4;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    Manager()->Init();
    Covers()->Init();
    engine::Transform* cover = Covers()->Cover(6)->transform();
    // Straight down, 60 over a point 20 to the west of the cover: 18 degrees off.
    const glm::vec3 at = cover->position();
    cam->transform()->SetPosition(at + glm::vec3(-20, 60, 0));
    cam->transform()->SetEulerAngles({90, 0, 0});
    Frames(2);
    ASSERT_TRUE(Button(6)->gameObject()->activeSelf());
    // Half of 10 degrees is 5, less than the 18 by which the cover lies off the axis; half of 60
    // is 30, which takes it in again. Camera and cover stay still, so only the field of view can
    // cause the change.
    camera->SetFieldOfView(10);
    Frames(1);
    EXPECT_FALSE(Button(6)->gameObject()->activeSelf()) << "narrowed";
    camera->SetFieldOfView(60);
    Frames(1);
    EXPECT_TRUE(Button(6)->gameObject()->activeSelf()) << "widened";
    // Now the camera stays as it is and the cover moves, so a button that only reacted to camera
    // changes would wrongly stay visible.
    cover->SetPosition(at + glm::vec3(1000, 0, 0));
    Frames(1);
    EXPECT_FALSE(Button(6)->gameObject()->activeSelf()) << "cover moved away";
    cover->SetPosition(at);
    Frames(1);
    EXPECT_TRUE(Button(6)->gameObject()->activeSelf()) << "cover back";
}

}  // namespace
