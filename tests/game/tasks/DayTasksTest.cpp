/*
 * Checks the daily tasks, first through DayTaskControl and then through the dialog that shows
 * them. Tests load their own task rows, report progress with AddDayTask, claim, and compare the
 * control's data with what the save store holds. A claimed task pays its reward and adds activity
 * points, and the points open the gift boxes and fill the bar. Progress belongs to a date: loading
 * on the same date keeps it, while a new date starts the list afresh. The dialog tests reuse the
 * same rows and helpers on top of the shipped prefab.
 */
#include "TasksFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "game/core/UserData.h"
#include "game/economy/EconomyDlgs.h"
#include "game/exhibition/ExhibitionDlgs.h"
#include "game/tasks/DayTaskControl.h"
#include "game/tasks/DayTaskDlg.h"

using namespace game;
using tasks_test::TasksFixture;

namespace {

class DayTasksTest : public TasksFixture {
protected:
    // Logs the red point flags in the order they are sent, so the last entry is the current state.
    std::vector<bool> redPoints;

    void SetUp() override {
        TasksFixture::SetUp();
        EventManager::Instance()->AddEvent(DayTaskControl::ShowRedPoint_Event, ui,
                                           [this](bool on) { redPoints.push_back(on); });
    }
    // Daily rows: each "id|level|type|rewards|points|args".
    static void DailyRows(const std::vector<std::string>& rows) {
        std::string text = "编号/id|*|科技等级/technologyLevel|*|类型/type|*|图标/icon|*|标题/title|*|描述/desc|*|"
                           "奖励/rewardInfos|*|活跃度/activityNums|*|参数/args|*|启用/isUse";
        // Rows are joined to the header by line breaks; with no rows the table is the header
        // alone, which gives a day without tasks.
        for (const auto& r : rows) text += "\r\n" + r;
        ConfigManager::Instance().GetDatabase<DailyTaskConfigDatabase>()->LoadPlainText(text);
    }
    // Builds one row in the header's column order with an empty icon and isUse set to 1. By
    // default a task gives 20 points and 200 of the reward that lands in coin.
    static std::string DailyRow(int id, int level, int type, const std::string& args, int points = 20,
                                const std::string& rewards = R"([{"type":0,"id":0,"count":200}])") {
        const std::string s = "|*|";
        return std::to_string(id) + s + std::to_string(level) + s + std::to_string(type) + s + "" + s + "日常" +
               std::to_string(id) + s + "说明" + s + rewards + s + std::to_string(points) + s + args + s + "1";
    }
    static DayTaskControl* Control() { return DayTaskControl::Instance(); }
    // Null when the task is not in today's list, for instance because its level is not reached.
    static DailTaskSchedule* Task(int id) { return Control()->mDailTaskSchedule(id); }
    // Reads the store instead of the control's memory, so it shows just what has been saved.
    static DayTaskData Stored() {
        DayTaskData data;
        engine::SaveStore::Current().Load(DayTaskControl::Local_Key, data);
        return data;
    }
};

TEST_F(DayTasksTest, ReportsCountByTypeAndSubTypeUpToTheTarget) {
    DailyRows({DailyRow(1, 0, 15, R"({"type":1,"count":100})"), DailyRow(2, 0, 5, ""),
               DailyRow(3, 0, 9, R"({"count":2})"), DailyRow(4, 0, 9, R"({"count":3})")});
    // Progress carries over from step to step. The first report of 300 is cut to the target 100
    // and the second changes nothing. Sub-type 0 misses tasks 3 and 4, whose sub-type is -1; the
    // next report of 2 reaches both, which completes task 3 at 2 of 2 and leaves task 4 at 2 of 3.
    // The last step reports 0 just to look at task 4.
    struct Step {
        int type, amount, sub;
        int task, num;
        DailyTaskState state;
    } steps[] = {
        {15, 300, 1, 1, 100, DailyTaskState::CanComplete},
        {15, 300, 1, 1, 100, DailyTaskState::CanComplete},
        // Empty arguments: target 0 and sub-type 0.
        {5, 1, 0, 2, 0, DailyTaskState::CanComplete},
        // Without "type" the sub-type is -1; both tasks of the pair advance.
        {9, 1, 0, 3, 0, DailyTaskState::NoComplete},
        {9, 2, -1, 3, 2, DailyTaskState::CanComplete},
        {9, 0, -1, 4, 2, DailyTaskState::NoComplete},
    };
    for (const auto& s : steps) {
        Control()->AddDayTask(s.type, s.amount, s.sub);
        EXPECT_EQ(Task(s.task)->num, s.num) << s.type << "/" << s.sub;
        EXPECT_EQ(Task(s.task)->dailyTaskState, s.state) << s.type << "/" << s.sub;
        // The store is read after each report, so a report has to save by itself.
        EXPECT_EQ(Stored().mTaskDic.at(s.task).num, s.num);
    }
    EXPECT_EQ(Task(1)->targetNums, 100);
    // back() on an empty vector is undefined, hence the assert.
    ASSERT_FALSE(redPoints.empty());
    EXPECT_TRUE(redPoints.back());
    // A claimed task that reaches its target is not claimable again.
    Control()->SetDailyTaskStatus(4, DailyTaskState::GotComplete);
    Control()->AddDayTask(9, 5, -1);
    // 2 + 5 is cut to the target 3, and the claimed state survives reaching it.
    EXPECT_EQ(Task(4)->num, 3);
    EXPECT_EQ(Task(4)->dailyTaskState, DailyTaskState::GotComplete);
}

TEST_F(DayTasksTest, AClaimStoresRewardStateAndPointsTogether) {
    // Task 2 gets no report, so after the claim of task 1 no task is left to claim.
    DailyRows({DailyRow(1, 0, 10, R"({"count":1})", 20), DailyRow(2, 0, 13, R"({"count":1})", 10)});
    UserData* user = UserData::Instance();
    const int coin = user->coin;
    Control()->AddDayTask(10, 1, -1);
    Control()->ClaimTask(1, nullptr);
    EXPECT_EQ(user->coin, coin + 200);
    EXPECT_EQ(Task(1)->dailyTaskState, DailyTaskState::GotComplete);
    // The red point goes off although the 20 points have just made the first box claimable.
    EXPECT_FALSE(redPoints.back());
    // Both the wallet and the day's record are in the store already.
    UserData stored;
    engine::SaveStore::Current().Load("UserData", stored);
    EXPECT_EQ(stored.coin, coin + 200);
    DayTaskData day = Stored();
    EXPECT_EQ(day.mTaskDic.at(1).dailyTaskState, DailyTaskState::GotComplete);
    EXPECT_EQ(day.activeNums, 20);
    // The box id is taken from the config, so the test does not depend on its value.
    const int firstBox = Control()->mBoxATaskConfigs().front().id;
    EXPECT_EQ(day.mBoxTaskDic.at(firstBox).activeTaskState, DailyTaskState::CanComplete);
    // A second claim pays nothing.
    Control()->ClaimTask(1, nullptr);
    EXPECT_EQ(user->coin, coin + 200);
    EXPECT_EQ(Control()->mData.activeNums, 20);

    // The box's reward is not fixed by this test, so the coins are compared with a fresh baseline
    // and must merely grow.
    const int beforeBox = user->coin;
    Control()->ClaimBox(firstBox, nullptr);
    EXPECT_EQ(Control()->mActiveSchedule(firstBox)->activeTaskState, DailyTaskState::GotComplete);
    EXPECT_GT(user->coin, beforeBox);
    engine::SaveStore::Current().Load("UserData", stored);
    EXPECT_EQ(stored.coin, user->coin);
}

TEST_F(DayTasksTest, TheFillCountsEachThresholdAsAFifth) {
    DailyRows({});
    // A passed threshold adds 0.2, and the next one adds its share of 0.2 as points over
    // threshold, not as progress since the last threshold. At 50 points two are passed and the
    // third is at 60: 0.2 + 0.2 + 50 / 60 * 0.2, about 0.567. Beyond 100 the fill stays at 1.
    struct Case {
        int points;
        float fill;
    } cases[] = {{0, 0}, {20, 0.2f}, {50, 0.2f + 0.2f + 50.0f / 60 * 0.2f}, {100, 1.0f}, {130, 1.0f}};
    for (const auto& c : cases) {
        // Set directly, so that the formula is tested apart from claims and saving.
        Control()->mData.activeNums = c.points;
        Control()->GetFillPro();
        EXPECT_NEAR(Control()->mData.fillPro, c.fill, 1e-5) << c.points;
    }
}

TEST_F(DayTasksTest, ANewDateRebuildsTheListAndTheSameDateKeepsIt) {
    // Row 2 asks for level 5 and stays out until the level rises.
    DailyRows({DailyRow(1, 0, 10, R"({"count":2})"), DailyRow(2, 5, 10, R"({"count":2})")});
    Control()->AddDayTask(10, 1, -1);
    Control()->AddActiveNum(30);
    // Loading again on the same date must give back the saved progress.
    Control()->LoadData();
    EXPECT_EQ(Task(1)->num, 1);
    EXPECT_EQ(Control()->mData.activeNums, 30);
    EXPECT_EQ(Task(2), nullptr);
    // A new level's rows join the day's list without touching the progress.
    UserData::Instance()->technologyLevel = 5;
    Control()->AddDayTaskItem(5);
    EXPECT_EQ(Task(1)->num, 1);
    ASSERT_NE(Task(2), nullptr);
    // The second call for the same level must not add row 2 twice.
    Control()->AddDayTaskItem(5);
    EXPECT_EQ(Control()->mData.mdailytaskList.size(), 2u);

    // Moves the saved date back by one day. It has to be saved before loading, because LoadData
    // compares the stored date.
    Control()->mData.currentTime = Control()->mData.currentTime.AddDays(-1);
    Control()->SaveData();
    Control()->LoadData();
    EXPECT_EQ(Task(1)->num, 0);
    EXPECT_EQ(Control()->mData.activeNums, 0);
    EXPECT_TRUE(engine::Log::Contains("隔天刷新"));
}

class DayTaskDlgTest : public DayTasksTest {
protected:
    void SetUp() override {
        DayTasksTest::SetUp();
        LightTemplate();
        const auto source = std::filesystem::path(STATION_SOURCE_DIR) / "data/resources";
        for (const char* part : {"Prefabs/QmtTemp/DayTask", "Animators"}) {
            // The recursive copy makes the last directory but not its missing parents, so they are
            // created first.
            std::filesystem::create_directories(install / "Resources" / part);
            std::filesystem::copy(source / part, install / "Resources" / part,
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        }
        Bundles({{"MakeLayer"}, {"MaterialConverterDlg"}}, {{"DayTaskDlg", Shipped("daytaskdlg_prefab", "DayTaskDlg")}});
        // Comes after the files and bundles are in place, since they are what it starts from.
        StartRes();
    }
    // Waits long enough for the dialog to load and finish opening; callers check the result for
    // null before they use it.
    DayTaskDlg* Open() {
        ui->ShowLayer<DayTaskDlg>();
        Run(1.1);
        return ui->GetLayer<DayTaskDlg>();
    }
    // A missing child reads as off, just like an inactive one, so a mistyped path would satisfy an
    // EXPECT_FALSE.
    static bool On(engine::Component* c, const char* path) {
        engine::Transform* t = c->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }
};

TEST_F(DayTaskDlgTest, AClaimMovesTheItemLastAndLightsTheBoxesItReaches) {
    // Row 1 is finished by one report, row 2 stays open at 0 of 9, and row 3 waits for level 4, so
    // the dialog starts with two items.
    DailyRows({DailyRow(1, 0, 10, R"({"count":1})", 20,
                        R"([{"type":0,"id":0,"count":1},{"type":1,"id":0,"count":2},{"type":0,"id":0,"count":3},{"type":0,"id":0,"count":4}])"),
               DailyRow(2, 0, 13, R"({"count":9})"), DailyRow(3, 4, 9, R"({"count":1})")});
    Control()->AddDayTask(10, 1, -1);
    DayTaskDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->mItemList.size(), 2u);
    DayTaskItem* item = dlg->mItemList[0].get();
    EXPECT_EQ(item->transform()->GetSiblingIndex(), 0);
    EXPECT_TRUE(On(item, "CanGetBtn"));
    EXPECT_EQ(item->nameText->text(), "日常1(1/1)");
    // Four rewards in three slots: three are shown.
    int slots = 0;
    for (const auto& slot : item->awardGift) slots += slot->gameObject()->activeSelf();
    EXPECT_EQ(slots, 3);

    item->CanGetBtnClick();
    EXPECT_TRUE(On(item, "GotBtn"));
    EXPECT_TRUE(On(item, "Mask"));
    // With two items, index 1 is the last place.
    EXPECT_EQ(item->transform()->GetSiblingIndex(), 1);
    GiftBoxItem* first = dlg->mGitBoxItem[0].get();
    EXPECT_TRUE(On(first, "Light"));
    EXPECT_TRUE(first->ani->GetCurrentAnimatorStateInfo(0).IsName("Box"));
    EXPECT_FALSE(On(dlg->mGitBoxItem[1].get(), "Light"));
    // The bar moves to its new value over time; 20 points make one fifth.
    Run(0.6);
    EXPECT_NEAR(dlg->fillPro->fillAmount(), 0.2f, 1e-4);

    // A closed box only shows its rewards; an open one pays once.
    dlg->mGitBoxItem[1]->GiftBoxBtnClick();
    EXPECT_TRUE(engine::Log::Contains("不可领取奖励"));
    EXPECT_TRUE(dlg->mGitBoxItem[1]->isShow);
    const int coin = UserData::Instance()->coin;
    first->GiftBoxBtnClick();
    EXPECT_TRUE(engine::Log::Contains("可以领取奖励"));
    EXPECT_TRUE(On(first, "Mask"));
    EXPECT_GT(UserData::Instance()->coin, coin);
    const int paid = UserData::Instance()->coin;
    first->GiftBoxBtnClick();
    EXPECT_EQ(UserData::Instance()->coin, paid);

    // Reopening makes no new item; a level's new row is added.
    ui->HideLayer<DayTaskDlg>();
    // The dialog has to be closed fully before it opens again. The old pointer is used afterwards,
    // so the test relies on the same instance coming back.
    Run(0.5);
    Open();
    EXPECT_EQ(dlg->mItemList.size(), 2u);
    UserData::Instance()->technologyLevel = 4;
    Control()->AddDayTaskItem(4);
    ui->HideLayer<DayTaskDlg>();
    Run(0.5);
    Open();
    ASSERT_EQ(dlg->mItemList.size(), 3u);
    EXPECT_EQ(dlg->mItemList[2]->taskId, 3);
}

TEST_F(DayTaskDlgTest, TheGoButtonLeadsToTheTaskAndClosesTheDialog) {
    DailyRows({DailyRow(1, 0, 9, R"({"count":5})"), DailyRow(2, 0, 4, R"({"type":6,"count":100})")});
    UserData::Instance()->technologyLevel = 4;
    // Type 9 leads to the making layer. Type 4 with these arguments opens neither layer, yet the
    // dialog closes all the same.
    struct Case {
        int task;
        bool making, converter;
    } cases[] = {{1, true, false}, {2, false, false}};
    for (const auto& c : cases) {
        DayTaskDlg* dlg = Open();
        ASSERT_NE(dlg, nullptr);
        for (const auto& item : dlg->mItemList)
            if (item->taskId == c.task) item->GoBtnClick();
        Run(0.6);
        EXPECT_FALSE(UIManager::IsShowLayer(dlg)) << c.task;
        EXPECT_EQ(ui->IsShowLayer<MakeLayer>(), c.making) << c.task;
        EXPECT_EQ(ui->IsShowLayer<MaterialConverterDlg>(), c.converter) << c.task;
        // Otherwise the layer would still be open in the next case, which expects it closed.
        if (c.making) ui->HideLayer<MakeLayer>();
        Run(0.5);
    }
}

}  // namespace
