/*
 * Tests the dialogs that present spacemen: the stamina panel and its items, the role list with its
 * preview rig, and the reward dialog. The tests put SpacemanInfo objects in the shared RoleData
 * list and change them through the same pointers the dialogs read, then compare texts, active
 * flags and raised events. Dialog nodes are built in code, while the preview rig comes from the
 * shipped scene data. SetUp empties the shared list, so each test sees only its own spacemen.
 */
#include "tests/game/ui/HudFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/core/TimeManager.h"
#include "game/station/RoleData.h"
#include "game/station/roles/RenderSpacemans.h"
#include "game/station/roles/RoleDlg.h"
#include "game/station/roles/StaminaPanel.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/CommonRewardDlg.h"

using namespace game;

namespace {

class RoleDialogsTest : public ui_test::HudFixture {
protected:
    UIManager* ui = nullptr;
    SpeedUpDlg* speedUp = nullptr;
    CommonRewardDlg* reward = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        ui = UiRoot();
        speedUp = PlaceDlg<SpeedUpDlg>(ui, LayerEnum::NormalLayer, "SpeedUpDlg");
        reward = PlaceDlg<CommonRewardDlg>(ui, LayerEnum::TipLayer, "CommonRewardDlg");
        // Gives the reward dialog its child nodes before the first frame, so they are in place
        // when the dialog starts.
        for (const char* path : {"ResImg", "RibbonEffect"}) Add<engine::Image>(reward->transform(), path);
        Add<engine::Text>(reward->transform(), "NumText");
        Add<engine::Button>(reward->transform(), "GetBt");
        Node(reward->transform(), "RoleRawImage");
        Frame();
        RoleData::Instance()->spacemanInfoList.clear();
    }
    // Adds a healthy, rested, unlocked spaceman to the shared list. Tests then change single
    // fields to make it tired, dead or locked. Ids are not checked for duplicates, and dialogs
    // that list by position match the ids only when these are created in order from 0.
    static std::shared_ptr<SpacemanInfo> Spaceman(int32_t id) {
        auto s = std::make_shared<SpacemanInfo>();
        s->id = id;
        s->name = "员" + std::to_string(id);
        s->isUnlock = s->isCanUse = true;
        s->blood = 100;
        s->totalBlood = 100;
        s->stamina = 10;
        s->totalStamina = 10;
        s->unlockText = "解锁" + std::to_string(id);
        RoleData::Instance()->spacemanInfoList.push_back(s);
        return s;
    }
    // Dead with that many whole seconds (and a half) of the death still to run.
    static void Dead(SpacemanInfo& s, int32_t left, int32_t easter) {
        s.blood = 0;
        s.easterTime = easter;
        const int64_t now = TimeManager::Instance()->CurNetTime().Ticks();
        // For 75 s left of 100 the death is put 24.5 s in the past, so 75.5 s remain and the
        // display reads 75. The spare half second keeps the shown number steady while the test
        // itself takes a little time.
        s.dieTime = now - static_cast<int64_t>(easter - left) * DateTime::TicksPerSecond + DateTime::TicksPerSecond / 2;
    }
    // The preview rig as the station scene ships it, with its appear clips.
    engine::GameObject* ShippedRig() {
        namespace fs = std::filesystem;
        const fs::path source(STATION_SOURCE_DIR);
        fs::create_directories(install / "Resources/Animators");
        // The clips go to the install folder before the rig is built from the scene data, so its
        // animators can find them. Overwriting lets several tests in one run use the same folder.
        fs::copy_file(source / "data/resources/Animators/RoleAppear.json",
                      install / "Resources/Animators/RoleAppear.json", fs::copy_options::overwrite_existing);
        const engine::Json scene = engine::Json::parse(std::ifstream(source / "data/scenes/Game.json"));
        engine::Json rigData;
        // Takes just the rig's root object out of the scene, so nothing else of the station is
        // built.
        for (const auto& root : scene["objects"])
            if (root["name"] == "RenderSpacemans") rigData = root;
        std::vector<std::string> errors;
        engine::GameObject* rigGo = engine::ObjectBuilder::Build(rigData, "Game.json", nullptr, errors);
        EXPECT_TRUE(rigGo && errors.empty()) << (errors.empty() ? "" : errors.front());
        return rigGo;
    }
    static engine::GameObject* Item(engine::Transform* parent, bool active = true) {
        // The child count in the name keeps siblings distinct: Item0, Item1 and so on. The text,
        // icon and button are added before the StaminaGrid that uses them.
        engine::GameObject* go = Node(parent, "Item" + std::to_string(parent->childCount()));
        Add<engine::Text>(go->transform(), "ContentText");
        Add<engine::Image>(go->transform(), "IconImg");
        go->AddComponent<engine::Button>();
        go->AddComponent<StaminaGrid>();
        go->SetActive(active);
        return go;
    }
};

}  // namespace

TEST_F(RoleDialogsTest, AStaminaItemShowsTheRecoveryRoundedHalvesToEvenOrTheReviveCountdown) {
    auto s = Spaceman(0);
    struct Case {
        float remain, total;
        const char* text;
    } cases[] = {{30, 120, "恢复中 75%"}, {0.6f, 120, "恢复中 100%"}, {1.8f, 120, "恢复中 98%"}, {120, 120, "恢复中 0%"}};
    for (const auto& c : cases) {
        s->stamina = 0;
        s->remainSleepTime = c.remain;
        s->totalSleepTime = c.total;
        EXPECT_EQ(StaminaGrid::RecoverText(*s), c.text) << c.remain;
    }
    struct Revive {
        int32_t left;
        // Minutes are not carried into hours, so 6000 s reads 100:00.
        const char* text;
    } revives[] = {{75, "复活中 01:15"}, {6000, "复活中 100:00"}, {0, "复活中 00:00"}};
    for (const auto& r : revives) {
        // The whole death lasts 7000 s, so that even the longest case of 6000 s left has a death
        // time in the past.
        Dead(*s, r.left, 7000);
        EXPECT_EQ(StaminaGrid::ReviveText(*s), r.text) << r.left;
    }
}

TEST_F(RoleDialogsTest, ThePanelListsTheTiredAndTheDeadOnceEachAndGrowsOrHidesItsItems) {
    engine::GameObject* panelGo = Node(UiRoot()->transform(), "StaminaPanel");
    for (int i = 0; i < 5; ++i) Item(panelGo->transform());
    // The template sits under a different parent and is inactive, so it neither counts among the
    // panel's own children nor shows up in the texts.
    engine::GameObject* origin = Item(Node(UiRoot()->transform(), "Templates")->transform(), false);
    // Added after the five items so that the panel picks them up as its first grids.
    auto* panel = panelGo->AddComponent<StaminaPanel>();
    panel->originGrid = engine::Ref<engine::GameObject>(origin);
    auto a = Spaceman(0), b = Spaceman(1), c = Spaceman(2), locked = Spaceman(3);
    a->stamina = 0;
    a->remainSleepTime = 30;
    a->totalSleepTime = 120;
    // Neither stamina nor health: listed once, under the recovery.
    b->stamina = 0;
    b->remainSleepTime = 60;
    b->totalSleepTime = 120;
    b->blood = 0;
    Dead(*c, 75, 100);
    // Out of stamina but still locked, so this one must not be listed at all.
    locked->isUnlock = false;
    locked->stamina = 0;
    Frame();
    // Three entries need only three of the five items; the other two are kept and hidden, which is
    // why the texts below look at active items alone.
    ASSERT_EQ(panel->gridList.size(), 5u);
    auto activeTexts = [&] {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < panelGo->transform()->childCount(); ++i) {
            engine::Transform* item = panelGo->transform()->GetChild(i);
            if (item->gameObject()->activeSelf()) texts.push_back(TextAt(item, "ContentText"));
        }
        return texts;
    };
    EXPECT_EQ(activeTexts(), (std::vector<std::string>{"恢复中 75%", "恢复中 50%", "复活中 01:15"}));

    // Six more tired ones join the first two and the dead one, which makes nine entries and forces
    // the panel to add four items from the template.
    for (int id = 4; id < 10; ++id) Spaceman(id)->stamina = 0;
    // The new ones have no rest time yet; a total of 10 gives the percentage a divisor other than
    // zero.
    for (auto& s : RoleData::Instance()->spacemanInfoList) s->totalSleepTime = s->totalSleepTime > 0 ? s->totalSleepTime : 10;
    // Just over a second passes so that the panel's periodic refresh has come round.
    Run(1.05);
    EXPECT_EQ(panelGo->transform()->childCount(), 9);
    EXPECT_EQ(activeTexts().size(), 9u);
}

TEST_F(RoleDialogsTest, AStaminaItemOffersTheSpeedUpOnlyOnceTheRestHasBegunOrForTheDead) {
    engine::GameObject* go = Item(UiRoot()->transform());
    auto* grid = go->GetComponent<StaminaGrid>();
    grid->Init();
    grid->OnClick();  // never filled: nothing
    EXPECT_FALSE(speedUp->isShow);

    auto s = Spaceman(2);
    s->stamina = 0;
    // Remaining equal to total means the rest has not begun, so the click below must open nothing.
    s->remainSleepTime = s->totalSleepTime = 120;
    grid->UpdateGrid(s);
    EXPECT_EQ(TextAt(go->transform(), "IconImg"), "(none)");
    // The picture number is one above the id: id 2 uses picture 3.
    EXPECT_EQ(go->transform()->Find("IconImg")->gameObject()->GetComponent<engine::Image>()->sprite(),
              "UIImg/Role/juese_touxiang3");
    Press(go->transform(), "");
    EXPECT_FALSE(speedUp->isShow);

    // 30 of 120 s left means the rest is under way, and the same click now opens the dialog.
    s->remainSleepTime = 30;
    grid->OnClick();
    ASSERT_TRUE(speedUp->isShow);
    EXPECT_FLOAT_EQ(speedUp->dlgParams->remainTime, 30);
    EXPECT_TRUE(speedUp->dlgParams->isRoleRect);
    EXPECT_EQ(speedUp->dlgParams->titleName, "体力恢复");
    // Calls the callback directly instead of paying in the dialog, to check only what the item
    // asked for: the rest ends at once.
    speedUp->dlgParams->speedUpCallBack();
    EXPECT_EQ(s->remainSleepTime, 0);
    // The dialog has to be closed first, or the isShow check below would pass on the earlier
    // opening.
    ui->HideLayer<SpeedUpDlg>();
    Run(0.5);

    // Some stamina is given back because a spaceman without any is treated as resting, even when
    // dead.
    s->stamina = 5;
    Dead(*s, 75, 100);
    std::vector<int32_t> revived;
    EventManager::Instance()->AddEvent("ImmediatelyRevive", this, [&revived](int32_t id) { revived.push_back(id); });
    grid->OnClick();
    ASSERT_TRUE(speedUp->isShow);
    EXPECT_FLOAT_EQ(speedUp->dlgParams->remainTime, 75);
    EXPECT_FLOAT_EQ(speedUp->dlgParams->totalTime, 100);
    EXPECT_EQ(speedUp->dlgParams->titleName, "立即复活");
    speedUp->dlgParams->speedUpCallBack();
    // The item does not revive the spaceman itself; it raises the event with the id and leaves the
    // work to listeners.
    EXPECT_EQ(revived, std::vector<int32_t>{2});
}

TEST_F(RoleDialogsTest, TheListShowsStatesTicksTheReviveAndSelectsWithTheRig) {
    engine::GameObject* rigGo = ShippedRig();
    ASSERT_TRUE(rigGo);
    auto* rig = rigGo->GetComponent<RenderSpacemans>();
    // The rig registers itself with GameMgr while being built and then stays hidden until a dialog
    // asks for it.
    EXPECT_EQ(GameMgr::Instance()->renderSpaceman.get(), rig);
    EXPECT_FALSE(rigGo->activeSelf());
    ASSERT_EQ(rig->roleList.size(), 6u);
    // Figures count from 0 but their animation states from 1, so figure 0 must be in Appear1.
    auto appears = [&](size_t figure) {
        engine::Animator* animator = rig->animatorList[figure].get();
        return animator && animator->GetCurrentAnimatorStateInfo(0).IsName("Appear" + std::to_string(figure + 1));
    };

    // Written before the dialog is shown, since the list makes one item from this template for
    // each spaceman.
    Write(install / "Resources/Prefabs/UI/Dlg/RoleDlg/RoleGrid.prefab.json",
          R"({"root": {"name": "RoleGrid", "components": [{"class": "RectTransform"}], "children": [
            {"name": "RoleImg", "components": [{"class": "RectTransform"}, {"class": "Image"}]},
            {"name": "RoleText", "components": [{"class": "RectTransform"}, {"class": "Text"}]},
            {"name": "Mask", "components": [{"class": "RectTransform"}]}]}})");
    auto* dlg = PlaceDlg<RoleDlg>(ui, LayerEnum::NormalLayer, "RoleDlg");
    Node(dlg->transform(), "Scroll View/Viewport/Content");
    Add<engine::Text>(dlg->transform(), "UnlockText");
    for (const char* t : {"NameText", "QualityImg/QualityText", "Properties/Blood/BloodText",
                          "Properties/Stamina/StaminaText", "Properties/Atk/AtkText"})
        Add<engine::Text>(dlg->transform(), std::string("PropertyPanel/") + t);
    // Looks up the property texts, so it has to follow the nodes added above.
    dlg->InitProperty();

    auto working = Spaceman(0), resting = Spaceman(1), dead = Spaceman(2);
    working->qualityEnum = QualityEnum::Super;
    working->blood = 2.5f;
    resting->stamina = 0;
    Dead(*dead, 75, 100);
    dead->isCanUse = true;
    auto locked = Spaceman(3);
    locked->isUnlock = false;
    // Locked and without health at once: the unlock text must win over the revive countdown.
    locked->blood = 0;
    dlg->OnShow({});
    ASSERT_EQ(dlg->gridList.size(), 4u);
    auto state = [&](size_t i) { return TextAt(dlg->gridList[i]->transform(), "RoleText"); };
    EXPECT_EQ(state(0), "工作中......");
    EXPECT_EQ(state(1), "休息中......");
    EXPECT_EQ(state(2), "复活中:01:15");
    EXPECT_EQ(state(3), "解锁3");
    // Opening selects the first entry by itself, which turns on the rig and only that figure and
    // starts its appear clip.
    EXPECT_TRUE(rigGo->activeSelf());
    EXPECT_TRUE(rig->roleList[0]->gameObject()->activeSelf());
    EXPECT_FALSE(rig->roleList[1]->gameObject()->activeSelf());
    EXPECT_TRUE(appears(0));
    EXPECT_EQ(TextAt(dlg->transform(), "PropertyPanel/QualityImg/QualityText"), "特级");
    EXPECT_EQ(TextAt(dlg->transform(), "PropertyPanel/Properties/Blood/BloodText"), "血量：2.5/100");
    EXPECT_EQ(TextAt(dlg->transform(), "UnlockText"), "解锁0");

    // 75.5 s were left, so after 1.01 s about 74.5 remain and the countdown reads 01:14.
    Run(1.01);
    EXPECT_EQ(state(2), "复活中:01:14");
    dlg->SelectGrid(dlg->gridList[2].get());
    EXPECT_EQ(dlg->selectIdx, 2);
    EXPECT_TRUE(rig->roleList[2]->gameObject()->activeSelf());
    EXPECT_FALSE(rig->roleList[0]->gameObject()->activeSelf());
    EXPECT_TRUE(appears(2));
    // The mask covers the entries that are not selected, so it moves onto the first and off the
    // third.
    EXPECT_TRUE(dlg->gridList[0]->mask->gameObject()->activeSelf());
    EXPECT_FALSE(dlg->gridList[2]->mask->gameObject()->activeSelf());
    dlg->OnHide();
    EXPECT_FALSE(rigGo->activeSelf());
}

// A spaceman won in the reward dialog shows in the preview rig, without its
// background, and the rig goes with the dialog.
TEST_F(RoleDialogsTest, ARewardedSpacemanShowsInTheRigUntilTheRewardDialogCloses) {
    engine::GameObject* rigGo = ShippedRig();
    ASSERT_TRUE(rigGo);
    auto* rig = rigGo->GetComponent<RenderSpacemans>();
    CommonRewardDlg* dlg = reward;
    ui->ShowLayer<CommonRewardDlg>(std::vector<GoodsInfo>{{4, 2, 1}});
    Frames(3);
    EXPECT_TRUE(dlg->transform()->Find("RoleRawImage")->gameObject()->activeSelf());
    EXPECT_TRUE(rigGo->activeSelf());
    // Exactly one figure may be active, the one at index 2 for the spaceman won here.
    for (size_t i = 0; i < rig->roleList.size(); ++i) EXPECT_EQ(rig->roleList[i]->gameObject()->activeSelf(), i == 2) << i;
    ASSERT_TRUE(rig->bgSprite);
    EXPECT_FALSE(rig->bgSprite->activeSelf());
    Press(dlg->transform(), "GetBt");
    // Closing takes several frames; the dialog and the rig are checked only after it has finished.
    Frames(30);
    EXPECT_FALSE(ui->IsShowLayer<CommonRewardDlg>());
    EXPECT_FALSE(rigGo->activeSelf());
}
