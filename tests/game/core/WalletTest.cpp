// The wallet: the capacity rule, the order of its events, and group spending.

#include "EconomyTestUtil.h"
#include "game/core/UserCtrl.h"
#include "game/core/UserData.h"
#include "game/economy/WarehouseData.h"

using namespace game;
using core_test::EventRecorder;

namespace {

// Subscribes a recorder to the wallet's events so that a test can compare their whole sequence. A
// plain event is recorded by name, a total as name=value, and the task count as
// name(resource,amount).
class Wallet : public core_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        user = UserData::Instance();
        wallet = UserCtrl::Instance();
        for (const char* key : {"EventCheckUpLevel", "UpdateRes"}) events.Plain(key);
        for (const char* key : {"UpdateCoin", "UpdateSteel", "UpdateMagnesium"}) events.Total(key);
        events.TaskCount();
    }

    UserData* user = nullptr;
    UserCtrl* wallet = nullptr;
    EventRecorder events;
};

TEST_F(Wallet, SteelGainCrossingTheCapacityFillsItAndRaisesInOrder) {
    // From 4 a gain of 10 is cut at the capacity of 5, so the task count reports 1, the amount
    // really gained, for resource 2. Steel raises the count before its total.
    user->steel = 4;
    user->steelAccommodate = 5;
    wallet->UpdateRes(ResEnum::Steel, 10);
    EXPECT_EQ(user->steel, 5);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"EventMainUpdateResTaskCount(2,1)", "UpdateSteel=5",
                                                     "EventCheckUpLevel", "UpdateRes"}));
}

TEST_F(Wallet, CoinsAnnounceTheTotalBeforeTheTaskCount) {
    user->coin = 200;
    wallet->UpdateRes(ResEnum::Coin, 50);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"UpdateCoin=250", "EventMainUpdateResTaskCount(0,50)",
                                                     "EventCheckUpLevel", "UpdateRes"}));
    events.seen.clear();
    // 250 - 500 stops at 0. Spending raises no task count, which leaves three events.
    wallet->UpdateRes(ResEnum::Coin, -500);
    EXPECT_EQ(user->coin, 0);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"UpdateCoin=0", "EventCheckUpLevel", "UpdateRes"}));
}

// One UpdateRes call on steel with a capacity of 5. The flag exceed is passed on to the call, and
// counted says whether a task count event must come first.
struct CapacityCase {
    const char* name;
    int32_t held, add;
    bool exceed;
    int32_t expected;
    bool counted;
};

TEST_F(Wallet, CapacityRuleCases) {
    // The capacity limits gains only: at 5 of 5 a gain of 10 is lost, or reaches 15 when exceeding
    // is allowed, while spending from 15 simply leaves 13. In these rows just the gain that starts
    // below the capacity is counted for tasks.
    const CapacityCase cases[] = {
        {"gain at the capacity is dropped", 5, 10, false, 5, false},
        {"gain past the capacity when allowed", 5, 10, true, 15, false},
        {"spending above the capacity", 15, -2, false, 13, false},
        {"spending floors at zero", 3, -10, false, 0, false},
        {"gain below the capacity", 1, 3, false, 4, true},
    };
    for (const auto& c : cases) {
        events.seen.clear();
        user->steel = c.held;
        user->steelAccommodate = 5;
        wallet->UpdateRes(ResEnum::Steel, c.add, c.exceed);
        EXPECT_EQ(user->steel, c.expected) << c.name;
        bool counted = !events.seen.empty() && events.seen.front().starts_with("EventMainUpdateResTaskCount");
        EXPECT_EQ(counted, c.counted) << c.name;
        EXPECT_EQ(events.seen.back(), "UpdateRes") << c.name;
    }
}

TEST_F(Wallet, MagnesiumCountsTheAmountAskedEvenAtTheCapacity) {
    user->magnesium = 25;
    user->magnesiumAccommodate = 25;
    // Emptied first, so that the entry found below must come from the call, even though the call
    // adds no magnesium.
    user->unlockResList.clear();
    wallet->UpdateRes(ResEnum::Magnesium, 10);
    EXPECT_EQ(user->magnesium, 25);
    EXPECT_EQ(user->unlockResList, std::vector<ResEnum>{ResEnum::Magnesium});
    // Unlike steel, magnesium reports the 10 asked for and not the 0 gained, and its total comes
    // before the count.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"UpdateMagnesium=25", "EventMainUpdateResTaskCount(5,10)",
                                                     "EventCheckUpLevel", "UpdateRes"}));
}

TEST_F(Wallet, IdsWithoutAResourceChangeNothingButStillAnnounce) {
    // 1105 lies in the goods range, which starts at 1100, and 500 lies below it. Neither touches a
    // balance, yet both calls end with the two general events.
    wallet->UpdateRes(static_cast<ResEnum>(1105), 3);
    wallet->UpdateRes(static_cast<ResEnum>(500), 3);
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"EventCheckUpLevel", "UpdateRes", "EventCheckUpLevel", "UpdateRes"}));
}

TEST_F(Wallet, GroupsAreSpentWholeOrNotAtAll) {
    // An empty group is not "enough", yet spending it succeeds and it counts as unlocked. Code
    // that swaps one of these checks for another changes its result for empty lists.
    EXPECT_FALSE(wallet->IsResAllEnough({}));
    EXPECT_TRUE(wallet->UpdateResGroup({}, true));
    EXPECT_TRUE(wallet->IsAllResUnlock({}));

    user->coin = 100;
    user->steel = 1;
    // 40 coins and 3 steel, as positive amounts that the flag turns into spending. With 1 steel
    // the coins must stay at 100 although they come first in the list, so every entry has to be
    // checked before the first is paid.
    const std::vector<GoodsInfo> cost = {{0, 0, 40}, {2, 0, 3}};
    EXPECT_FALSE(wallet->UpdateResGroup(cost, true));
    EXPECT_EQ(user->coin, 100);
    user->steel = 3;
    EXPECT_TRUE(wallet->UpdateResGroup(cost, true));
    EXPECT_EQ(user->coin, 60);
    EXPECT_EQ(user->steel, 0);
}

TEST_F(Wallet, PaperChipsLiveInTheWarehouseRecord) {
    WarehouseData::Instance()->paperChip = 7;
    EXPECT_EQ(wallet->GetResNum(ResEnum::PaperChip), 7);
    wallet->UpdateRes(ResEnum::PaperChip, -10);
    // Paper chips have no floor: 7 - 10 leaves -3, where coins and steel would stop at 0.
    EXPECT_EQ(WarehouseData::Instance()->paperChip, -3);
}

TEST_F(Wallet, RewardsWithoutTheCollectLayerAreCreditedAtOnce) {
    user->coin = 0;
    user->steel = 0;
    user->steelAccommodate = 100;
    // The entry with amount 0 adds nothing. The balances are read right after the call, with no
    // frame run between.
    wallet->GetRewards2D({{0, 0, 25}, {2, 0, 0}, {2, 0, 7}});
    EXPECT_EQ(user->coin, 25);
    EXPECT_EQ(user->steel, 7);
}

TEST_F(Wallet, StaminaRegeneratesOnePointPer900SecondsOfPlay) {
    user->stamina = 5;
    // 1000 seconds give one point and leave 100; the next 1000 make 1100, which gives another
    // point and leaves 200. Dropping the rest after a point would lose play time.
    wallet->Update(1000);
    wallet->Update(1000);
    EXPECT_EQ(user->stamina, 7);
    EXPECT_FLOAT_EQ(wallet->addStaminaTimer, 200);
}

}  // namespace
