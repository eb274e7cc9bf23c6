// The offers' rules and controllers: ad amounts, the seven-day sign-in, the
// diamond shop's bonus and records, the first-purchase gift's guard and daily
// showing, the limited-time packs and the game shop's draw and prices.

#include "OffersFixture.h"

#include <set>

#include "engine/storage/SaveStore.h"
#include "game/architecture/ArchitectureManager.h"
#include "game/architecture/ProductArchitecture.h"
#include "game/config/ConfigEnums.h"
#include "game/core/TimeManager.h"
#include "game/core/UserCtrl.h"
#include "game/exhibition/ExhibitionMgr.h"
#include "game/guide/GuideManager.h"
#include "game/operations/AddVideoResManager.h"
#include "game/operations/BuyProp.h"
#include "game/operations/FirstGiftControl.h"
#include "game/operations/GameShop.h"
#include "game/operations/LimitTimeControl.h"
#include "game/operations/LimitTimeDig.h"
#include "game/operations/SevenSign.h"

using namespace game;
using ops_test::OffersFixture;

namespace {

// Checks the rules behind the offers mostly by calling the controllers and static helpers
// directly, with dialogs opened where a showing itself is the subject. Controllers are shared
// instances that keep their state in a save. Tests about days therefore move the clock and load
// again through LoadOn, while production amounts come from works that the helpers register with
// ArchitectureManager. On the fixture's Product channel purchases pay at once, so balances can be
// read right after a call.
class OffersTest : public OffersFixture {
protected:
    // A steel production architecture at a row of that count and time.
    static void SteelArchitecture(int32_t count, float time) {
        // Output per minute is 60 / time × count: a row of 2 and 5 gives 24, the rate used by the
        // reward test at the end.
        Works<SteelProductArchitecture, SteelProductArchitectureConfigData>("gangcai", ArchitectureType::RolledSteelProduct,
                                                                          8, count, time);
    }
    // A production works of the station, built and producing.
    template <class Arch, class Row>
    static void Works(const char* name, ArchitectureType type, int32_t id, int32_t count, float time) {
        // The object's name matters as well: the draw test later removes a works from the group by
        // looking for "namijing".
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* works = go->AddComponent<Arch>();
        works->architectureInfo = std::make_shared<ArchitectureInfo>();
        works->architectureInfo->architectureType = type;
        works->architectureInfo->id = id;
        // Count and time are filled in before SetCurData hands the row over, so the works has its
        // production rate by the time it joins the group.
        auto row = std::make_shared<Row>();
        row->productionCount = count;
        row->productionTime = time;
        works->SetCurData(row);
        // Joining this group is what makes the works count as producing. Before that its resource
        // is worth 0, and once erased from the group it is worth 0 again.
        ArchitectureManager::Instance()->architecturesGroup.emplace_back(go);
    }
    // The next load of a controller on the local day y-m-d (a later run).
    template <class C>
    static void LoadOn(C* control, int32_t y, int32_t m, int32_t d) {
        // With isNetTime off the controller judges the day by the local clock. The clock must be
        // set before LoadData, because the comparison with the saved day is made during the load.
        control->isNetTime = false;
        OpsFixture::At(y, m, d, 10, 0);
        control->LoadData();
    }
};

// ---- ad amounts ----

TEST_F(OffersTest, AnAdGivesHalfAnHourOfProductionAndSpeedsUpByTheLongerRule) {
    // Fixed amounts such as 20 diamonds need no works, whereas steel follows the production rate
    // and is 0 until a steel works is registered.
    AddVideoResManager* ads = AddVideoResManager::Instance();
    EXPECT_EQ(ads->ExchangeRes(ResEnum::Steel), 0);  // no architecture yet
    SteelArchitecture(3, 7);
    // Steel at 3 per 7 seconds makes 60 / 7 × 3 = 25.71 a minute, kept as 25.7, cut to 25 and
    // multiplied by 30 minutes to give 750. Cutting after the multiplication would give 771.
    const std::pair<ResEnum, int32_t> amounts[] = {{ResEnum::Steel, 750}, {ResEnum::Diamond, 20},
                                                   {ResEnum::Stamina, 1}, {ResEnum::SweepTicket, 1},
                                                   {ResEnum::Spar, 0},    {ResEnum::Coin, 0}};
    for (const auto& [res, amount] : amounts) EXPECT_EQ(ads->ExchangeRes(res), amount) << static_cast<int>(res);
    // 60 / 5 × 2 = 24 a minute, and 24 × 30 = 720; no fraction is lost here.
    EXPECT_EQ(AddVideoResManager::HalfHourOf(2, 5), 720);
    // 60 / 8 × 1 = 7.5 per minute: one decimal keeps it, the cut takes 7.
    EXPECT_EQ(AddVideoResManager::HalfHourOf(1, 8), 210);
    // The gain is the larger of 1800 seconds and half the step. Half of 1000 is 500, so 1800 wins;
    // half of 5000 is 2500, which beats it. The two meet at a step of 3600.
    const std::pair<float, float> steps[] = {{1000, 1800}, {1800, 1800}, {5000, 2500}};
    for (const auto& [step, gain] : steps) {
        EXPECT_FLOAT_EQ(ads->AdvAddArchitectureSpeed(step), gain) << step;
        EXPECT_FLOAT_EQ(ads->AdvAddMakeSpeed(step), gain) << step;
    }
}

// ---- seven-day sign-in ----

TEST_F(OffersTest, LaterDaysOpenOneClaimEachPaidOldestFirst) {
    // Separates the days counted from the days claimed: loads on new days raise SignIndex by one
    // each, and GetAward pays the oldest unclaimed day until the claims catch up.
    OpsFixture::At(2024, 3, 10, 10, 0);
    SevenSignControl* sign = SevenSignControl::Instance();
    EXPECT_EQ(sign->mData.SignIndex, 1);
    ASSERT_TRUE(sign->CanGetAward());
    // Starting from zero lets the coin totals below be read as plain sums: 1000, then 1000 + 500.
    User()->coin = 0;
    sign->GetAward(nullptr);
    EXPECT_EQ(User()->coin, 1000);
    EXPECT_FALSE(sign->CanGetAward());
    // The same day again adds nothing; three later days open three claims.
    LoadOn(sign, 2024, 3, 10);
    EXPECT_EQ(sign->mData.SignIndex, 1);
    // Three loads on three different later days raise the index from 1 to 4. The day skipped
    // between the first two opens no claim of its own.
    LoadOn(sign, 2024, 3, 11);
    LoadOn(sign, 2024, 3, 13);
    LoadOn(sign, 2024, 3, 14);
    EXPECT_EQ(sign->mData.SignIndex, 4);
    sign->GetAward(nullptr);  // day 2: 500 coins and steel
    EXPECT_EQ(User()->coin, 1500);
    const int32_t diamonds = User()->diamond;
    sign->GetAward(nullptr);  // day 3: 20 diamonds
    EXPECT_EQ(User()->diamond, diamonds + 20);
    const int32_t chips = UserCtrl::Instance()->GetResNum(ResEnum::PaperChip);
    sign->GetAward(nullptr);  // day 4: 20 paper chips
    EXPECT_EQ(UserCtrl::Instance()->GetResNum(ResEnum::PaperChip), chips + 20);
    // Days 2, 3 and 4 have been paid one by one, so the claims have caught up with the index of 4.
    EXPECT_FALSE(sign->CanGetAward());
    // A week away counts one day.
    LoadOn(sign, 2024, 3, 21);
    EXPECT_EQ(sign->mData.SignIndex, 5);
    // The index became 5 during the load just made, so finding it in the saved text shows that the
    // load writes the new count back by itself.
    EXPECT_TRUE(engine::SaveStore::Current().LoadText(SevenSignControl::Local_Key)->find("\"SignIndex\":5") !=
                std::string::npos);
    // From the eighth sign-in day nothing can be claimed.
    sign->mData.SignIndex = 8;
    EXPECT_FALSE(sign->CanGetAward());
}

TEST_F(OffersTest, OneBitNumbersReadInChinese) {
    const std::pair<const char*, const char*> cases[] = {{"1", "一"}, {"3", "三"}, {"9", "九"}, {"0", ""}, {"10", ""}, {"", ""}};
    for (const auto& [num, text] : cases) EXPECT_EQ(SevenSignControl::OneBitNumberToChinese(num), text) << num;
}

// ---- diamond shop ----

TEST_F(OffersTest, TheBonusPaysForExactlyTheDoubleCountOfPurchases) {
    struct Case {
        // How many purchases still earn the double bonus. A count of 3 gives 60 + 60 = 120 three
        // times and 60 + 6 = 66 from the fourth on. A count of 0 gives the same as 1: the first
        // purchase still pays 120.
        int32_t doubleNum;
        std::vector<int32_t> gains;
    };
    // The 6-yuan row: 60 diamonds, bonus 60 in its double period, 6 after.
    const Case cases[] = {{3, {120, 120, 120, 66}}, {1, {120, 66}}, {0, {120, 66, 66}}};
    for (const Case& c : cases) {
        BuyPropControl* shop = BuyPropControl::Instance();
        // This points at the controller's own record, so the reset below clears what the previous
        // case left behind, including its purchases.
        BuyPropItem* item = shop->mBuyPropItem(1);
        ASSERT_NE(item, nullptr);
        *item = BuyPropItem{};
        item->mBuyPropConfigData = *ConfigManager::Instance().GetDatabase<BuyPropConfigDatabase>()->GetDataByKey("1");
        // The double count is changed in the item's copy of the row; the table stays as it is for
        // the next case, which copies it again.
        item->mBuyPropConfigData.doubleNum = c.doubleNum;
        // The row component is used without a dialog around it. Its id is what ties it to the
        // controller's item 1.
        engine::GameObject* go = engine::GameObject::Create("row");
        auto* row = go->AddComponent<BuyItem>();
        row->id = 1;
        for (size_t i = 0; i < c.gains.size(); ++i) {
            // The balance is read before each click and only the difference is compared, so the
            // cases do not depend on what earlier ones paid.
            const int32_t before = User()->diamond;
            row->BuyBtnClick();
            EXPECT_EQ(User()->diamond - before, c.gains[i]) << "double count " << c.doubleNum << ", purchase " << i;
        }
    }
    EXPECT_TRUE(engine::Log::Contains("DiamondShop_6Yuan_Complete_Num"));
}

TEST_F(OffersTest, AStoredShopGainsNewRowsAndReopensAdRowsOnALaterDay) {
    // Shapes a save that differs from the table in three ways, then loads it on the same day and
    // on the next one to see which data comes from the save and which from the table.
    OpsFixture::At(2024, 3, 10, 10, 0);
    BuyPropControl* shop = BuyPropControl::Instance();
    ASSERT_EQ(shop->mData.mBuyPropDic.size(), 7u);
    // Marks the ad row as taken. The mark must survive a load on the same day and be cleared by a
    // load on a later one.
    shop->SetAdhow(0);
    // Stands for a save written when the table had no row 6. The load has to add it with the
    // table's values, such as the price of 328.
    shop->mData.mBuyPropDic.erase(6);
    // 61 differs from the table's 60 on purpose, so that the check after the loads can tell which
    // of the two was kept.
    shop->mBuyPropItem(1)->mBuyPropConfigData.award = 61;  // the stored copy sells
    // LoadData reads the save, so the changes made in memory have to be written first or the loads
    // below would not see them.
    shop->SaveData();
    LoadOn(shop, 2024, 3, 10);
    EXPECT_TRUE(shop->mBuyPropItem(0)->isAdGet);
    ASSERT_NE(shop->mBuyPropItem(6), nullptr);
    EXPECT_FALSE(shop->mBuyPropItem(6)->isAd);
    EXPECT_EQ(shop->mBuyPropItem(6)->mBuyPropConfigData.price, 328);
    LoadOn(shop, 2024, 3, 11);
    EXPECT_FALSE(shop->mBuyPropItem(0)->isAdGet);
    EXPECT_EQ(shop->mBuyPropItem(1)->mBuyPropConfigData.award, 61);
    EXPECT_TRUE(engine::Log::Contains("隔天刷新"));
}

// ---- first-purchase gift ----

TEST_F(OffersTest, TheRetryNoticeCountsTheGuardDown) {
    // The notice is 5 − t with the fraction cut off: 0.3 seconds in, 4.7 reads as 4, and at 4.99
    // the remaining 0.01 reads as 0. The last second of the guard therefore shows 0.
    const std::pair<float, int32_t> cases[] = {{0, 5}, {0.3f, 4}, {1, 4}, {4.5f, 0}, {4.99f, 0}};
    for (const auto& [t, n] : cases) EXPECT_EQ(GiftDlg::RetrySeconds(t), n) << t;
}

TEST_F(OffersTest, ThePassiveShowingComesOnceADayWhileAPackIsUnbought) {
    // A passive showing uses up the day's one chance. A load on a later day gives it back, unless
    // all packs are bought.
    OpsFixture::At(2024, 3, 10, 10, 0);
    FirstGiftControl* gift = FirstGiftControl::Instance();
    gift->PassivityShow();
    // activeShow is false while the gift was brought up by PassivityShow and returns to true once
    // that dialog is hidden, so a later opening by the user is not taken for a passive one.
    EXPECT_FALSE(FirstGiftControl::activeShow);
    Run(0.5);
    ASSERT_TRUE(ui->IsShowLayer<GiftDlg>());
    EXPECT_TRUE(engine::Log::Contains("Passive_Enter_FirstPayLayer"));
    ui->HideLayer<GiftDlg>();
    Run(0.5);
    EXPECT_TRUE(FirstGiftControl::activeShow);
    // The second call on the same day is made with the dialog already closed, so what keeps it
    // from showing again is the day's record.
    gift->PassivityShow();
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<GiftDlg>());
    LoadOn(gift, 2024, 3, 11);
    EXPECT_TRUE(gift->DailyShowFirstPanel());
    // Buying every pack ends the showings; the last pack stays current.
    for (auto& [id, schedule] : gift->mData.mDic) schedule.isBuy = true;
    // Despite its name, IsFirstBuy answers true once all the packs have been bought, and false
    // while one is left.
    EXPECT_TRUE(gift->IsFirstBuy());
    EXPECT_FALSE(gift->DailyShowFirstPanel());
    // mConfigdata still returns a row when nothing is left to buy: it stays at the last pack, id
    // 2, and does not become null.
    ASSERT_NE(gift->mConfigdata(), nullptr);
    EXPECT_EQ(gift->mConfigdata()->id, 2);
}

// ShowOffLine takes the moment of leaving and offers the gift after a short absence. An unfinished
// tutorial, an empty time or an absence of 300 seconds gives no gift dialog; 200 seconds does.
TEST_F(OffersTest, AShortAbsenceAfterTheTutorialGivesTheGiftItsShowing) {
    ExhibitionMgr* hall = ExhibitionMgr::Instance();
    GuideManager::Instance()->isAllComplete = false;
    // Read once, so that the absences are measured from the same moment; negative seconds put the
    // leaving time before it.
    const DateTime now = TimeManager::Instance()->CurNetTime();
    hall->ShowOffLine(now.AddSeconds(-100));  // the tutorial is not done
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<GiftDlg>());
    GuideManager::Instance()->isAllComplete = true;
    hall->ShowOffLine(DateTime());  // no absence recorded
    hall->ShowOffLine(now.AddSeconds(-300));  // the offline income's
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<GiftDlg>());
    // The refused calls above must not have spent the day's showing, or the call with 200 seconds
    // would have nothing left to show.
    EXPECT_TRUE(FirstGiftControl::Instance()->DailyShowFirstPanel());
    hall->ShowOffLine(now.AddSeconds(-200));
    Run(0.5);
    EXPECT_TRUE(ui->IsShowLayer<GiftDlg>());
    EXPECT_FALSE(FirstGiftControl::Instance()->DailyShowFirstPanel());
}

// Buys the three packs in turn through AddReward: the current id moves from 0 to 1, and the button
// stays until the third is bought.
TEST_F(OffersTest, ABoughtPackMakesTheNextCurrentAndHidesTheButtonAtTheLast) {
    FirstGiftControl* gift = FirstGiftControl::Instance();
    engine::GameObject* button = engine::GameObject::Create("FirstGiftBt");
    button->AddComponent<FirstBuyBtnShow>();
    // One frame lets the new component start and set the button's first state before it is read.
    Frame();
    ASSERT_FALSE(gift->IsFirstBuy());
    EXPECT_TRUE(button->activeSelf());
    const int32_t coins = User()->coin;
    gift->AddReward(nullptr);
    EXPECT_EQ(User()->coin, coins + 8000);
    EXPECT_EQ(gift->mConfigdata()->id, 1);
    EXPECT_TRUE(button->activeSelf());
    gift->AddReward(nullptr);
    gift->AddReward(nullptr);
    // No frame is run after the last AddReward, so the button is hidden as part of that call.
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(gift->IsFirstBuy());
}

// ---- limited-time gifts ----

TEST_F(OffersTest, CountdownsReadAsHoursMinutesAndSecondsRoundedHalvesToEven) {
    // Halves go to the even second, so 2.5 reads as 2 and 3.5 as 4. Negative times are held at
    // zero, and whole days drop out: 86405 is 86400 + 5 and reads as 00:00:05. In the plain case
    // 3725 = 3600 + 2 × 60 + 5.
    const std::pair<float, const char*> cases[] = {{309, "00:05:09"},  {3725, "01:02:05"}, {2.5f, "00:00:02"},
                                                   {3.5f, "00:00:04"}, {0, "00:00:00"},    {-3, "00:00:00"},
                                                   {86405, "00:00:05"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(LimitTimeControl::FormatTime(s), text) << s;
}

// Follows packs from trigger to removal. A pack is live until it is bought or its time runs out,
// and both kinds are dropped together at the end.
TEST_F(OffersTest, TriggersAddTheFirstMatchingRowWithOneCountdown) {
    LimitTimeControl* limit = LimitTimeControl::Instance();
    User()->loginDays = 2;
    EXPECT_FALSE(limit->CreatRoleTrigger());
    User()->loginDays = 3;
    EXPECT_TRUE(limit->CreatRoleTrigger());
    User()->technologyLevel = 2;
    EXPECT_TRUE(limit->TechnologyTrigger());
    ASSERT_EQ(limit->mData.mLimitDic.size(), 2u);
    // mLimitDic is indexed by position here, while mListTimeItemState below takes the pack id;
    // position 0 holds pack 8.
    EXPECT_EQ(limit->mData.mLimitDic[0].id, 8);  // in the order they came
    EXPECT_EQ(limit->mData.mLimitDic[1].id, 0);
    // The trigger answers true for a match even when it adds nothing, so its result does not tell
    // whether a pack is new.
    EXPECT_TRUE(limit->CreatRoleTrigger());  // already there: no second pack
    EXPECT_EQ(limit->mData.mLimitDic.size(), 2u);
    // A second countdown on the same pack would take two seconds off for each one that passes, and
    // the check below would then find about 7194.
    limit->CheckIsUpdateComplete();  // the button's start: no second countdown
    Run(3.05);
    // The time falls in whole seconds: 7200 − 3 = 7197. The extra 0.05 in the run carries it past
    // the third tick.
    EXPECT_FLOAT_EQ(limit->mListTimeItemState(8)->downTime, 7197);
    EXPECT_TRUE(limit->IsCounting(8));
    // The end, and its report, once.
    limit->mListTimeItemState(0)->downTime = 2;
    Run(2.05);
    EXPECT_TRUE(limit->mListTimeItemState(0)->isEnd);
    EXPECT_FALSE(limit->IsCounting(0));
    // Pack 0 has ended, so the search for a live pack gives 8. After SetBuy(8) none is left and it
    // returns null.
    EXPECT_EQ(limit->mIsUpdateIng()->id, 8);
    EXPECT_TRUE(engine::Log::Contains("LimitTimeLayer0_OutTime"));
    limit->SetBuy(8);
    EXPECT_EQ(limit->mIsUpdateIng(), nullptr);
    // Removes the bought pack 8 and the expired pack 0 as well, which is why the list ends up
    // empty.
    limit->RemoveBuyIem();
    EXPECT_TRUE(limit->mData.mLimitDic.empty());
}

// Separates a trigger from a showing: a trigger adds the pack, and ShowLimitDig decides whether
// the dialog opens. It needs an earlier login-day match and at least one pack that has not ended.
TEST_F(OffersTest, APassiveShowingWaitsForALoginDayMatchAndNeedsALivePack) {
    LimitTimeControl* limit = LimitTimeControl::Instance();
    User()->technologyLevel = 2;
    ASSERT_TRUE(limit->TechnologyTrigger());
    EXPECT_FALSE(ui->IsShowLayer<LimitTimeDig>());
    // The main screen shows it only after a login-day match.
    User()->loginDays = 3;
    ASSERT_TRUE(limit->CreatRoleTrigger());
    limit->ShowLimitDig();
    Run(0.5);
    EXPECT_TRUE(ui->IsShowLayer<LimitTimeDig>());
    // One showing marks both packs, since the dialog holds them together; neither will call for a
    // passive showing of its own.
    EXPECT_TRUE(limit->mListTimeItemState(0)->isPassivityShow);
    EXPECT_TRUE(limit->mListTimeItemState(8)->isPassivityShow);
    ui->HideLayer<LimitTimeDig>();
    Run(0.5);
    // A pack added later whose others all ended: no empty dialog.
    limit->mListTimeItemState(0)->isEnd = true;
    limit->mListTimeItemState(8)->isEnd = true;
    User()->loginDays = 7;
    ASSERT_TRUE(limit->CreatRoleTrigger());
    // Ending the new pack 9 as well leaves no live pack, so there would be nothing to page
    // through.
    limit->mListTimeItemState(9)->isEnd = true;
    limit->ShowLimitDig();
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<LimitTimeDig>());
    // The pack is marked as shown even though no dialog opened, so it will not ask for a showing
    // again.
    EXPECT_TRUE(limit->mListTimeItemState(9)->isPassivityShow);
}

// ---- game shop ----

TEST_F(OffersTest, ReDrawPricesGrowWithTheCompletedReDraws) {
    // The steps are not even: 10, 20, then 30 more each time up to 140 at the sixth. Going on by
    // 30 would give 260 at the tenth, but the price there is 310.
    const std::pair<int32_t, int32_t> prices[] = {{1, 10}, {2, 20}, {3, 50}, {4, 80}, {5, 110}, {6, 140}, {10, 310}};
    for (const auto& [n, price] : prices) EXPECT_EQ(ShopDlg::UpdatePrice(n), price) << n;
}

// Calls GetRandomData with a slot number at chosen technology levels. The level is read at each
// call, so it can be changed while the shop stays open.
TEST_F(OffersTest, TheDrawNeverTakesTheLastCandidate) {
    auto* shop = Open<ShopDlg>();
    ASSERT_NE(shop, nullptr);
    User()->technologyLevel = 4;  // slot 1: rows 2 and 3
    // Of the two candidates the last, row 3, is left out, so the result is row 2 in all fifty
    // draws.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(shop->GetRandomData(1).id, 2);
    User()->technologyLevel = 3;  // slot 2: rows 4, 5 and 6, their three works producing
    SteelArchitecture(2, 5);
    Works<MetalProductArchitecture, MetalProductArchitectureConfigData>("namijing", ArchitectureType::MetalProduct, 3, 2, 5);
    Works<TitaniumProductArchitecture, TitaniumProductArchitectureConfigData>(
        "taihejin", ArchitectureType::TitaniumAlloyProduct, 4, 2, 5);
    // Collecting the ids of many draws shows two things at once: rows 4 and 5 both turn up, and
    // row 6 does not.
    std::set<int32_t> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(shop->GetRandomData(2).id);
    EXPECT_EQ(drawn, (std::set<int32_t>{4, 5}));
    // A row that gives nothing now is no candidate: without the spar works,
    // rows 4 and 6 remain and row 6, the last, is not drawn.
    std::erase_if(ArchitectureManager::Instance()->architecturesGroup,
                  [](const engine::Ref<engine::GameObject>& go) { return go && go->name() == "namijing"; });
    // Emptied because row 5 from the first round would otherwise still be in the set and hide the
    // result of the second.
    drawn.clear();
    for (int i = 0; i < 200; ++i) drawn.insert(shop->GetRandomData(2).id);
    EXPECT_EQ(drawn, (std::set<int32_t>{4}));
    User()->technologyLevel = 1;  // slot 0: row 1 alone
    // A single candidate is also the last one, yet it is drawn; the rule applies from two
    // candidates on.
    EXPECT_EQ(shop->GetRandomData(0).id, 1);
    User()->technologyLevel = 0;
    // With no candidate the row comes back with id -1, the same mark that an empty shop slot
    // carries.
    EXPECT_EQ(shop->GetRandomData(0).id, -1);
}

TEST_F(OffersTest, RewardAmountsFollowTheirResourceRules) {
    // 60 / 5 × 2 = 24. Steel is the one works registered here, so the spar row further down has no
    // production to work with.
    SteelArchitecture(2, 5);  // 24 per minute
    ProductionEfficiencyConfigData factors;
    factors.coin = 1.5f;
    factors.magnesium = 8;
    factors.paperChip = 3;
    // Builds a row with a single reward. type 0 stands for a fixed amount, while type 1 lets
    // resType choose the rule.
    auto reward = [](int32_t type, int32_t resType, int32_t base) {
        InventoryConfigData row;
        row.type = type;
        row.resType = resType;
        row.resInfo = {GoodsInfo{resType, 0, base}};
        return row;
    };
    struct Case {
        InventoryConfigData row;
        int32_t mult, amount;
    };
    // Worked through: coins 1.5 × 100 × 5 = 750, steel 24 × 30 × 1 = 720, magnesium 8 × 1 × 2 =
    // 16, paper chips 3 × 1 × 2 = 6. Stamina and warehouse goods use no factor, just base × mult,
    // as in 5 × 5 = 25. A result of 0 means that the row has nothing to give at present.
    const Case cases[] = {
        {reward(1, 0, 100), 5, 750},    // coins: factor × base × mult
        {reward(1, 2, 30), 1, 720},     // steel: production × base × mult
        {reward(1, 3, 30), 1, 0},       // spar: no architecture
        {reward(1, 5, 1), 2, 16},       // magnesium
        {reward(1, 6, 1), 2, 0},        // converter material: the collector is locked
        {reward(1, 7, 1), 2, 6},        // paper chips
        {reward(1, 8, 5), 5, 25},       // stamina
        {reward(0, 9, 1), 4, 4},        // a fixed amount
        {reward(1, 1100, 1), 3, 3},     // warehouse goods
        {reward(1, 1, 1), 3, 0},        // diamonds have no rule
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameShopGrid::RewardAmount(c.row, c.mult, &factors), c.amount) << c.row.resType;
}

}  // namespace
