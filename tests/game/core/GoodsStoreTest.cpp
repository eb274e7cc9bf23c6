// The app record's goods store: capacities, the over-capacity reserves and
// the goods kinds.

#include <stdexcept>

#include "EconomyTestUtil.h"
#include "game/core/AppData.h"
#include "game/core/GameMgr.h"

using namespace game;

namespace {

// Changes go through the manager, and the results are read straight from the app record's fields.
class GoodsStore : public core_test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        data = AppData::Instance();
        mgr = GameMgr::Instance();
    }
    AppData* data = nullptr;
    GameMgr* mgr = nullptr;
};

TEST_F(GoodsStore, ARewardPastTheCapacityGoesToTheReserveWhichIsSpentFirst) {
    data->metal = 90;
    data->metalAccommodate = 100;
    // 90 + 30 = 120: metal is filled to 100 and the other 20 go to the reserve. The last argument
    // marks the gain as a reward.
    mgr->UpdateMetal(30, false, nullptr, true);
    EXPECT_EQ(data->metal, 100);
    EXPECT_EQ(data->rewardMetal, 20);
    EXPECT_EQ(data->MetalCont(), 120);

    // The reserve pays its 20 first and metal pays the remaining 5, so 100 becomes 95.
    mgr->UpdateMetal(-25);
    EXPECT_EQ(data->rewardMetal, 0);
    EXPECT_EQ(data->metal, 95);
}

// One row: held, capacity, add and reward are the input, and the last two numbers are the metal
// and reserve expected afterwards.
struct StoreCase {
    const char* name;
    int32_t held, capacity, add;
    bool reward;
    int32_t metal, reserve;
};

TEST_F(GoodsStore, MetalCases) {
    // In the second row 150 + 10 = 160, of which 100 stay and 60 go to the reserve. With capacity
    // 0 the reward flag decides: a plain gain gives 500 + 700 = 1200, while a reward treats all
    // 510 as excess.
    const StoreCase cases[] = {
        {"a plain gain past the capacity is lost", 90, 100, 30, false, 100, 0},
        {"a lowered capacity moves the excess into the reserve", 150, 100, 10, true, 100, 60},
        {"no capacity: plain gains are not capped", 500, 0, 700, false, 1200, 0},
        {"no capacity: a reward moves all metal to the reserve", 500, 0, 10, true, 0, 510},
    };
    for (const auto& c : cases) {
        data->metal = c.held;
        // The rows share one record, so the reserve left by the row before has to be cleared.
        data->rewardMetal = 0;
        data->metalAccommodate = c.capacity;
        mgr->UpdateMetal(c.add, false, nullptr, c.reward);
        EXPECT_EQ(data->metal, c.metal) << c.name;
        EXPECT_EQ(data->rewardMetal, c.reserve) << c.name;
    }
}

TEST_F(GoodsStore, FoodWithoutCapacityStaysAtZero) {
    data->food = 0;
    data->foodAccommodate = 0;
    // Unlike metal, food takes a capacity of 0 as a real limit, so a plain gain of 40 leaves
    // nothing.
    mgr->UpdateFood(40);
    EXPECT_EQ(data->food, 0);
}

TEST_F(GoodsStore, GoodsKindsOutsideTheStoreAreRefusedOrSkipped) {
    EXPECT_THROW(mgr->AddGoods(GoodsInfo{5, 0, 3}), std::out_of_range);
    const int32_t diamonds = data->diamond;
    // Kinds 4 and 5 are passed over without ending the loop, so the 4 diamonds of the last entry
    // are still taken.
    mgr->ReduceGoodsCount({{4, 0, 1}, {5, 0, 1}, {1, 0, 4}});
    EXPECT_EQ(data->diamond, diamonds - 4);
    EXPECT_FALSE(mgr->CheckGoods({{1, 0, 1}, {2, 0, 1000}}));
    // The diamond entry passes, so LackGoods names the kind of the second one.
    EXPECT_EQ(mgr->LackGoods, GoodsType::Energy);
    EXPECT_EQ(GameMgr::GetGoodSpritePath(GoodsType::Role, 0), "UIImg/Role/juese_1");
}

TEST_F(GoodsStore, BuildInfoIsRecordedOnce) {
    EXPECT_TRUE(data->IsNeedShowBuildInfo(MachineType::Granary, 2));
    // The first call answers false and records the pair, so the same call then answers true.
    // IsNeedShowBuildInfo only asks and records nothing.
    EXPECT_FALSE(data->IsShowBuildInfo(MachineType::Granary, 2));
    EXPECT_TRUE(data->IsShowBuildInfo(MachineType::Granary, 2));
    EXPECT_FALSE(data->IsNeedShowBuildInfo(MachineType::Granary, 2));
}

}  // namespace
