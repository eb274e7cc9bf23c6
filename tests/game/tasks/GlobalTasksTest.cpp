/*
 * Checks the long-running task chain from its records to its screens. Rows enter the record when
 * the layers they await hold a claim, checkers decide from the station's data when a task is
 * complete, and a claim pays and may let further rows in. The first tests work on the record, the
 * checkers and the level index parser directly; later ones look at the same record through the
 * main screen's bar and the task dialog. Galaxy tasks are covered apart, as they have rows and a
 * dialog item but no checker. Station data, counters and layers are shared through singletons, so
 * tests set them up before the scan or opening that reads them.
 */
#include "TasksFixture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/core/AppData.h"
#include "game/exploration/LevelManager.h"
#include "game/hangar/HangarRecords.h"
#include "game/station/BuildData.h"
#include "game/tasks/GlobalTaskChecker.h"
#include "game/tasks/GlobalTaskDlg.h"
#include "game/exploration/GalaxyDlg.h"
#include "game/ui/MainLayer.h"
#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"

using namespace game;
using tasks_test::TasksFixture;

namespace {

// A collect task that nothing in the station ever satisfies.
constexpr const char* kNever = R"({"type":1,"count":5})";

class GlobalTasksTest : public TasksFixture {
protected:
    // Ids in the order their completion events arrive, which lets a test check the order of a
    // scan.
    std::vector<int> completed;

    void SetUp() override {
        TasksFixture::SetUp();
        EventManager::Instance()->AddEvent("EventGlobalTaskComplete", ui, [this](std::shared_ptr<GlobalTaskData> t) {
            completed.push_back(t->id);
        });
    }
    // Makes a list entry by hand, without a config row behind it, so a test can choose the status
    // freely.
    static std::shared_ptr<GlobalTaskData> Entry(int id, TaskStatus status) {
        auto t = std::make_shared<GlobalTaskData>();
        t->id = id;
        t->status = status;
        return t;
    }
    // The task must be in the record: a missing one gives a null pointer here.
    static TaskStatus StatusOf(int id) { return Record()->GetGlobalTask(id)->status; }
};

TEST_F(GlobalTasksTest, RowsEnterOnceEveryAwaitedLayerHoldsAClaim) {
    // The arguments are id, layer, type, awaited layers and checker arguments. Row 5 is in layer 2
    // but awaits nothing, so it enters at once; row 2 differs from row 6 by its last argument, 1,
    // which keeps it out for good.
    GlobalRows(GlobalRow(5, 2, 1, "[]", kNever) + GlobalRow(1, 1, 1, "[]", kNever) +
               GlobalRow(2, 1, 1, "[]", kNever, 1) + GlobalRow(3, 2, 1, "[1]", kNever) +
               GlobalRow(4, 3, 1, "[1,2]", kNever) + GlobalRow(6, 1, 1, "[]", kNever));
    EXPECT_EQ(Ids(Record()->globalTaskDatas), (std::vector<int>{1, 5, 6}));
    Claim(1);
    // The claim in layer 1 satisfies row 3's [1]. Row 4 awaits [1,2] and still lacks a claim in
    // layer 2.
    EXPECT_EQ(Ids(Record()->globalTaskDatas), (std::vector<int>{1, 3, 5, 6}));
    // A second claim in the same layer opens nothing new.
    Claim(6);
    EXPECT_EQ(Ids(Record()->globalTaskDatas), (std::vector<int>{1, 3, 5, 6}));
    // One claim in layer 2 as well is enough for [1, 2].
    Claim(3);
    EXPECT_EQ(Ids(Record()->globalTaskDatas), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(Record()->GetGlobalTask(2), nullptr);
    EXPECT_EQ(StatusOf(4), TaskStatus::None);
    // 1, 3 and 6 have been claimed, so the two others remain.
    EXPECT_EQ(Ids(Record()->GetUnRewardGlobalTaskData()), (std::vector<int>{4, 5}));
}

TEST_F(GlobalTasksTest, ATaskCompletesAtCreationOrAtTheNextScanInIdOrder) {
    // Row 3 has empty arguments and passes at once. Rows 1 and 2 need 2 and 1 of the same counter,
    // and no checker exists for type 9.
    GlobalRows(GlobalRow(1, 1, 1, "[]", R"({"type":0,"count":2})") + GlobalRow(2, 1, 1, "[]", R"({"type":0,"count":1})") +
               GlobalRow(3, 1, 0, "[]", "") + GlobalRow(7, 1, 9, "[]", ""));
    // The first access fills the record, which tests the new tasks right away.
    Record();
    EXPECT_EQ(completed, (std::vector<int>{3}));
    EXPECT_EQ(StatusOf(1), TaskStatus::None);
    // Changing the counter completes nothing by itself; the scan set off by the next event reads
    // it. 2 is enough for both rows, so they complete together, 1 before 2.
    AppData::Instance()->collectMetal = 2;
    EventManager::Instance()->TriggerEvent("EventBuildComplete", BuildingConfigData{});
    EXPECT_EQ(completed, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(StatusOf(2), TaskStatus::Complete);
    // A row type without a checker never passes; a complete task is not tested again.
    EventManager::Instance()->TriggerEvent("EventGlobalTaskCheck");
    EXPECT_EQ(completed, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(StatusOf(7), TaskStatus::None);
}

TEST_F(GlobalTasksTest, TheBarShowsTheFirstClaimableElseTheFirstOpenTask) {
    // No rows, so the list holds just the entries a case puts in.
    GlobalRows("");
    // A claimable task wins over an open one with a lower id: 5 is shown before 3, and 7 comes
    // after 5. Claimed tasks are passed over, and 0 stands for nothing to show.
    struct Case {
        std::vector<std::pair<int, TaskStatus>> tasks;
        int shown;
    } cases[] = {
        {{{3, TaskStatus::None}, {5, TaskStatus::Complete}, {7, TaskStatus::Complete}}, 5},
        {{{3, TaskStatus::None}, {4, TaskStatus::Reward}}, 3},
        {{{2, TaskStatus::Reward}, {4, TaskStatus::Reward}}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        Record()->globalTaskDatas.clear();
        for (const auto& [id, status] : c.tasks) Record()->globalTaskDatas.push_back(Entry(id, status));
        auto shown = Record()->GetLastOrCompleteGlobalTaskData();
        EXPECT_EQ(shown ? shown->id : 0, c.shown);
    }
}

TEST_F(GlobalTasksTest, CheckersReadTheStationsRecords) {
    auto accumulators = BuildData::GetConfigDataByMachineType(MachineType::Accumulator);
    ASSERT_FALSE(accumulators.empty());
    // Hands back the shared record, so the test can raise its level later.
    auto record = [](const BuildingConfigData& row, int level) {
        auto info = std::make_shared<ConstructInfo>();
        info->type = static_cast<BuildType>(row.type);
        info->id = row.id;
        info->level = level;
        BuildData::Instance()->constructInfos.push_back(info);
        return info;
    };
    record(*accumulators.front(), 3);
    // A second record of the same building at level -1 must not count towards a task that asks for
    // level 1.
    auto placed = record(*accumulators.front(), -1);
    AppData::Instance()->levelResultDict.push_back({LevelManager::ConvertLevelIdx("1_3"), LevelTarget{}});
    ShieldData::Instance()->GetShieldProperty(ShieldType::RhombusShield).level = 2;
    AppData::Instance()->collectAnimal = 3;

    // Building tasks count the records at or above the asked level: one at level 3 and one at -1
    // make 1 of 2. Collecting 3 meets a count of 3 but not 4, the shield at level 2 meets 2 but
    // not 3, and an unknown small type fails even when level 0 is asked.
    struct Case {
        int type;
        std::string args;
        bool done;
    } cases[] = {
        {0, R"({"type":6,"count":2,"level":1})", false},
        {0, R"({"type":6,"count":1,"level":3})", true},
        {1, R"({"type":2,"count":3})", true},
        {1, R"({"type":2,"count":4})", false},
        {2, R"({"levelIdx":"1_3"})", true},
        {2, R"({"levelIdx":"1_4"})", false},
        {3, R"({"bigType":1,"smallType":0,"level":2})", true},
        {3, R"({"bigType":1,"smallType":0,"level":3})", false},
        {3, R"({"bigType":0,"smallType":7,"level":0})", false},
        // Empty or unreadable arguments pass at once; an unknown type never does.
        {0, "", true},
        {3, "not json", true},
        {4, "", false},
    };
    int id = 100;
    for (const auto& c : cases) {
        // A new id for each case, so a task finds the row with its own arguments. The task itself
        // carries no more than the id.
        GlobalRows(GlobalRow(++id, 1, c.type, "[]", c.args));
        GlobalTaskData task;
        task.id = id;
        EXPECT_EQ(TaskChecker::IsComplete(task), c.done) << c.type << " " << c.args;
    }
    // Now the levels are 3 and 1, so both records reach level 1 and the count of 2 is met.
    placed->level = 1;
    GlobalRows(GlobalRow(1, 1, 0, "[]", R"({"type":6,"count":2,"level":1})"));
    GlobalTaskData task;
    task.id = 1;
    EXPECT_TRUE(TaskChecker::IsComplete(task));
}

TEST_F(GlobalTasksTest, AMissingBuildingIsSoughtPlacedFirstThenByItsFloor) {
    auto rows = BuildData::GetConfigDataByMachineType(MachineType::Accumulator);
    ASSERT_GE(rows.size(), 2u);
    const BuildingConfigData& placed = *rows[0];
    const BuildingConfigData& other = *rows[1];
    std::shared_ptr<BuildingConfigData> floor;
    // Searches for the floor whose unlock list names the second building and keeps the first
    // match.
    for (const auto& f : ConfigManager::Instance().GetDatabase<FloorBuildingConfigDatabase>()->GetAllDataList())
        if (!floor && std::find(f->unlock.begin(), f->unlock.end(), other.id) != f->unlock.end()) floor = f;
    ASSERT_TRUE(floor);
    auto add = [](int type, int id, int level) {
        auto info = std::make_shared<ConstructInfo>();
        info->type = static_cast<BuildType>(type);
        info->id = id;
        info->level = level;
        BuildData::Instance()->constructInfos.push_back(info);
        return info;
    };
    // Lower ranks are sought first: 0 is placed but not built, 1 has its floor, 2 has neither, and
    // 3 is built already and no longer missing.
    EXPECT_EQ(BuildTaskChecker::CandidateRank(other), 2);
    add(floor->type, floor->id, 0);
    EXPECT_EQ(BuildTaskChecker::CandidateRank(other), 1);
    auto record = add(placed.type, placed.id, -1);
    EXPECT_EQ(BuildTaskChecker::CandidateRank(placed), 0);
    // The record is shared with BuildData, so this change is what the next ranking sees.
    record->level = 2;
    EXPECT_EQ(BuildTaskChecker::CandidateRank(placed), 3);
}

TEST_F(GlobalTasksTest, LevelIndexTextsParseByPart) {
    // Missing parts take their defaults, 1 for big and small and 0 for the branch. A fourth part
    // is ignored, and an unreadable part falls back to its default: "x_2" gives 1, 2, 0.
    struct Case {
        std::string text;
        int big, small, branch;
    } cases[] = {{"4", 4, 1, 0}, {"2_5", 2, 5, 0}, {"1_2_3_9", 1, 2, 3}, {"x_2", 1, 2, 0}};
    for (const auto& c : cases) {
        LevelIdx idx = LevelManager::ConvertLevelIdx(c.text);
        EXPECT_EQ(idx.bigIdx, c.big) << c.text;
        EXPECT_EQ(idx.smallIdx, c.small) << c.text;
        EXPECT_EQ(idx.branchIdx, c.branch) << c.text;
    }
}

TEST_F(GlobalTasksTest, TheGoActionOfEveryTaskIsReported) {
    // Task 1 has a type without a checker and task 2 has one; the action is logged for both.
    GlobalRows(GlobalRow(1, 1, 9, "[]", "") + GlobalRow(2, 1, 1, "[]", R"({"type":2,"count":9})"));
    for (int id : {1, 2}) {
        GlobalTaskData task;
        task.id = id;
        TaskChecker::GoToTaskTarget(task);
        EXPECT_TRUE(engine::Log::Contains("user_action,点击“任务" + std::to_string(id) + "”任务")) << id;
    }
}

// The two checkers outside the front's registry, and the galaxy questions.
TEST_F(GlobalTasksTest, TheCheckersOutsideTheRegistryAnswerByTheirOwnRules) {
    // These checkers take the row as an argument, so it is filled by hand and never loaded into a
    // table.
    GlobalTaskConfigData row;
    row.desc = "描述";
    GlobalTaskData task;
    OtherTaskChecker other;
    // The answer mirrors the status: Complete alone passes, and a claimed task counts as not
    // complete.
    const struct {
        TaskStatus status;
        bool done;
    } statuses[] = {{TaskStatus::None, false}, {TaskStatus::Working, false}, {TaskStatus::Complete, true},
                    {TaskStatus::Reward, false}};
    for (const auto& c : statuses) {
        task.status = c.status;
        EXPECT_EQ(other.IsComplete(task, row), c.done) << static_cast<int>(c.status);
    }
    EXPECT_FLOAT_EQ(other.GetRate(task, row), 1);
    EXPECT_EQ(other.GetTaskDesc(task, row), "描述");
    row.args = R"({"type":2,"target":"Crop_0"})";
    other.GoToTaskTarget(task, row);
    // Even with a target in the arguments, this go action opens no layer.
    EXPECT_TRUE(shown.empty());

    ExploreTaskChecker explore;
    // Arguments that are empty, unreadable or not an object pass, while a well-formed set does
    // not. The rate is 1 in both cases, so it says nothing about completion here.
    const struct {
        const char* args;
        bool done;
    } args[] = {{"", true}, {"not json", true}, {"[1]", true}, {R"({"target":"1_1","count":2,"isGalaxy":false})", false}};
    for (const auto& c : args) {
        row.args = c.args;
        EXPECT_EQ(explore.IsComplete(task, row), c.done) << c.args;
        EXPECT_FLOAT_EQ(explore.GetRate(task, row), 1) << c.args;
    }
    // Without the galaxy flag the go action stays where it is.
    explore.GoToTaskTarget(task, row);
    // The row still holds the last case's arguments, where isGalaxy is false. The wait gives a
    // layer change time to show up.
    Run(1);
    EXPECT_TRUE(hidden.empty());

    // Neither is made by the front: their rows have no checker.
    GlobalRows(GlobalRow(1, 1, 4, "[]", "") + GlobalRow(2, 1, 5, "[]", ""));
    for (int id : {1, 2}) {
        GlobalTaskData t;
        t.id = id;
        EXPECT_EQ(TaskChecker::GetChecker(t), nullptr) << id;
    }
}

TEST_F(GlobalTasksTest, AGalaxyTaskHasNoCheckerAndWritesItsSavedForm) {
    WorldTaskData world;
    EXPECT_EQ(world.step, WorldTaskStep::Select);
    world.id = 1;
    world.shipId = 3;
    world.isRepeat = true;
    // Parsing the text checks the saved names and values without depending on the order of the
    // fields.
    const engine::Json json = engine::Json::parse(world.ToString());
    EXPECT_EQ(json.at("id"), 1);
    // The step is saved as a number, and the default Select is 1.
    EXPECT_EQ(json.at("step"), 1);
    EXPECT_EQ(json.at("shipId"), 3);
    EXPECT_EQ(json.at("isRepeat"), true);
    WorldTaskData back;
    engine::ReadFields(json, back);
    // Comparing the texts covers all the saved fields of the round trip at once.
    EXPECT_EQ(back.ToString(), world.ToString());

    // Shipped galaxy row 1 exists, yet no kind has a checker.
    ASSERT_NE(TaskChecker::GetGalaxyConfig(1), nullptr);
    EXPECT_EQ(TaskChecker::GetChecker(world), nullptr);
    EXPECT_FALSE(TaskChecker::IsComplete(world));
    // Without a checker the rate is 0 and the description empty, which is also what the dialog's
    // galaxy item shows.
    EXPECT_FLOAT_EQ(TaskChecker::GetTaskRate(world), 0);
    EXPECT_EQ(TaskChecker::GetTaskDesc(world), "");
    // An id without a row must give null as well.
    world.id = 999;
    EXPECT_EQ(TaskChecker::GetChecker(world), nullptr);
}

// Builds the task bar from bare nodes under the names the container looks up, with the button on
// the root so that a tap anywhere on the bar counts.
class GlobalTaskBarTest : public GlobalTasksTest {
protected:
    GlobalTaskContainer* bar = nullptr;

    void SetUp() override {
        GlobalTasksTest::SetUp();
        engine::GameObject* root = Node(ui->transform(), "Bar");
        Add<engine::Image>(root->transform(), "Icon");
        Add<engine::Button>(root->transform(), "Icon");
        Add<engine::Text>(root->transform(), "TaskText");
        Add<engine::Outline>(root->transform(), "TaskText");
        Node(root->transform(), "TaskTip");
        Node(root->transform(), "RewardTip");
        root->AddComponent<engine::Button>();
        // Added last, when its children and the button are already in place.
        bar = root->AddComponent<GlobalTaskContainer>();
    }
    // Invokes the click handlers directly, without going through input or hit testing.
    void Tap() { bar->gameObject()->GetComponent<engine::Button>()->onClick().Invoke(); }
    bool Shown(const char* child) const { return bar->transform()->Find(child)->gameObject()->activeSelf(); }
};

TEST_F(GlobalTaskBarTest, AClaimPaysAtOnceAndTheBarShowsTheTaskItOpened) {
    // Row 1 has empty arguments and is complete from the start; row 2 waits for a claim in layer
    // 1, so claiming row 1 is what brings it in.
    GlobalRows(GlobalRow(1, 1, 0, "[]", "", 0, R"([{"type":0,"id":0,"count":100},{"type":1,"id":0,"count":5}])") +
               GlobalRow(2, 2, 1, "[1]", kNever));
    AppData* app = AppData::Instance();
    // The reward may land in either metal field, so the test compares their sum.
    const int metal = app->metal + app->rewardMetal, diamond = app->diamond;
    EventManager::Instance()->TriggerEvent("EventGlobalTaskRefresh");
    EXPECT_EQ(bar->taskData->id, 1);
    EXPECT_TRUE(Shown("RewardTip"));
    EXPECT_FALSE(Shown("TaskTip"));
    EXPECT_EQ(TextAt(bar->transform(), "TaskText"), "任务1");
    EXPECT_EQ(bar->taskText->gameObject()->GetComponent<engine::Outline>()->effectColor(), bar->completeColor);

    Tap();
    EXPECT_EQ(StatusOf(1), TaskStatus::Reward);
    EXPECT_EQ(app->metal + app->rewardMetal, metal + 100);
    EXPECT_EQ(app->diamond, diamond + 5);
    ASSERT_TRUE(bar->taskData);
    EXPECT_EQ(bar->taskData->id, 2);
    EXPECT_TRUE(Shown("TaskTip"));
    EXPECT_EQ(bar->taskText->gameObject()->GetComponent<engine::Outline>()->effectColor(), bar->normalColor);

    // A tap on an open task runs its go action and claims nothing.
    Tap();
    EXPECT_EQ(StatusOf(2), TaskStatus::None);
    // With both tasks claimed there is nothing left to show, and the bar hides itself.
    Claim(2);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

class TaskDlgTest : public GlobalTasksTest {
protected:
    void SetUp() override {
        GlobalTasksTest::SetUp();
        LightTemplate();
        Bundles({}, {{"TaskDlg", Shipped("taskdlg_prefab", "TaskDlg")}});
        StartRes();
    }
    // Collects the rows on screen, skipping null and inactive ones. The pointers do not own the
    // rows, and the list has to be collected again after a claim.
    std::vector<GlobalTaskItem*> Rows(TaskDlg* dlg) {
        std::vector<GlobalTaskItem*> rows;
        for (const auto& r : dlg->globalTaskItems)
            if (r && r->gameObject()->activeSelf()) rows.push_back(r.get());
        return rows;
    }
};

TEST_F(TaskDlgTest, RowsClaimAndSlideOutWhileTheRestMoveUp) {
    GlobalRows(GlobalRow(1, 1, 1, "[]", kNever) + GlobalRow(2, 1, 0, "[]", "") +
               GlobalRow(3, 1, 1, "[]", kNever, 0, R"([{"type":0,"id":0,"count":100},{"type":3,"id":0,"count":0}])") +
               GlobalRow(4, 1, 1, "[]", kNever));
    // A task claimed earlier gets no row, so three of the four are shown.
    Record()->GetGlobalTask(4)->status = TaskStatus::Reward;
    ui->ShowLayer<TaskDlg>(TaskDlgType::Global);
    Run(0.5);
    auto* dlg = ui->GetLayer<TaskDlg>();
    ASSERT_NE(dlg, nullptr);
    auto rows = Rows(dlg);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetBtnLabel(), "去完成");
    EXPECT_EQ(rows[1]->GetBtnLabel(), "领取");
    EXPECT_EQ(rows[1]->getBtn->gameObject()->GetComponent<engine::Image>()->sprite(), BaseTaskItem::YellowSprite);
    // A reward of 0 gets no cell.
    int cells = 0;
    for (const auto& cell : rows[2]->items) cells += cell.gameObject->activeSelf();
    // Row 3 lists two rewards, but the one with count 0 is left out.
    EXPECT_EQ(cells, 1);

    rows[1]->OnClick();
    EXPECT_EQ(StatusOf(2), TaskStatus::Reward);
    // Before the layout takes the rows over again.
    Run(0.7);
    rows = Rows(dlg);
    ASSERT_EQ(rows.size(), 2u);
    // The remaining rows have moved up into the first two places, 160 apart.
    EXPECT_FLOAT_EQ(rows[0]->transform()->localPosition().y, -72.5f);
    EXPECT_FLOAT_EQ(rows[1]->transform()->localPosition().y, -232.5f);

    // The open task's button closes the dialog before its go action.
    rows[0]->OnClick();
    Run(0.6);
    EXPECT_FALSE(UIManager::IsShowLayer(dlg));
    EXPECT_TRUE(engine::Log::Contains("点击选择任务去完成"));
}

}  // namespace

namespace {

// Provides both ends of the switch: the main screen as a simple bundle and the galaxy dialog from
// its shipped prefab.
class GalaxyGoTest : public GlobalTasksTest {
protected:
    void SetUp() override {
        GlobalTasksTest::SetUp();
        LightTemplate();
        Bundles({{"MainLayer", 1}}, {{"GalaxyDlg", Shipped("galaxydlg_prefab", "GalaxyDlg")}});
        StartRes();
    }
};

}  // namespace

TEST_F(GalaxyGoTest, AGalaxyTasksGoActionTradesTheMainScreenForTheGalaxyDialog) {
    ui->ShowLayer<MainLayer>();
    // A layer needs some frames to load, so the test waits for it; otherwise there would be no
    // main screen for the go action to close.
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<MainLayer>(); }));
    GlobalTaskConfigData row;
    row.args = R"({"target":"","count":1,"isGalaxy":true})";
    // Checker and task are temporaries, gone after this statement, while the dialog opens frames
    // later. The action must not keep references to them.
    ExploreTaskChecker().GoToTaskTarget(GlobalTaskData{}, row);
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<GalaxyDlg>(); }));
    EXPECT_FALSE(ui->IsShowLayer<MainLayer>());
}

TEST_F(TaskDlgTest, TheGalaxyRowIsHiddenAtEveryOpeningAndShowsAGalaxyTaskWhenFilled) {
    GlobalRows(GlobalRow(1, 1, 1, "[]", kNever));
    ui->ShowLayer<TaskDlg>(TaskDlgType::Global);
    Run(0.5);
    auto* dlg = ui->GetLayer<TaskDlg>();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->worldTaskItems.size(), 1u);
    WorldTaskItem* galaxy = dlg->originWorldTaskItem.get();
    ASSERT_NE(galaxy, nullptr);
    EXPECT_FALSE(galaxy->gameObject()->activeSelf());

    // Shipped galaxy row 1: 侦察星云, 500 metal.
    auto task = std::make_shared<WorldTaskData>();
    task->id = 1;
    task->status = TaskStatus::None;
    // Filling the item is what shows it; opening the dialog leaves it hidden.
    galaxy->SetData(task);
    EXPECT_TRUE(galaxy->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(galaxy->transform(), "Title"), "侦察星云");
    EXPECT_EQ(TextAt(galaxy->transform(), "Desc"), "");
    EXPECT_EQ(galaxy->GetBtnLabel(), "去完成");
    int cells = 0;
    for (const auto& cell : galaxy->items)
        if (cell.gameObject->activeSelf()) {
            ++cells;
            EXPECT_EQ(cell.gameObject->name(), "GoodsItem_0");
            EXPECT_EQ(TextAt(cell.gameObject->transform(), "Text"), "500");
        }
    EXPECT_EQ(cells, 1);
    auto* bar = galaxy->bar->gameObject()->GetComponent<engine::RectTransform>();
    // The rate is 0 for lack of a checker, so the bar has no width and keeps its height of 13.
    EXPECT_EQ(bar->sizeDelta(), glm::vec2(0, 13));

    ui->HideLayer<TaskDlg>();
    Run(0.6);
    ui->ShowLayer<TaskDlg>(TaskDlgType::Global);
    Run(0.5);
    // The item was visible before the dialog closed, so the opening itself has to hide it again.
    EXPECT_FALSE(galaxy->gameObject()->activeSelf());
}
