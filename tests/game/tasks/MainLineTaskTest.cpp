// The main-line record: entries, the working list, the counters, the
// rollback, the sorted query and the checkers.

#include <gtest/gtest.h>

#include "engine/storage/SaveStore.h"
#include "game/architecture/ArchitectureData.h"
#include "game/architecture/BaseArchitecture.h"
#include "game/core/UserCtrl.h"
#include "game/exploration/LevelTypes.h"
#include "game/tasks/MainTaskChecker.h"
#include "game/tasks/MainTaskLayer.h"
#include "tests/game/tasks/MainTaskFixture.h"

using namespace game;

namespace {

using TS = TaskStatus;

// Drives the main-line record through the game's events and a few direct calls, then reads back
// the status and count of its entries. Task(id) hands out the record's live entries, so a test can
// also set a status or count by hand. Record() or Station() runs before events are raised, so that
// the record exists by then. Entries follow a changed technologyLevel after
// EventMainTaskLevelRefresh, while the sorted query reads the level itself.
class MainLineTaskTest : public tasks_test::MainTaskFixture {
protected:
    static void Raise(const char* key) { EventManager::Instance()->TriggerEvent(key); }
};

// The fixture starts at technology level 1, so rows 0 to 3 are in play, while rows 4 to 6, of
// levels 2 and 3, stay at None with count 0.
TEST_F(MainLineTaskTest, ANewGameGetsOneEntryPerRowAndTheLevelsUnlockTaskIsClaimableAtOnce) {
    int32_t refreshes = 0;
    EventManager::Instance()->AddEvent(TaskEvent::EventMainTaskRefresh, this, [&refreshes] { ++refreshes; });
    MainLineTaskData* record = Record();
    ASSERT_EQ(record->mainTaskData.size(), 7u);
    const std::pair<TS, int32_t> expected[] = {{TS::Reward, 1}, {TS::Working, 0}, {TS::Working, 0}, {TS::Working, 0},
                                               {TS::None, 0},   {TS::None, 0},    {TS::None, 0}};
    for (int32_t id = 0; id < 7; ++id) {
        EXPECT_EQ(record->mainTaskData[static_cast<size_t>(id)]->id, id);
        EXPECT_EQ(Task(id).status, expected[id].first) << id;
        EXPECT_EQ(Task(id).taskCount, expected[id].second) << id;
    }
    // The working list holds the same objects, and each check announces itself once.
    ASSERT_EQ(record->curTaskData.size(), 4u);
    // Compares addresses, not values: a change made through one list must show in the other.
    EXPECT_EQ(record->curTaskData[1].get(), record->GetMainTaskData(1).get());
    // Drops the refreshes raised while the record was set up, so the 1 expected below belongs to
    // this one check.
    refreshes = 0;
    record->OnEventMainTaskCheck();
    EXPECT_EQ(refreshes, 1);
}

TEST_F(MainLineTaskTest, RowsAddedAfterASaveGetEntriesAndTheSavedWorkingListIsRebuilt) {
    MainLineTaskData saved;
    auto old = std::make_shared<MainTaskData>();
    old->id = 1;
    old->type = TaskType::CollectResources;
    old->status = TS::Working;
    old->taskCount = 40;
    saved.mainTaskData = {old};
    saved.curTaskData = {old};
    // Must come before the test's first Record() call, since that is when the saved state is
    // picked up.
    engine::SaveStore::Current().Store("MainLineTaskData", saved);

    MainLineTaskData* record = Record();
    EXPECT_EQ(record->mainTaskData.size(), 7u);
    EXPECT_EQ(Task(1).taskCount, 40);
    EXPECT_EQ(Task(0).status, TS::Reward);
    for (const auto& task : record->curTaskData) EXPECT_EQ(task.get(), record->GetMainTaskData(task->id).get());
}

TEST_F(MainLineTaskTest, AWalletGainCountsWholeAndPassesTheTarget) {
    Record();
    UserCtrl::Instance()->UpdateRes(ResEnum::Coin, 500);
    EXPECT_EQ(Task(1).taskCount, 500);
    EXPECT_EQ(Task(1).status, TS::Reward);
    // A claimable task counts no further.
    UserCtrl::Instance()->UpdateRes(ResEnum::Coin, 10);
    EXPECT_EQ(Task(1).taskCount, 500);
}

TEST_F(MainLineTaskTest, WonRunsCountByBigOneAndSmallIndexOrAnyLevel) {
    struct Case {
        LevelIdx level;
        int32_t runs;
        int32_t levelThree, anyLevel;
    };
    // Level 1-3 counts for both tasks whatever its third number: {1, 3, 2} run 4 times gives 4 and
    // 4. {2, 3, 0} and {1, 4, 0} each miss on one index and reach the any-level task alone.
    const Case cases[] = {{{1, 3, 0}, 1, 1, 1}, {{2, 3, 0}, 1, 0, 1}, {{1, 3, 2}, 4, 4, 4}, {{1, 4, 0}, 1, 0, 1}};
    for (const Case& c : cases) {
        // With at most 4 runs per case against a target of 9, neither task turns claimable, which
        // would stop the counting.
        Task(2).taskCount = 0;
        Task(3).taskCount = 0;
        Record();
        for (int32_t i = 0; i < c.runs; ++i)
            EventManager::Instance()->TriggerEvent(TaskEvent::EventMainRiskLevelTaskCount, c.level);
        EXPECT_EQ(Task(2).taskCount, c.levelThree) << c.level.bigIdx << "-" << c.level.smallIdx;
        EXPECT_EQ(Task(3).taskCount, c.anyLevel) << c.level.bigIdx << "-" << c.level.smallIdx;
    }
}

TEST_F(MainLineTaskTest, ALevelWhoseArchitectureStandsIsClaimableAtOnceAndUpgradesCountOnlyAsUpgrades) {
    Station(1);
    BaseArchitecture* counter = ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Counter, 21);
    ASSERT_NE(counter, nullptr);
    // Written straight into the architecture with no event, so the refresh has to find the
    // standing counter by itself.
    counter->architectureInfo->level = 1;
    // The centre's completion writes the level and asks for the refresh.
    UserData::Instance()->technologyLevel = 2;
    Raise(TaskEvent::EventMainTaskLevelRefresh);
    EXPECT_EQ(Task(4).status, TS::Reward);
    EXPECT_EQ(Task(5).status, TS::Working);
    // The old level's running tasks stay running and count no more.
    EXPECT_EQ(Task(1).status, TS::Working);
    UserCtrl::Instance()->UpdateRes(ResEnum::Coin, 500);
    EXPECT_EQ(Task(1).taskCount, 0);

    counter->architectureInfo->level = 2;
    EventManager::Instance()->TriggerEvent(TaskEvent::EventMainUpLevelTask, engine::Ref<BaseArchitecture>(counter));
    // The upgrade gives task 5 one of its 2; the counter that already stood at the refresh gave it
    // nothing. Task 4 is claimable by now and stays at 1.
    EXPECT_EQ(Task(5).taskCount, 1);
    EXPECT_EQ(Task(4).taskCount, 1);

    UserData::Instance()->technologyLevel = 3;
    Raise(TaskEvent::EventMainTaskLevelRefresh);
    EXPECT_EQ(Task(6).taskCount, 1);
    EXPECT_EQ(Task(6).status, TS::Reward);
}

TEST_F(MainLineTaskTest, TheSortedListPutsClaimableFirstAndClaimedLast) {
    Record();
    Task(2).status = TS::Complete;
    auto list = TaskManager::GetConfigDataArr();
    ASSERT_EQ(list.size(), 4u);
    // Task 0 is claimable, 1 and 3 are running and 2 is claimed, so both ends of the list are
    // fixed whatever order the middle two take.
    EXPECT_EQ(list.front()->id, 0);
    EXPECT_EQ(list.back()->id, 2);
    EXPECT_FALSE(MainTaskLayer::CheckTaskIsAllComplete());
    for (int32_t id : {0, 1, 3}) Task(id).status = TS::Complete;
    EXPECT_TRUE(MainTaskLayer::CheckTaskIsAllComplete());
    // A level without tasks counts as all claimed.
    UserData::Instance()->technologyLevel = 9;
    EXPECT_TRUE(TaskManager::GetConfigDataArr().empty());
    EXPECT_TRUE(MainTaskLayer::CheckTaskIsAllComplete());
}

TEST_F(MainLineTaskTest, ARollbackTakesThePaidRewardBackOrElseMakesTheNextClaimPayNothing) {
    Record();
    UserData* user = UserData::Instance();
    user->coin = 0;
    // Task 0 pays 100 coins, so the balance goes from 0 to 100 and the rollback can take the whole
    // reward back.
    ASSERT_TRUE(ClaimMainTask(Task(0), nullptr));
    EXPECT_EQ(user->coin, 100);
    Record()->RollbackTask(0);
    EXPECT_EQ(user->coin, 0);
    EXPECT_EQ(Task(0).status, TS::Reward);
    EXPECT_FALSE(Task(0).rewardNotTakenBack);

    ASSERT_TRUE(ClaimMainTask(Task(0), nullptr));
    user->coin = 30;  // spent meanwhile
    // 30 coins do not cover the 100 paid, so the rollback leaves the balance alone but still
    // reopens the task. The next claim then completes it without paying.
    Record()->RollbackTask(0);
    EXPECT_EQ(user->coin, 30);
    EXPECT_EQ(Task(0).status, TS::Reward);
    ASSERT_TRUE(ClaimMainTask(Task(0), nullptr));
    EXPECT_EQ(user->coin, 30);
    EXPECT_EQ(Task(0).status, TS::Complete);
    // Only that one claim goes unpaid.
    user->coin = 200;
    Record()->RollbackTask(0);
    EXPECT_EQ(user->coin, 100);
    ASSERT_TRUE(ClaimMainTask(Task(0), nullptr));
    EXPECT_EQ(user->coin, 200);
    // Neither an unknown id nor an unclaimed task changes anything.
    Record()->RollbackTask(99);
    Record()->RollbackTask(2);
    EXPECT_EQ(Task(2).status, TS::Working);
}

TEST_F(MainLineTaskTest, CheckersReadTheRowsArguments) {
    Record();
    struct Case {
        int32_t id;
        int32_t target, buildType;
    };
    // For the run tasks 2 and 3 the build type is the row's level argument, 3 and -1. Task 4 gives
    // its type argument 13, while task 0 gives 3 although its args hold type 0.
    for (const Case& c : {Case{0, 1, 3}, Case{1, 100, 0}, Case{2, 9, 3}, Case{3, 9, -1}, Case{4, 1, 13}}) {
        EXPECT_EQ(MainTaskChecker::GetTaskCount(Task(c.id)), c.target) << c.id;
        EXPECT_EQ(MainTaskChecker::GetBuildType(Task(c.id)), c.buildType) << c.id;
    }
    EXPECT_EQ(MainTaskChecker::GetTaskLevel(Task(6)), 2);
    EXPECT_THROW(MainTaskChecker::GetTaskLevel(Task(1)), std::logic_error);
    // The unlock task passes whatever its count.
    Task(0).taskCount = 0;
    EXPECT_TRUE(MainTaskChecker::IsComplete(Task(0)));
    // An id without a row has no checker.
    MainTaskData stray;
    stray.id = 42;
    EXPECT_FALSE(MainTaskChecker::IsComplete(stray));
    // Task 3 gives the same -1 for any level, so this value alone does not tell that a row is
    // missing.
    EXPECT_EQ(MainTaskChecker::GetBuildType(stray), -1);
}

TEST_F(MainLineTaskTest, GoActionsNoticeOrLogWhereNothingCanBeShown) {
    Station(1);
    Frame();
    MainTaskChecker::GoToTaskTarget(Task(0));
    Frames(3);
    EXPECT_EQ(Notice(), "升级科技中心");
    // No counter stands below level 2.
    ArchitectureManager::Instance()->GetArchitectureData(ArchitectureType::Counter, 21)->architectureInfo->level = 2;
    // Counter 21 is already at the wanted level 2, so there is none to lead the player to and the
    // request ends in the log.
    MainTaskChecker::GoToTaskTarget(Task(6));
    EXPECT_TRUE(engine::Log::Contains("请先升级科技研究室"));
    // District 6 is locked on a new station.
    MainTaskChecker::GoToTaskTarget(Task(3));
    Frames(3);
    EXPECT_EQ(Notice(), "区域未解锁");
}

}  // namespace
