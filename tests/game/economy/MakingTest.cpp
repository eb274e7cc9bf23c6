#include "EconomyFixture.h"

using namespace game;
using economy_test::EconomyFixture;

namespace {
class MakingTest : public EconomyFixture {
protected:
    // Counts of a cost list as "type:count".
    static std::vector<std::string> Cost(const std::vector<GoodsInfo>& cost) {
        std::vector<std::string> out;
        for (const auto& e : cost) out.push_back(std::to_string(e.type) + ":" + std::to_string(e.count));
        return out;
    }
};
}  // namespace

TEST_F(MakingTest, BonusesCountBelowTheStar) {
    struct Case {
        int32_t star;  // -1: no blueprint
        float time;
        int32_t coin;
    } cases[] = {{-1, 90, 100}, {0, 90, 100}, {1, 67, 100}, {2, 45, 100}, {3, 45, 150}};
    for (const auto& c : cases) {
        Data()->ClearAllPaperInfo();
        if (c.star >= 0) Paper(1100, c.star);
        EXPECT_EQ(Make()->CalculateMakeNeedTime(1100), c.time) << c.star;
        EXPECT_EQ(Make()->CalculateGoodsCoin(1100), c.coin) << c.star;
        // The entry of count 0 is neither shown nor charged.
        EXPECT_EQ(Cost(Make()->CalculateMakeNeedRes(1100)), std::vector<std::string>{"2:4"}) << c.star;
    }
    // The table's own cost is never touched.
    EXPECT_EQ(Row(1100)->cost.size(), 2u);
    EXPECT_EQ(Row(1100)->cost[0].count, 4);
}

TEST_F(MakingTest, AResourceReductionNeverGoesBelowZero) {
    Paper(1101, 3);
    EXPECT_TRUE(Make()->CalculateMakeNeedRes(1101).empty());
    EXPECT_EQ(Row(1101)->cost[0].count, 3);
    // A good made free needs only its seat and charges nothing.
    UserData::Instance()->steel = 0;
    EXPECT_TRUE(Make()->MakeGoods(*Row(1101)));
    EXPECT_EQ(UserData::Instance()->steel, 0);
    EXPECT_EQ(Data()->makingGoodsList.size(), 1u);
}

TEST_F(MakingTest, TheQualityRowIsThePositionOfTheLastCountedBonus) {
    struct Case {
        int32_t star;
        std::vector<float> row;
    } cases[] = {
        {0, {1, 1, 1, 1, 1}},
        {1, {-1, -1, -1, -1, 2}},
        {2, {-1, -1, -1, 2, 2}},
        {3, {-1, -1, -1, 2, 2}},
    };
    for (const auto& c : cases) {
        Data()->ClearAllPaperInfo();
        Paper(1101, c.star);
        EXPECT_EQ(Make()->CalculateQualityRate(1101), c.row) << c.star;
    }
    // Position, not key: the rows' ids play no part.
    Make()->qualityRateConfigDataArr[2]->id = 0;
    EXPECT_EQ(Make()->CalculateQualityRate(1101), (std::vector<float>{-1, -1, -1, 2, 2}));
    // A row the table lacks rolls quality 1, with a log.
    Paper(1102, 1);
    EXPECT_TRUE(Make()->CalculateQualityRate(1102).empty());
    EXPECT_TRUE(HasLog("no row at position 9"));
    EXPECT_EQ(MakeManager::RollQuality({}, 0.3f), 1);
}

TEST_F(MakingTest, AQualityIsTheFirstThresholdAtOrAboveTheDraw) {
    const std::vector<float> thresholds{0.6f, 0.85f, 0.95f, 0.99f, 1.0f};
    struct Case {
        float r;
        int32_t quality;
    } cases[] = {{0.5f, 1}, {0.6f, 1}, {0.7f, 2}, {0.85f, 2}, {0.96f, 4}, {1.0f, 5}, {1.5f, 1}};
    for (const auto& c : cases) EXPECT_EQ(MakeManager::RollQuality(thresholds, c.r), c.quality) << c.r;
}

TEST_F(MakingTest, ADeliveryStoresEveryUnitAtOnceWithItsNoticesAndDropsWhatDoesNotFit) {
    // Row 0 rolls quality 1: no rare notice. Both units are the player's at
    // once; only their flights to the storage button leave 0.5 s apart.
    Make()->GetGoods(GoodsInfo{1100, 0, 2}, glm::vec3(0), true);
    EXPECT_EQ(Stacks(), std::vector<std::string>{"1100:1:2"});
    Frame();
    EXPECT_EQ(Notice(), "");
    Run(0.5);
    EXPECT_EQ(Stacks(), std::vector<std::string>{"1100:1:2"});
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "stored 1100x1"), 2);
    // Star 1 of 1101 rolls quality 5 from row 1.
    Paper(1101, 1);
    raised.clear();
    Make()->GetGoods(GoodsInfo{1101, 0, 1}, glm::vec3(0), true);
    Frame();
    EXPECT_EQ(Notice(), "恭喜获得稀有物品!");
    EXPECT_EQ(Mgr()->FindGoods(1101, 5)->num, 1);
    // A full warehouse drops the unit with its notice.
    UserData::Instance()->propAccommodate = Mgr()->GetUseCapacity();
    raised.clear();
    Make()->GetGoods(GoodsInfo{1100, 0, 1}, glm::vec3(0), true);
    Frame();
    EXPECT_EQ(Notice(), "仓库已满!");
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1100), 2);
    EXPECT_TRUE(raised.empty());
}

TEST_F(MakingTest, MakingPaysTakesASeatAndRefusesWithoutOne) {
    Paper(1100, 2);
    ASSERT_TRUE(Make()->MakeGoods(*Row(1100)));
    EXPECT_EQ(UserData::Instance()->steel, 96);
    ASSERT_EQ(Data()->makingGoodsList.size(), 1u);
    EXPECT_EQ(Data()->makingGoodsList[0]->resEnum, 1100);
    EXPECT_EQ(Data()->makingGoodsList[0]->totalTime, 45);
    EXPECT_EQ(Data()->makingGoodsList[0]->makeTime, 0);
    EXPECT_EQ(Data()->recentlyMakeGoodsIdList, std::vector<int32_t>{1100});
    EXPECT_EQ(raised, (std::vector<std::string>{"UpdateRes", "MakeGoods", "EventMainOtherTaskCount"}));
    EXPECT_EQ(Make()->GetFreeMakeSeatNum(), 0);
    // The one seat is busy.
    raised.clear();
    EXPECT_FALSE(Make()->MakeGoods(*Row(1100)));
    EXPECT_EQ(Notice(), "制造栏位不足，请升级制作台!");
    EXPECT_EQ(UserData::Instance()->steel, 96);
    EXPECT_TRUE(raised.empty());
    // A free seat but short steel: the wallet's notice, nothing paid.
    UserData::Instance()->productionLocation = 2;
    UserData::Instance()->steel = 3;
    EXPECT_FALSE(Make()->MakeGoods(*Row(1100)));
    EXPECT_EQ(Notice(), UserCtrl::Instance()->GetResName(ResEnum::Steel) + "资源不足");
    EXPECT_EQ(UserData::Instance()->steel, 3);
    EXPECT_EQ(Data()->makingGoodsList.size(), 1u);
}

TEST_F(MakingTest, AStarCostsTheNextPriceAndTheTopStarIsRefused) {
    EXPECT_FALSE(Make()->PaperStarUp(1101));
    EXPECT_EQ(Notice(), "物品图纸还没解锁!");
    Paper(1101, 0);
    Data()->paperChip = 0;
    EXPECT_FALSE(Make()->PaperStarUp(1101));
    EXPECT_EQ(Notice(), "图纸碎片不够!");
    EXPECT_TRUE(ui->IsShowLayer<AddGoodsLayer>());
    EXPECT_EQ(Data()->GetUnlockPaperInfo(1101)->star, 0);
    Data()->paperChip = 2;
    raised.clear();
    EXPECT_TRUE(Make()->PaperStarUp(1101));
    EXPECT_TRUE(Make()->PaperStarUp(1101));
    EXPECT_EQ(Data()->GetUnlockPaperInfo(1101)->star, 2);
    EXPECT_EQ(Data()->paperChip, 0);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "PaperStarUp"), 2);
    // Star 2 is the last [0, 1, 1] prices: refused with chips to spare.
    Data()->paperChip = 10;
    EXPECT_FALSE(Make()->PaperStarUp(1101));
    EXPECT_EQ(Data()->GetUnlockPaperInfo(1101)->star, 2);
    EXPECT_EQ(Data()->paperChip, 10);
}

TEST_F(MakingTest, UnlockableGoodsAreTheLockedOnesTheProductionUnitsReach) {
    UserData::Instance()->productionUnitsLevel = 1;
    Paper(1100, 0);
    auto rows = Make()->GetCanUnlockGoodsConfigArr();
    std::vector<int32_t> ids;
    for (const auto& row : rows) ids.push_back(row->id);
    EXPECT_EQ(ids, std::vector<int32_t>{1101});
}
