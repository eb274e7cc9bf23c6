/*
 * Checks the rules of the goods store without any dialog of its own: how cells are counted, how
 * stacks are kept and emptied, what goods are worth, and how blueprints, the recent list and
 * making times are recorded. The tests change state through the manager or the user data, then
 * compare the stacks, the totals and the recorded event names. That event list grows with each
 * call, so tests clear it just before the step whose events they compare. A refused operation is
 * expected to raise no event.
 */
#include "EconomyFixture.h"

using namespace game;
using economy_test::EconomyFixture;

namespace {
class WarehouseTest : public EconomyFixture {
protected:
    // Fills `cells` cells with units of the size-1 good, quality 1.
    void Used(int32_t cells) {
        // Adding zero units is refused, so the assertion would fail for a case that starts empty.
        if (cells > 0) {
            ASSERT_TRUE(Mgr()->AddGoodsItem(1101, 1, cells));
        }
        // Drops the event of the filling, leaving only those of the addition under test.
        raised.clear();
    }
};
}  // namespace

TEST_F(WarehouseTest, AnAdditionFillsTheCellsExactlyAndAFailureCreatesNoStack) {
    struct Case {
        int32_t used, id, num;
        bool fits;
    } cases[] = {
        {94, 1100, 2, true},   // 94 + 2 x 3 = 100
        {95, 1100, 2, false},  // 101
        {0, 1100, 0, false},   // nothing to add
        {0, 1100, -1, false},
        {99, 1101, 1, true},
        {100, 1102, 1, false},
        {0, 9999, 1, false},  // no row
    };
    // The store is emptied for each row, so a case depends only on its own filling.
    for (const auto& c : cases) {
        Data()->ClearAllGoodsInfo();
        Used(c.used);
        EXPECT_EQ(Mgr()->AddGoodsItem(c.id, 2, c.num), c.fits) << c.used << " " << c.num;
        // The rows that fit are chosen to end at exactly 100 cells: 94 + 6 and 99 + 1. A refused
        // one must leave the filling as it was.
        EXPECT_EQ(Mgr()->GetUseCapacity(), c.fits ? 100 : c.used) << c.used;
        EXPECT_EQ(Mgr()->GetRemainCapacity(), 100 - Mgr()->GetUseCapacity());
        // The refused rows use ids other than the 1101 of the filling, so a stack found here could
        // only come from the refused addition.
        const bool hasStack = std::any_of(Data()->goodsinfo.begin(), Data()->goodsinfo.end(),
                                          [&](const auto& s) { return s->resEnum == c.id; });
        EXPECT_EQ(hasStack, c.fits) << c.used << " " << c.num;
        EXPECT_EQ(raised, c.fits ? std::vector<std::string>{"UpdateRes"} : std::vector<std::string>{});
    }
}

TEST_F(WarehouseTest, StacksKeepOnePerQualityAndEmptiedOnesStay) {
    ASSERT_TRUE(Mgr()->AddGoodsItem(1101, 2, 2));
    ASSERT_TRUE(Mgr()->AddGoodsItem(1101, 1, 5));
    ASSERT_TRUE(Mgr()->AddGoodsItem(1101, 2, 1));
    // Each entry reads id, quality, number. The third addition joins the first stack, 2 + 1 = 3,
    // and does not move it behind the quality 1 stack.
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1101:2:3", "1101:1:5"}));
    // Taken from the earliest stacks first, whatever their quality.
    ASSERT_TRUE(Mgr()->RemoveGoodsItem(1101, 4));
    // Of the 4 units, 3 empty the first stack and the last one comes from the second, 5 - 1 = 4.
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1101:2:0", "1101:1:4"}));
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1101), 4);
    EXPECT_EQ(Mgr()->GetActiveGoodsInfo().size(), 1u);
    EXPECT_EQ(Mgr()->GetUseCapacity(), 4);
    raised.clear();
    // Too many in all, or of one quality: nothing taken and no event.
    EXPECT_FALSE(Mgr()->RemoveGoodsItem(1101, 5));
    // With three arguments the middle one is the quality, and only that quality counts: it holds
    // 4, one short of 5.
    EXPECT_FALSE(Mgr()->RemoveGoodsItem(1101, 1, 5));
    EXPECT_FALSE(Mgr()->RemoveGoodsItem(1101, 0));
    EXPECT_TRUE(raised.empty());
    // A pair never held answers false and leaves an empty stack of it.
    EXPECT_FALSE(Mgr()->RemoveGoodsItem(1102, 3, 1));
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1101:2:0", "1101:1:4", "1102:3:0"}));
    // Four units in one filled stack give 1, so this is not a count of units as GetGoodsTotalNum
    // is.
    EXPECT_EQ(Mgr()->GetGoodsNum(1101), 1);
    EXPECT_EQ(Mgr()->GetGoodsNum(1102), 0);
    ASSERT_TRUE(Mgr()->RemoveGoodsItem(1101, 1, 4));
    // The events were last cleared before the refusals, so the single entry also shows that
    // leaving an empty stack raised nothing.
    EXPECT_EQ(raised, std::vector<std::string>{"UpdateRes"});
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1101:2:0", "1101:1:0", "1102:3:0"}));
}

TEST_F(WarehouseTest, APriceIsTheQualityFactorOfTheBoostedCoinValue) {
    WarehouseGoodsInfo stack;
    stack.resEnum = 1100;
    const int32_t plain[] = {100, 120, 140, 160, 180};
    // The factor grows by 0.2 a step, from 1.0 at quality 1 to 1.8 at quality 5. The stack keeps
    // quality 5 after the loop, which the star check below relies on.
    for (int32_t q = 1; q <= 5; ++q) {
        stack.quality = q;
        EXPECT_EQ(Mgr()->GetGoodsPrice(stack), plain[q - 1]) << q;
    }
    // Star 3 counts the coin bonus: 150, times 1.8 at quality 5.
    Paper(1100, 3);
    EXPECT_EQ(Mgr()->GetGoodsPrice(stack), 270);
}

TEST_F(WarehouseTest, RecyclingPaysTheRecoveryPerUnitAndAFailureRaisesNothing) {
    UserData::Instance()->sparAccommodate = 100;
    ASSERT_TRUE(Mgr()->AddGoodsItem(1100, 3, 4));
    raised.clear();
    auto stack = Mgr()->FindGoods(1100, 3);
    Mgr()->RecoveryGoods(*stack, 3);
    // FindGoods hands out the live stack, so its number follows the recycling: 4 - 3 = 1, paid
    // with 3 x 2 spar and 3 x 10 coin.
    EXPECT_EQ(stack->num, 1);
    EXPECT_EQ(UserData::Instance()->spar, 6);
    EXPECT_EQ(UserData::Instance()->coin, 30);
    // Must be the last event, after those the removal and the payment may raise.
    EXPECT_EQ(raised.back(), "RecoverGoods");
    raised.clear();
    Mgr()->RecoveryGoods(*stack, 2);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(stack->num, 1);
    EXPECT_EQ(UserData::Instance()->coin, 30);
}

TEST_F(WarehouseTest, ABlueprintCostsItsFirstPriceInPaperChipsOnce) {
    Data()->paperChip = 5;
    raised.clear();
    EXPECT_TRUE(Data()->UnlockPaper(1100));
    EXPECT_EQ(Data()->paperChip, 0);
    ASSERT_TRUE(Data()->GetUnlockPaperInfo(1100));
    EXPECT_EQ(Data()->GetUnlockPaperInfo(1100)->star, 0);
    EXPECT_EQ(raised, std::vector<std::string>{"UpdateRes"});
    // The chips are at 0 by now as well; the log line shows that the refusal came from the
    // blueprint being held already.
    EXPECT_FALSE(Data()->UnlockPaper(1100));
    EXPECT_TRUE(HasLog("图纸已经解锁过了，id：1100"));
    // Short chips: the notice and the shortage popup, nothing taken.
    Data()->paperChip = 0;
    EXPECT_FALSE(Data()->UnlockPaper(1102));
    EXPECT_EQ(Notice(), "图纸碎片不足");
    EXPECT_TRUE(ui->IsShowLayer<AddGoodsLayer>());
    EXPECT_FALSE(Data()->IsPaperUnlock(1102));
    EXPECT_EQ(Data()->paperChip, 0);
    // The first record of a new game, and the repair's removal from the end.
    EXPECT_TRUE(Data()->IsPaperUnlock(1000));
    Paper(1100, 2);
    // Two records of 1100 exist here, star 0 from the unlocking and star 2 after it. Removing from
    // the end takes the second, so star 0 is found again; removing from the front would leave star
    // 2.
    Data()->ClearPaperInfo(1100);
    EXPECT_EQ(Data()->GetUnlockPaperInfo(1100)->star, 0);
}

TEST_F(WarehouseTest, TheRecentListKeepsTenDistinctIdsMostRecentLast) {
    for (int32_t id = 1; id <= 10; ++id) Data()->RecordRecentlyMakeGoods(id);
    // Recording an id already in the list moves it to the end and does not lengthen the list, so
    // nothing is dropped until 11 arrives and pushes out 1.
    Data()->RecordRecentlyMakeGoods(3);
    EXPECT_EQ(Data()->recentlyMakeGoodsIdList, (std::vector<int32_t>{1, 2, 4, 5, 6, 7, 8, 9, 10, 3}));
    Data()->RecordRecentlyMakeGoods(11);
    EXPECT_EQ(Data()->recentlyMakeGoodsIdList, (std::vector<int32_t>{2, 4, 5, 6, 7, 8, 9, 10, 3, 11}));
}

TEST_F(WarehouseTest, OfflineCreditIsHeldToTheMakingTime) {
    // One record has room for the whole credit, one would overshoot, 80 + 50 = 130, and one is
    // already finished.
    for (float done : {0.0f, 80.0f, 90.0f}) {
        auto record = std::make_shared<MakingGoodsInfo>();
        record->resEnum = 1100;
        record->totalTime = 90;
        record->makeTime = done;
        Data()->makingGoodsList.push_back(record);
    }
    Data()->UpdateMakingGoodsOfflineTime(50);
    std::vector<float> made;
    for (const auto& r : Data()->makingGoodsList) made.push_back(r->makeTime);
    EXPECT_EQ(made, (std::vector<float>{50, 90, 90}));
    // A negative credit, as from a clock set back, stops at zero: 50 - 500 gives 0.
    Data()->UpdateMakingGoodsOfflineTime(-500);
    EXPECT_EQ(Data()->makingGoodsList[0]->makeTime, 0);
}
