// The player record: the new-game set-up from the starting-resource row,
// stamina and the unlocked resources.

#include "EconomyTestUtil.h"
#include "game/architecture/ArchitectureData.h"
#include "game/config/ConfigManager.h"
#include "game/core/UserData.h"
#include "game/economy/WarehouseData.h"

using namespace game;

namespace {

using PlayerRecord = core_test::EconomyFixture;

TEST_F(PlayerRecord, ANewGameTakesItsStartingValuesFromRowZero) {
    auto beginTable = ConfigManager::Instance().GetDatabase<BeginResConfigDatabase>();
    auto workbenchTable = ConfigManager::Instance().GetDatabase<WorkbenchArchitectureConfigDatabase>();
    auto warehouseTable = ConfigManager::Instance().GetDatabase<WarehouseArchitectureConfigDatabase>();
    // The rows are looked up through these pointers, so a missing table has to end the test here.
    ASSERT_TRUE(beginTable && workbenchTable && warehouseTable);
    auto begin = beginTable->GetDataByKey("0");
    auto workbench = workbenchTable->GetDataByKey("1");
    auto warehouse = warehouseTable->GetDataByKey("1");
    ASSERT_TRUE(begin && workbench && warehouse);

    UserData* user = UserData::Instance();
    EXPECT_TRUE(user->isInit);
    EXPECT_EQ(user->coin, begin->coin);
    EXPECT_EQ(user->diamond, begin->diamond);
    EXPECT_EQ(user->steel, begin->steel);
    // The starting steel is kept a second time in beginSteel, besides the current amount.
    EXPECT_EQ(user->beginSteel, begin->steel);
    EXPECT_EQ(user->spar, begin->spar);
    EXPECT_EQ(user->converterMaterial, begin->convertMaterial);
    EXPECT_EQ(WarehouseData::Instance()->paperChip, begin->paperChip);
    // The capacities are fixed whatever the starting amounts.
    EXPECT_EQ(user->steelAccommodate, 5);
    EXPECT_EQ(user->sparAccommodate, 5);
    EXPECT_EQ(user->titaniumAccommodate, 5);
    EXPECT_EQ(user->magnesiumAccommodate, 25);
    EXPECT_EQ(user->productionLocation, workbench->productionLocation);
    EXPECT_EQ(user->propAccommodate, warehouse->accommodate);
    // The level is compared with the centre's own, so the record and the architecture data must
    // agree after the set-up.
    auto centre = ArchitectureData::Instance()->GetTechnologyCentre();
    ASSERT_TRUE(centre);
    EXPECT_EQ(user->technologyLevel, centre->level);
    EXPECT_EQ(user->advResRecodes.size(), 6u);
}

TEST_F(PlayerRecord, ASavedRecordIsNotSetUpAgain) {
    UserData::Instance()->coin = 12345;
    UserData::Instance()->SaveData();
    // Forgets the instances, so the next Instance call has to build the record from the store.
    // Without it the same object would come back and the check would prove nothing. If the set-up
    // ran again, coin would hold the starting row's amount.
    engine::Statics::ResetAll();
    EXPECT_EQ(UserData::Instance()->coin, 12345);
}

TEST_F(PlayerRecord, StaminaCases) {
    UserData* user = UserData::Instance();
    // Records each UpdateStamina, which tells a call that returns early from one that runs but
    // adds nothing.
    core_test::EventRecorder events;
    events.Plain("UpdateStamina");

    user->stamina = 20;
    // At 20 a plain gain adds nothing but still raises the event. With the flag the limit does not
    // apply, and 20 + 30 gives 50.
    user->AddStamina(1);
    EXPECT_EQ(user->stamina, 20);
    user->AddStamina(30, true);
    EXPECT_EQ(user->stamina, 50);
    EXPECT_EQ(events.seen.size(), 2u) << "both raise UpdateStamina";

    events.seen.clear();
    // Stamina is 50 here, above the limit for plain gains. The call ends before the event,
    // although 5000 s would be worth 5 points.
    user->AddOfflineStamina(5000);
    EXPECT_TRUE(events.seen.empty()) << "nothing at the ceiling";
    user->stamina = 3;
    // One second short of a point: nothing is added, but the event is still raised because stamina
    // is below the ceiling.
    user->AddOfflineStamina(899);
    EXPECT_EQ(user->stamina, 3);
    EXPECT_EQ(events.seen.size(), 1u);

    EXPECT_TRUE(user->UseStamina(0));
    // A cost above what is held is refused as a whole, so the 3 points are not partly spent.
    EXPECT_FALSE(user->UseStamina(4));
    EXPECT_EQ(user->stamina, 3);
}

TEST_F(PlayerRecord, AResourceIsUnlockedOnce) {
    UserData* user = UserData::Instance();
    // Emptied so that Titanium is sure to be new to the list.
    user->unlockResList.clear();
    int32_t raised = 0;
    // Keeps the length of the list the event carries, so 1 means a single resource was announced.
    // Setting it back to 0 before the second call lets a repeated event show.
    EventManager::Instance()->AddEvent("AddUnlockRes", this,
                                       [&](const std::vector<ResEnum>& list) { raised = static_cast<int32_t>(list.size()); });
    user->AddUnlockRes(ResEnum::Titanium);
    EXPECT_EQ(raised, 1);
    raised = 0;
    user->AddUnlockRes(ResEnum::Titanium);
    EXPECT_EQ(raised, 0);
    // Coin has no capacity, and the answer for it is 0.
    EXPECT_EQ(user->GetAccommodate(ResEnum::Coin), 0);
}

}  // namespace
