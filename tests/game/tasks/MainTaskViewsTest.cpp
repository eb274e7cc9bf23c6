// The task dialog of the technology centre and the main screen's task bar
// over the shipped dialog template and the rows' templates.

#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/ArchitectureData.h"
#include "game/core/UserCtrl.h"
#include "game/tasks/MainTaskContainer.h"
#include "game/tasks/MainTaskLayer.h"
#include "tests/game/tasks/MainTaskFixture.h"

using namespace game;

namespace {

using TS = TaskStatus;

// Puts the task dialog and a hand-built task bar over the same record and checks their texts,
// visible buttons and payouts. Press() and Click() run the views' own handlers, which claim the
// task and announce it, and the views redraw without waiting for a frame. Statuses, coins and
// levels written by hand announce nothing, so these writes either come before the view is made or
// are followed by a refresh event.
class MainTaskViewsTest : public tasks_test::MainTaskFixture {
protected:
    // Showing the layer takes some frames, so it is fetched after them. If it is still missing,
    // the test is marked failed but goes on with a null pointer.
    MainTaskLayer* Open() {
        ui->ShowLayer<MainTaskLayer>();
        Frames(3);
        auto* dlg = ui->GetLayer<MainTaskLayer>();
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    static engine::Transform* Rows(MainTaskLayer* dlg) { return dlg->transform()->Find("Scroll View/Viewport/Content"); }
    static engine::Transform* Row(MainTaskLayer* dlg, int32_t i) { return Rows(dlg)->GetChild(i); }
    // Looks at the object's own flag, not its parents'. A path that does not exist reads as
    // inactive, so EXPECT_FALSE holds for a hidden and for an absent child.
    static bool Active(engine::Transform* root, const std::string& path) {
        engine::Transform* t = root->Find(path);
        return t && t->gameObject()->activeSelf();
    }
    // A bar with the children it looks for, on an active object.
    MainTaskContainer* Bar() {
        engine::GameObject* root = Node(nullptr, "MainTaskContainer");
        root->AddComponent<engine::Image>();
        root->AddComponent<engine::Button>();
        for (const char* text : {"TitleText", "ProgressText", "Progress/ProgressText"}) Add<engine::Text>(root->transform(), text);
        Add<engine::Image>(root->transform(), "Icon");
        Add<engine::Button>(root->transform(), "Icon");
        Node(root->transform(), "Progress/ProgressValue");
        Node(root->transform(), "RewardTip");
        Node(root->transform(), "TaskTip");
        // Added last, once the children exist: the tests read the bar's texts right after Bar()
        // with no frame between, so the container finds and fills its children while it is being
        // added.
        return root->AddComponent<MainTaskContainer>();
    }
    static void Click(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick().Invoke();
    }
};

TEST_F(MainTaskViewsTest, TheLevelUpButtonWaitsForEveryClaimAndTheCost) {
    Station(1);
    Record();
    for (int32_t id : {1, 2, 3}) Task(id).status = TS::Reward;
    UserData::Instance()->coin = 0;
    MainTaskLayer* dlg = Open();
    EXPECT_EQ(TextAt(dlg->transform(), "Bottom/LevelUpBt/Text"), "任务未完成");
    EXPECT_EQ(TextAt(dlg->transform(), "IconBg/LeftIcon/LeftText"), "等级1");
    EXPECT_EQ(TextAt(dlg->transform(), "IconBg/Max/RightText"), "等级2");
    EXPECT_EQ(TextAt(dlg->transform(), "Bottom/Goods/Text"), "300");
    // Each claim in the list is announced, and the button follows at once:
    // the last one pays enough for the upgrade.
    for (int32_t i = 0; i < 4; ++i) {
        // A claimed row sorts to the end, so child 0 is the next claimable one on each pass.
        engine::Transform* row = Row(dlg, 0);
        ASSERT_TRUE(Active(row, "AwardBt")) << i;
        Press(row, "AwardBt");
    }
    EXPECT_TRUE(MainTaskLayer::CheckTaskIsAllComplete());
    // Tasks 0 and 1 pay 100 and 50 coins, the other two none. With all four claimed, it is these
    // 150 coins against the cost of 300 that decide the button's text.
    EXPECT_EQ(UserData::Instance()->coin, 150);
    EXPECT_EQ(TextAt(dlg->transform(), "Bottom/LevelUpBt/Text"), "资源不足");
    UserData::Instance()->coin = 300;
    // Makes the dialog read the balance again. Having exactly the cost, 300 of 300, is enough.
    EventManager::Instance()->TriggerEvent(TaskEvent::EventMainTaskRefresh);
    EXPECT_EQ(TextAt(dlg->transform(), "Bottom/LevelUpBt/Text"), "升级");
    // Claimed rows show their tick and no button.
    EXPECT_TRUE(Active(Row(dlg, 3), "Tick"));
    EXPECT_FALSE(Active(Row(dlg, 3), "GoBt"));
    EXPECT_FALSE(Active(Row(dlg, 3), "AwardBt"));

    std::shared_ptr<ArchitectureConfigData> asked;
    EventManager::Instance()->AddEvent("EventBuildStart", this,
                                       [&asked](const std::shared_ptr<ArchitectureConfigData>& row) { asked = row; });
    Press(dlg->transform(), "Bottom/LevelUpBt");
    Frames(3);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->architectureType, static_cast<int32_t>(ArchitectureType::Technology));
    EXPECT_FALSE(UIManager::IsShowLayer(dlg));
}

TEST_F(MainTaskViewsTest, AClaimPaysEveryRewardAboveZeroPastTheCapacityAtOnce) {
    Station(1);
    Record();
    Task(1).status = TS::Reward;
    UserData* user = UserData::Instance();
    user->coin = 0;
    user->steel = 0;
    // Set below the 500 steel of task 1, so a payout cut to the capacity would show as 100.
    user->steelAccommodate = 100;
    MainTaskLayer* dlg = Open();
    Press(Row(dlg, 0), "AwardBt");  // the unlock task sorts before it
    Press(Row(dlg, 0), "AwardBt");
    EXPECT_EQ(user->coin, 150);
    EXPECT_EQ(user->steel, 500);
    EXPECT_EQ(Task(1).status, TS::Complete);
    // Two rewards above 0: two grids in that row.
    engine::Transform* grids = nullptr;
    // The claims have re-sorted the rows, so this one is looked up by its title instead of its
    // index.
    for (int32_t i = 0; i < Rows(dlg)->childCount(); ++i)
        if (TextAt(Row(dlg, i), "TaskText") == "获得100星际币") grids = Row(dlg, i)->Find("AwardText/AwardGridGroup");
    ASSERT_NE(grids, nullptr);
    // The row lists three rewards, but the one with count 0 gets no grid.
    EXPECT_EQ(grids->childCount(), 2);
    EXPECT_EQ(TextAt(grids->GetChild(1), "CountText"), "500");
}

TEST_F(MainTaskViewsTest, RowsAreReusedAndSpareOnesHidden) {
    Station(1);
    Record();
    MainTaskLayer* dlg = Open();
    ASSERT_EQ(Rows(dlg)->childCount(), 4);
    EXPECT_EQ(TextAt(Row(dlg, 0), "Progress/ProgressText"), "1/1");
    dlg->OnCloseBtClick();
    Frames(3);
    UserData::Instance()->technologyLevel = 2;
    EventManager::Instance()->TriggerEvent(TaskEvent::EventMainTaskLevelRefresh);
    Open();
    // Level 2 has two tasks, so of the four rows made for level 1 two are shown and two hidden,
    // none destroyed. The old dlg pointer still serves, because closing only hid the layer and
    // Open() shows the same one again.
    ASSERT_EQ(Rows(dlg)->childCount(), 4);
    EXPECT_TRUE(Row(dlg, 1)->gameObject()->activeSelf());
    EXPECT_FALSE(Row(dlg, 2)->gameObject()->activeSelf());
    EXPECT_FALSE(Row(dlg, 3)->gameObject()->activeSelf());
    // The go button of a running build task closes the dialog first.
    Press(Row(dlg, 0), "GoBt");
    Frames(3);
    EXPECT_FALSE(UIManager::IsShowLayer(dlg));
}

TEST_F(MainTaskViewsTest, AtTheTopLevelOnlyTheDisabledLevelUpButtonIsLeft) {
    Station(1);
    UserData::Instance()->technologyLevel = 10;
    MainTaskLayer* dlg = Open();
    EXPECT_EQ(TextAt(dlg->transform(), "IconBg/LeftIcon/LeftText"), "已满级");
    EXPECT_FALSE(Active(dlg->transform(), "IconBg/Max"));
    EXPECT_TRUE(Active(dlg->transform(), "Bottom/LevelUpBt"));
    EXPECT_FALSE(Active(dlg->transform(), "Bottom/Goods"));
    EXPECT_FALSE(Active(dlg->transform(), "Bottom/PreviewBt"));
    EXPECT_FALSE(dlg->levelUpBt.get()->interactable());
    // The preview button is hidden at this level, so its handler is called directly to reach the
    // notice.
    dlg->OnPreviewBtClick();
    Frames(3);
    EXPECT_EQ(Notice(), "已达到最高等级");
}

TEST_F(MainTaskViewsTest, TheBarShowsTheFirstTaskClaimsItAndCountsClaimsOverAll) {
    Station(1);
    Record();
    UserData::Instance()->coin = 0;
    MainTaskContainer* bar = Bar();
    engine::Transform* root = bar->transform();
    EXPECT_EQ(TextAt(root, "TitleText"), "解锁");
    EXPECT_TRUE(bar->rewardTip.get()->activeSelf());
    EXPECT_EQ(root->Find("Icon")->gameObject()->GetComponent<engine::Image>()->sprite(),
              MainTaskContainer::ClaimableIcon);
    EXPECT_EQ(TextAt(root, "ProgressText"), "0/4");
    Click(bar->clickBtn.get());
    EXPECT_EQ(UserData::Instance()->coin, 100);
    EXPECT_EQ(Task(0).status, TS::Complete);
    EXPECT_EQ(TextAt(root, "ProgressText"), "1/4");
    // The coins paid count for the coin task, which is claimable next.
    EXPECT_EQ(TextAt(root, "TitleText"), "获得100星际币");
    EXPECT_TRUE(bar->rewardTip.get()->activeSelf());
    EXPECT_EQ(TextAt(root, "Progress/ProgressText"), "100/100");
    auto* progress = static_cast<engine::RectTransform*>(root->Find("Progress/ProgressValue"));
    // 100 of 100 gives the full width of 200; further down, 0 of 9 gives 0.
    EXPECT_FLOAT_EQ(progress->sizeDelta().x, 200);
    Click(bar->clickBtn.get());
    EXPECT_EQ(TextAt(root, "TitleText"), "通关1-3");
    EXPECT_FALSE(bar->rewardTip.get()->activeSelf());
    EXPECT_EQ(TextAt(root, "Progress/ProgressText"), "0/9");
    EXPECT_FLOAT_EQ(progress->sizeDelta().x, 0);

    for (int32_t id : {2, 3}) Task(id).status = TS::Complete;
    EventManager::Instance()->TriggerEvent(TaskEvent::EventMainTaskRefresh);
    EXPECT_EQ(TextAt(root, "TitleText"), "前往升级科技中心");
    EXPECT_EQ(TextAt(root, "ProgressText"), "4/4");
    // While the centre's upgrade runs the dialog stays closed.
    auto centre = ArchitectureData::Instance()->GetArchitectureInfo(0, 0);
    ASSERT_TRUE(centre);
    // Makes the centre look as if its upgrade were running. The click handler reads this flag when
    // it runs, so no refresh is needed, and setting it back lets the next click open the dialog.
    centre->isComplete = false;
    Click(bar->clickBtn.get());
    Frames(3);
    EXPECT_EQ(Notice(), "正在升级中");
    EXPECT_FALSE(ui->IsShowLayer<MainTaskLayer>());
    centre->isComplete = true;
    // The icon has a button of its own, which must lead to the same dialog as the bar.
    Click(bar->iconBtn.get());
    Frames(3);
    EXPECT_TRUE(ui->IsShowLayer<MainTaskLayer>());
}

// Neither level has rows in the task table. The bar has to keep listening while its object is
// inactive, or the last refresh, back at level 1, could not show it again.
TEST_F(MainTaskViewsTest, TheBarHidesAtLevelZeroAndOnALevelWithoutTasks) {
    Record();
    MainTaskContainer* bar = Bar();
    for (int32_t level : {0, 9}) {
        UserData::Instance()->technologyLevel = level;
        EventManager::Instance()->TriggerEvent(TaskEvent::EventMainTaskRefresh);
        EXPECT_FALSE(bar->gameObject()->activeSelf()) << level;
    }
    UserData::Instance()->technologyLevel = 1;
    EventManager::Instance()->TriggerEvent(TaskEvent::EventMainTaskRefresh);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
}

}  // namespace
