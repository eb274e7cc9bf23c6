// The game manager's frame loop, daily resets and offline credit.

#include "EconomyTestUtil.h"
#include "game/config/ConfigManager.h"
#include "game/core/App.h"
#include "game/core/GameMgr.h"
#include "game/core/UserData.h"
#include "game/economy/OrderModel.h"
#include "game/economy/WarehouseData.h"
#include "game/ui/UIData.h"

using namespace game;

namespace {

// The tests act on the manager through frames, its own methods and named events. Store-alls are
// observed by counting log lines.
class GameManager : public core_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        mgr = GameMgr::Instance();
        // The frame is 0 s long, so it adds nothing to the count of seconds that the store-all
        // test measures.
        Frames(1, 0);  // its first frame subscribes to the clock's events
    }
    // Counts the store-alls that the elapsed time brings about. A direct AutoSaveData adds no such
    // line, as the first test shows when its count stays at 1 after one. The log is not emptied
    // between checks, so the expected numbers are running totals.
    static size_t StoreAlls() { return engine::Log::Count("delta = 0"); }

    GameMgr* mgr = nullptr;
};

TEST_F(GameManager, TheMinutesStoreAllComesOnlyOnceMoreThan60sHavePassed) {
    // Whole seconds add up without rounding in a float, so the sum is exactly 60 here and the
    // strict comparison is tried at its edge.
    Frames(60, 1.0f);
    EXPECT_EQ(StoreAlls(), 0u) << "a sum of exactly 60 s does not store";
    Frames(1, 1.0f);
    EXPECT_EQ(StoreAlls(), 1u);
    EXPECT_TRUE(engine::SaveStore::Current().HasKey("WeaponsData"));

    // Any store-all restarts the count.
    Frames(30, 1.0f);
    // 30 s are already counted at this point. Without the restart, the 31st of the next frames
    // would bring the sum to 61 s and the total to 2 too early.
    App::Instance()->AutoSaveData();
    Frames(60, 1.0f);
    EXPECT_EQ(StoreAlls(), 1u);
    Frames(1, 1.0f);
    EXPECT_EQ(StoreAlls(), 2u);
}

TEST_F(GameManager, ActionsRunEveryFrameInTheOrderAdded) {
    std::vector<std::string> calls;
    GameMgr::UpdateAction first(this, [&](float) { calls.push_back("first"); });
    GameMgr::UpdateAction second(&calls, [&](float dt) { calls.push_back("second " + std::to_string(int(dt))); });
    mgr->AddUpdateAction(first);
    mgr->AddUpdateAction(second);
    Frames(1, 2.0f);
    // Removing one action must leave the other in place: the first frame logs both, the second
    // only the one that remains, which makes three entries.
    mgr->RemoveUpdateAction(first);
    Frames(1, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second 2", "second 2"}));
}

TEST_F(GameManager, ANewDayResetsTheDailyAllowancesAndAddsALoginDay) {
    UserData* user = UserData::Instance();
    // Each field gets a value that differs from the one the reset gives it, so a field the handler
    // passes over fails its check.
    user->sweepCount = 0;
    user->getFreeDlgDiamondCount = 3;
    user->ArchitectureFreeDiamondCount = 4;
    user->totalOnlineTime = 42;
    user->loginDays = 6;
    for (auto& recode : user->advResRecodes) recode.count = 40;
    user->gameShopInfo.resize(3);
    user->recodeUpdateShopCount = 5;
    user->recodeUpdateCompleteShopCount = 6;
    UIData::Instance()->isSignToday = true;
    OrderModel::Instance()->steelResOrderCount = 2;
    OrderModel::Instance()->titaniumResOrderCount = 1;

    EventManager::Instance()->TriggerEvent("NewDay");

    EXPECT_TRUE(engine::Log::Contains("OnNewDay"));
    EXPECT_EQ(user->sweepCount, 2);
    EXPECT_EQ(user->getFreeDlgDiamondCount, 100);
    EXPECT_EQ(user->ArchitectureFreeDiamondCount, 100);
    EXPECT_EQ(user->totalOnlineTime, 0);
    EXPECT_EQ(user->loginDays, 7);
    // The size comes first because the loop below would pass on an empty list.
    ASSERT_EQ(user->advResRecodes.size(), 6u);
    for (const auto& recode : user->advResRecodes) EXPECT_EQ(recode.count, 100);
    EXPECT_TRUE(user->gameShopInfo.empty());
    EXPECT_EQ(user->recodeUpdateShopCount, 1);
    EXPECT_EQ(user->recodeUpdateCompleteShopCount, 1);
    EXPECT_FALSE(UIData::Instance()->isSignToday);
    EXPECT_EQ(OrderModel::Instance()->steelResOrderCount, 0);
    EXPECT_EQ(OrderModel::Instance()->titaniumResOrderCount, 0);
}

TEST_F(GameManager, TimeAwayGivesOneStaminaPointPerWhole900sAndMakingProgress) {
    UserData* user = UserData::Instance();
    user->stamina = 10;
    auto making = std::make_shared<MakingGoodsInfo>();
    making->totalTime = 100;
    // 90 s of work are left, so 1799 s away would bring the time to 1809 if it were not held to
    // 100.
    making->makeTime = 10;
    WarehouseData::Instance()->makingGoodsList = {making};

    // No time away, or a negative time, must change neither stamina nor making.
    for (double away : {0.0, -50.0}) EventManager::Instance()->TriggerEvent("UpdateOfflineTime", away);
    EXPECT_EQ(user->stamina, 10);
    EXPECT_EQ(making->makeTime, 10);

    // 1799 / 900 is just under 2, so one whole point is added: 10 becomes 11.
    EventManager::Instance()->TriggerEvent("UpdateOfflineTime", 1799.0);
    EXPECT_EQ(user->stamina, 11);
    EXPECT_EQ(making->makeTime, 100) << "held to the total time";

    user->stamina = user->maxStamina;
    // 90000 s would be worth 100 points, yet stamina at its maximum stays there.
    EventManager::Instance()->TriggerEvent("UpdateOfflineTime", 90000.0);
    EXPECT_EQ(user->stamina, user->maxStamina);
}

TEST_F(GameManager, WaitingIsPricedByTheFirstRowThatCoversIt) {
    auto table = ConfigManager::Instance().GetDatabase<TimeConvertToDiamondConfigDatabase>();
    ASSERT_TRUE(table && table->GetCount() > 0);
    const auto& rows = table->GetAllDataList();
    EXPECT_EQ(mgr->TimeConvertToDiamondNum(-1), 0);
    // A row covers its own time, so the bound is inclusive.
    EXPECT_EQ(mgr->TimeConvertToDiamondNum(rows.front()->time), rows.front()->diamond);
    // A wait longer than the last row's time costs 0, not the last row's price.
    EXPECT_EQ(mgr->TimeConvertToDiamondNum(rows.back()->time + 1), 0);
    EXPECT_EQ(GameMgr::ConvertSeconds(5), "00:05");
    // Minutes are not carried into hours: 3725 = 62 * 60 + 5.
    EXPECT_EQ(GameMgr::ConvertSeconds(3725), "62:05");
}

}  // namespace
