/*
 * Runs accumulators, and in one test a granary, through collecting, self-repair, catching up on
 * lost time, capacity growth and repair. Each test puts the starting state in a record, lets the
 * fixture's building frame apply it, and then reads the results from the record, the header
 * buttons and the shared AppData. Since AppData outlives a single case, the table-driven tests
 * compare it before and after, and they destroy each machine before building the next.
 */
#include "MachineFixture.h"

#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/station/roles/SpacemanTask.h"
#include "game/core/TimeManager.h"
#include "game/exploration/LevelManager.h"
#include "game/hangar/Electric.h"
#include "game/station/buildings/CapacityMachines.h"
#include "game/station/buildings/ProductionMachines.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class AccumulatorTest : public MachineFixture {
protected:
    std::shared_ptr<BuildingConfigData> row;
    void SetUp() override {
        MachineFixture::SetUp();
        row = Row<EnergyBuildingConfigDatabase>("xudianchi0");
        // Marks the player as having left just now, so no time away is added to the progress
        // unless a test moves this moment back.
        AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime();
    }
    // A built accumulator whose batch waits for collection.
    AccumulatorMachine* Waiting(int32_t collectBeyond) {
        // Progress 1 is a finished batch. A collectBeyond above 0 is the rest of an earlier
        // collect; with 0 the full yield of the row is waiting.
        auto record = Record(*row, 0);
        record->machineProgress = 1;
        record->collectBeyond = collectBeyond;
        return Building<AccumulatorMachine>(row, record);
    }
};

}  // namespace

TEST_F(AccumulatorTest, ACollectCreditsWhatFitsAndKeepsTheRestPending) {
    // Row 0 yields 30 spar a cycle.
    struct Case {
        int32_t pending, room;
        int32_t credited, left, counted;
        MachineState state;
        const char* tip;
    } cases[] = {
        {150, 100, 100, 50, 1, MachineState::Free, "50"},
        {150, 0, 0, 150, 0, MachineState::Free, "150"},
        // A store over its capacity takes nothing either.
        {150, -20, 0, 150, 0, MachineState::Free, "150"},
        {0, 100, 30, 0, 1, MachineState::Working, "(none)"},
    };
    for (const auto& c : cases) {
        AppData* app = AppData::Instance();
        // Sets the free room through the stock. A room of -20 puts the stock 20 above the
        // capacity, and the collect must then neither add nor remove anything.
        app->metal = app->metalAccommodate - c.room;
        const int32_t before = app->metal, counted = app->collectAccumulatorCount;
        AccumulatorMachine* acc = Waiting(c.pending);
        ASSERT_TRUE(acc->collectBtn) << c.pending << "/" << c.room;
        // The button offers the pending rest when there is one, otherwise the whole batch of 30.
        EXPECT_EQ(Tip(acc->collectBtn.get()), std::to_string(c.pending ? c.pending : 30));
        Press(acc->collectBtn.get());
        Frame();
        // For pending 150 and room 100, 100 is credited and 50 stays on the record, so the machine
        // remains Free with a button reading 50. For pending 0 and room 100, all 30 fit and the
        // next cycle starts.
        EXPECT_EQ(app->metal - before, c.credited) << c.pending << "/" << c.room;
        EXPECT_EQ(acc->GetConstructInfo()->collectBeyond, c.left) << c.pending << "/" << c.room;
        // A partial collect still counts as one; a collect that takes nothing does not count.
        EXPECT_EQ(app->collectAccumulatorCount - counted, c.counted) << c.pending << "/" << c.room;
        EXPECT_EQ(acc->GetConstructInfo()->machineState, c.state) << c.pending << "/" << c.room;
        EXPECT_EQ(Tip(acc->collectBtn.get()), c.tip) << c.pending << "/" << c.room;
        // A cycle runs only when everything was taken.
        EXPECT_EQ(static_cast<bool>(acc->countDown), c.state == MachineState::Working) << c.pending << "/" << c.room;
        engine::Object::DestroyImmediate(acc->gameObject());
    }
}

TEST_F(AccumulatorTest, SelfRepairHealsATenthOfTheWholeHealthEveryThreeTenthsOfASecond) {
    AccumulatorMachine* acc = Waiting(0);
    auto* electric = acc->gameObject()->AddComponent<Electric>();
    auto info = electric->Info();
    ASSERT_TRUE(info);
    // A tenth of 95 is 9.5, but the expected steps are 9, from 50 to 59 to 68: the fraction is
    // dropped.
    info->totalBlood = 95;
    info->blood = 50;
    // Two frames of 0.15 s add up to one healing interval of 0.3 s. The single 0.1 s frame at the
    // end falls short of the next interval, so the health must not move.
    Frames(2, 0.15f);
    EXPECT_FLOAT_EQ(info->blood, 59);
    Frames(2, 0.15f);
    EXPECT_FLOAT_EQ(info->blood, 68);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(info->blood, 68);
}

TEST_F(AccumulatorTest, SetUpAppliesTheLevelSceneTimeThenTheTimeAway) {
    // Row 0 runs a cycle in 60 s.
    struct Case {
        // Both times count towards the same cycle. With 10 s and 5 s the progress is 0.5 + 15/60 =
        // 0.75; with 40 s it would be about 1.17, so it stops at 1 and the machine turns Free.
        float levelSeconds, awaySeconds;
        float progress;
        MachineState state;
    } cases[] = {
        {10, 0, 0.5f + 10.0f / 60, MachineState::Working},
        {10, 5, 0.5f + 15.0f / 60, MachineState::Working},
        {40, 0, 1, MachineState::Free},
        {0, 40, 1, MachineState::Free},
    };
    for (const auto& c : cases) {
        // The time spent in a level is the gap between these two moments, so only their difference
        // matters here.
        LevelManager::Instance()->enterGameSceneTime = LevelManager::Instance()->levelGameSceneTime + c.levelSeconds;
        AppData::Instance()->outLineTime = TimeManager::Instance()->CurNetTime().AddSeconds(-c.awaySeconds);
        auto record = Record(*row, 0);
        record->machineState = MachineState::Working;
        record->machineProgress = 0.5f;
        // The clocks and the record must be set before this call, because the lost time is applied
        // while the machine is set up.
        AccumulatorMachine* acc = Building<AccumulatorMachine>(row, record);
        EXPECT_NEAR(record->machineProgress, c.progress, 1e-3f) << c.levelSeconds << "+" << c.awaySeconds;
        EXPECT_EQ(record->machineState, c.state) << c.levelSeconds << "+" << c.awaySeconds;
        engine::Object::DestroyImmediate(acc->gameObject());
    }
}

TEST_F(AccumulatorTest, EachLevelRaisesTheCapacityByItsRowsDifference) {
    auto granaryRow = Row<EnergyBuildingConfigDatabase>("liangcang0");
    struct Case {
        int32_t level;
        int32_t metal, food;
    } cases[] = {{0, 2000, 500}, {1, 2000, 700}, {4, 5000, 3500}};
    for (const auto& c : cases) {
        AppData* app = AppData::Instance();
        // Read before the machines are built, so the differences below cover set-up as well as
        // AddCount().
        const int32_t metal = app->metalAccommodate, food = app->foodAccommodate;
        auto* acc = Building<AccumulatorMachine>(row, Record(*row, c.level));
        auto* granary = Building<GranaryMachine>(granaryRow, Record(*granaryRow, c.level));
        // Adds only what the machine's current level contributes over the one before it; at level
        // 0 that is the full first capacity.
        acc->AddCount();
        granary->AddCount();
        EXPECT_EQ(app->metalAccommodate - metal, c.metal) << c.level;
        EXPECT_EQ(app->foodAccommodate - food, c.food) << c.level;
        engine::Object::DestroyImmediate(acc->gameObject());
        engine::Object::DestroyImmediate(granary->gameObject());
    }
}

TEST_F(AccumulatorTest, ARepairPostsItsJobAndItsCompletionKeepsTheLevel) {
    auto record = Record(*row, 1);
    record->machineState = MachineState::Badly;
    AccumulatorMachine* acc = Waiting(0);
    engine::Object::DestroyImmediate(acc->gameObject());
    acc = Building<AccumulatorMachine>(row, record);
    // The Electric is added after the machine's first frame, so one more frame is needed below
    // before the machine notices the wreck and offers its repair button.
    auto* electric = acc->gameObject()->AddComponent<Electric>();
    electric->Info()->blood = 0;  // a wrecked tower waits for the repair job
    electric->breakType = BreakType::Badly;
    std::vector<std::shared_ptr<SpacemanTask>> jobs;
    EventManager::Instance()->AddEvent("SpacemanTask", this,
                                       [&jobs](std::shared_ptr<SpacemanTask> job) { jobs.push_back(job); });
    Frame();
    ASSERT_TRUE(acc->repairBtn);
    Press(acc->repairBtn.get());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->taskEnum, TaskEnum::Build);
    EXPECT_FLOAT_EQ(record->progressTime, 40);  // row 1's repair time
    EXPECT_TRUE(record->isSendTask);
    EXPECT_FALSE(acc->repairBtn);

    // Reports the job as finished, which brings up the button that confirms it. The repair takes
    // effect only after that press.
    acc->OnUpdateConstruct(1);
    ASSERT_TRUE(acc->buildHeaderBtn);
    Press(acc->buildHeaderBtn.get());
    Frames(2);
    // The repair goes through the same job and confirm button as a build, yet the level must stay
    // at 1 instead of rising to 2.
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(record->machineState, MachineState::Free);
    EXPECT_FLOAT_EQ(electric->Info()->blood, electric->Info()->totalBlood);
    // A full batch of the level waits at once.
    EXPECT_EQ(Tip(acc->collectBtn.get()), "50");
    EventManager::Instance()->DelEvent("SpacemanTask", this, [&jobs](std::shared_ptr<SpacemanTask> job) { jobs.push_back(job); });
}
