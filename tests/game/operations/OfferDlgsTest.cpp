// The offer dialogs on their shipped templates: what they show, what their
// buttons pay, and the guards around the host's answers.

#include "OffersFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/economy/WarehouseData.h"
#include "game/operations/AdDlgs.h"
#include "game/operations/BuyProp.h"
#include "game/operations/FirstGiftControl.h"
#include "game/operations/GameShop.h"
#include "game/operations/LimitTimeControl.h"
#include "game/operations/LimitTimeDig.h"
#include "game/operations/SevenSign.h"
#include "game/operations/SignDlg.h"
#include "game/ui/CommonRewardDlg.h"
#include "game/ui/ResTopLayer.h"
#include "game/ui/UIData.h"
#include "engine/storage/Preferences.h"
#include "game/economy/WarehouseMgr.h"

using namespace game;
using ops_test::OffersFixture;

namespace {

// Drives the offer dialogs through their buttons and reads back texts, shown parts, the user's
// balances, notices and log entries. A test opens a dialog with Open, which also runs 1.1 seconds,
// then uses Press to invoke a button's click handler and Host to play the host's answer. By
// default the Product channel delivers a purchase inside the press. Tests that need the request
// and its answer as two steps call WaitForHost before the purchase press. The dialog pointer from
// the first opening is reused after a hide and a second Open, so these tests rely on the layer
// object outliving its showing.
class OfferDlgsTest : public OffersFixture {
protected:
    // Any channel other than Product would not do here by assumption: the purchase tests rely on
    // this one sending a "pay" call to the host and crediting nothing until Host("payAward").
    void WaitForHost() { App::Instance()->channelEnum = ChannelEnum::Pellora; }
    // Slot indices run from 0 to 8, matching the positions in gameShopInfo, so Grid(7) is the view
    // of gameShopInfo[7].
    static std::string Grid(int32_t i) {
        return "tishikuang_xiao/Scroll View/Viewport/Content/GameShopGrid" + std::to_string(i);
    }
};

// ---- free diamonds and the chat group ----

TEST_F(OfferDlgsTest, FreeDiamondsPayTwentyAndTheCounterFollowsEveryShowing) {
    auto* dlg = Open<FreeDiamondDlg>();
    ASSERT_NE(dlg, nullptr);
    // The left number is what remains: one paid press takes the stored count from 100 to 99, while
    // the 5 on the right stays put.
    EXPECT_EQ(TextAt(dlg, "Bg/Button/CountTex"), "(100/5)");
    const int32_t diamonds = User()->diamond;
    Press(dlg, "Bg/Button");
    EXPECT_EQ(User()->diamond, diamonds + 20);
    EXPECT_EQ(User()->getFreeDlgDiamondCount, 99);
    EXPECT_EQ(TextAt(dlg, "Bg/Button/CountTex"), "(99/5)");
    EXPECT_FALSE(Shown(dlg, "Bg/Button/HideImg"));
    // A new day's allowance (or a spent one) shows at the next showing.
    ui->HideLayer<FreeDiamondDlg>();
    Run(0.5);
    // The count is changed while the dialog is hidden, so the "(0/5)" below can come only from the
    // dialog reading the user data again as it is shown.
    User()->getFreeDlgDiamondCount = 0;
    Open<FreeDiamondDlg>();
    EXPECT_EQ(TextAt(dlg, "Bg/Button/CountTex"), "(0/5)");
    EXPECT_TRUE(Shown(dlg, "Bg/Button/HideImg"));
    // With nothing left the press must pay nothing: the balance still stands at the one reward of
    // 20 from before, and the user gets a notice instead.
    Press(dlg, "Bg/Button");
    EXPECT_EQ(User()->diamond, diamonds + 20);
    EXPECT_EQ(Notice(), "广告次数已用完!");
}

// Follows isGetJoinYapp through its three values: 0 before the join, 1 once the host reports
// success, 2 once the 50 diamonds are collected. The reward button's text and its interactable
// state move along with it.
TEST_F(OfferDlgsTest, TheChatGroupRewardOpensOnlyOnTheHostsSuccessAndPaysOnce) {
    auto* dlg = Open<YappDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextAt(dlg, "TipImg/RewardText"), "钻石x50");
    EXPECT_EQ(TextAt(dlg, "GetRewardBt/Text"), "加群领取");
    EXPECT_FALSE(dlg->getRewardBt->interactable());
    const int32_t diamonds = User()->diamond;
    Press(dlg, "CopyBt");
    // A failed join leaves the state at 0, so the same button can be tried again, as the second
    // CopyBt press below does.
    Host("addYappFail");
    EXPECT_EQ(Notice(), "未安装手Yapp或安装的版本不支持");
    EXPECT_EQ(User()->isGetJoinYapp, 0);
    // Press invokes the click handler without looking at interactable(), so this reaches the
    // handler of a greyed button and shows that the handler itself refuses to pay.
    Press(dlg, "GetRewardBt");
    EXPECT_EQ(User()->diamond, diamonds);
    Press(dlg, "CopyBt");
    Host("addYappSuccess");
    EXPECT_EQ(User()->isGetJoinYapp, 1);
    EXPECT_EQ(TextAt(dlg, "GetRewardBt/Text"), "立即领取");
    EXPECT_TRUE(dlg->getRewardBt->interactable());
    Press(dlg, "GetRewardBt");
    // The second press comes after the reward is taken; the balance check that follows allows for
    // one payment of 50, not 100.
    Press(dlg, "GetRewardBt");
    EXPECT_EQ(User()->diamond, diamonds + 50);
    EXPECT_EQ(TextAt(dlg, "GetRewardBt/Text"), "已领取");
    // Collected: the join asks the host no more and offers nothing again.
    const size_t joins = host->Count("joinYappGroup");
    Press(dlg, "CopyBt");
    EXPECT_EQ(host->Count("joinYappGroup"), joins);
    EXPECT_EQ(User()->isGetJoinYapp, 2);
}

TEST_F(OfferDlgsTest, AResourceByAdShowsItsKindAndMayExceedTheCapacity) {
    // The resource kind travels as the parameter of ShowLayer, and the dialog picks its amount,
    // picture and log names from it.
    auto* dlg = Open<VideoAddGoodsLayer>(ResEnum::Stamina);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextAt(dlg, "NumText"), "x1");
    EXPECT_EQ(TextAt(dlg, "VideoGetBt/AdvCountTex"), "(100/5)");
    // The showing is logged on opening, before any press; the click and the completion are logged
    // by the press below, which finishes the ad at once because the fixture turns ad_mode off.
    EXPECT_TRUE(engine::Log::Contains("Ad_Stamina_Show_Num"));
    const int32_t stamina = User()->stamina;
    Press(dlg, "VideoGetBt");
    EXPECT_EQ(User()->stamina, stamina + 1);
    EXPECT_TRUE(engine::Log::Contains("Ad_Stamina_Click_Num"));
    EXPECT_TRUE(engine::Log::Contains("Ad_Stamina_Complete_Num"));
    // Entry 4 is the record this stamina ad draws on, and one completed ad takes it from 100 to
    // 99.
    EXPECT_EQ(User()->advResRecodes[4].count, 99);
    EXPECT_EQ(VideoAddGoodsLayer::ResPicture(ResEnum::Diamond), "UIImg/Res/tu_zuanshi_1");
}

// ---- sign-ins ----

TEST_F(OfferDlgsTest, TheSevenDayItemsReadTheirStateAndTheAdClaimDoubles) {
    // Walks the week through claimed, claimable and coming days. SignIndex is the day reached and
    // GetSignIndex the last day claimed, so a claim is open while the first is ahead of the
    // second.
    auto* dlg = Open<SevenSignDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Shown(dlg, "GetBtn"));
    EXPECT_FALSE(ui->IsShowLayer<ResTopLayer>());
    const int32_t coins = User()->coin;
    Press(dlg, "GetBtn");
    EXPECT_EQ(User()->coin, coins + 1000);
    // The claim closes the dialog, but the closing takes some time, so the test lets half a second
    // pass before asking whether the layer is still shown.
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<SevenSignDlg>());
    // The plain claim above left GetSignIndex at 1. With SignIndex at 2, day 1 reads as claimed,
    // day 2 as claimable and day 3 as still to come, which is what the table below expects.
    SevenSignControl::Instance()->mData.SignIndex = 2;  // a later day
    Open<SevenSignDlg>();
    const std::pair<const char*, std::pair<const char*, const char*>> items[] = {
        {"WeekContent/Day1", {"<color=#606060>已领取</color>", "<color=#606060>星际币:x1000</color>"}},
        {"WeekContent/Day2", {"<color=#2361BC>领取</color>", "<color=#2361BC>生产资源:x100</color>"}},
        {"WeekContent/Day3", {"<color=#2361BC>第三天</color>", "<color=#2361BC>钻石:x20</color>"}},
        {"WeekContent/Day7", {"<color=#2361BC>第七天</color>", ""}},
    };
    // Claimed days use the grey colour tag and the others the blue one, so comparing the whole
    // tagged string checks the colour together with the wording.
    for (const auto& [item, texts] : items) {
        EXPECT_EQ(TextAt(dlg, std::string(item) + "/DayText"), texts.first) << item;
        EXPECT_EQ(TextAt(dlg, std::string(item) + "/NameText"), texts.second) << item;
    }
    EXPECT_TRUE(Shown(dlg, "WeekContent/Day1/Mask"));
    EXPECT_TRUE(Shown(dlg, "WeekContent/Day2/Hint"));
    // Day 2 by ad: its 500 coins pay 1000.
    Press(dlg, "AdBtn");
    // The total counts both claims: 1000 from day 1 at its plain amount, and 500 × 2 = 1000 from
    // day 2 by ad.
    EXPECT_EQ(User()->coin, coins + 2000);
    EXPECT_EQ(SevenSignControl::Instance()->mData.GetSignIndex, 2);
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<SevenSignDlg>());
    // Nothing to claim: the buttons give way to "tomorrow", and a press still closes.
    Open<SevenSignDlg>();
    EXPECT_TRUE(Shown(dlg, "Tommoraw"));
    EXPECT_FALSE(Shown(dlg, "GetBtn"));
}

// Signing moves signIdx from 0 to 1, sets isSignToday and passes the goods on to CommonRewardDlg.
// A second press on the same day must change neither the index nor the rewards.
TEST_F(OfferDlgsTest, TheDailyBoardHandsWalletIdsToTheRewardDialogOnceADay) {
    auto* dlg = Open<SignDlg>();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->gridList.size(), 7u);
    EXPECT_EQ(TextAt(dlg, "Grids/Grid0/TitleText"), "领取");
    EXPECT_EQ(TextAt(dlg, "Grids/Grid1/TitleText"), "第二天");
    Press(dlg, "SignBt");
    // The reward dialog comes up some time after the press, so a second is run before GetLayer
    // asks for it.
    Run(1);
    EXPECT_EQ(UIData::Instance()->signIdx, 1);
    EXPECT_TRUE(UIData::Instance()->isSignToday);
    // The day's goods as the table has them: wallet ids (1000 coins, id 0).
    auto* reward = ui->GetLayer<CommonRewardDlg>();
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->goodsInfoArr.size(), 1u);
    // The table's id must arrive as a wallet kind. An id read in another numbering would make the
    // reward dialog show and credit a different resource.
    EXPECT_EQ(reward->goodsInfoArr[0].type, static_cast<int32_t>(ResEnum::Coin));
    EXPECT_EQ(reward->goodsInfoArr[0].count, 1000);
    Open<SignDlg>();
    EXPECT_EQ(TextAt(dlg, "Grids/Grid0/TitleText"), "已领取");
    Press(dlg, "SignBt");
    EXPECT_EQ(Notice(), "今日已签到");
    EXPECT_EQ(UIData::Instance()->signIdx, 1);
    // The default given here is 1, so a key that was not written would read as 1 and fail; the 0
    // has to have been stored by the sign-in.
    EXPECT_EQ(engine::Preferences::GetInt("Key_Is_First_Get_Sign", 1), 0);
}

// ---- diamond shop ----

TEST_F(OfferDlgsTest, TheDiamondShopListsItsRowsAndTakesAnAdRowOnce) {
    // Covers both ways a row can sell: row 0 pays by ad and then swaps its button for GotBtn, and
    // row 1 goes through the host.
    auto* dlg = Open<BuyPropDig>();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->mBuyItems.size(), 7u);
    EXPECT_EQ(TextAt(dlg, "Content/buyItem1/NameText"), "钻石x60");
    EXPECT_EQ(TextAt(dlg, "Content/buyItem1/BuyBtn/Text"), "¥ 6");
    EXPECT_EQ(TextAt(dlg, "Content/buyItem1/OtherAward/Text"), "赠送奖励X60");
    EXPECT_TRUE(Shown(dlg, "Content/buyItem1/FirstDouble"));
    EXPECT_TRUE(Shown(dlg, "Content/buyItem0/AdBtn"));
    const int32_t diamonds = User()->diamond;
    Press(dlg, "Content/buyItem0/AdBtn");
    EXPECT_EQ(User()->diamond, diamonds + 20);
    EXPECT_TRUE(Shown(dlg, "Content/buyItem0/GotBtn"));
    EXPECT_FALSE(Shown(dlg, "Content/buyItem0/AdBtn"));
    // A purchase through the host: goods id, price and environment.
    WaitForHost();
    // Nothing is credited by this press on the host channel. The request is checked first and the
    // diamonds arrive with payAward below.
    Press(dlg, "Content/buyItem1/BuyBtn");
    const auto* pay = host->Last("pay");
    ASSERT_NE(pay, nullptr);
    // The arguments are price, goods name, goods id and currency in that order, all sent as
    // strings. The host reads them by position, so the order is part of the contract.
    EXPECT_EQ(pay->args, (std::vector<engine::Json>{"6", "60钻石", "201", "CNY"}));
    EXPECT_EQ(sdk->payEnv, "Diamond6");
    Host("payAward");
    // The 20 came from the ad row. The purchase adds 60 bought diamonds and the doubled bonus of
    // 60, 120 in all.
    EXPECT_EQ(User()->diamond, diamonds + 20 + 120);
    // After that one purchase the row's double period is over, so the bonus on offer drops from 60
    // to 6.
    EXPECT_EQ(TextAt(dlg, "Content/buyItem1/OtherAward/Text"), "赠送奖励X6");
}

// ---- first-purchase gift ----

TEST_F(OfferDlgsTest, TheGiftsRetryGuardNamesTheSecondsLeft) {
    // Times the five-second guard that a purchase press starts. While it runs, further presses
    // give a notice and send nothing to the host; a failed payment does not lift it early.
    WaitForHost();
    auto* dlg = Open<GiftDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextAt(dlg, "Price"), "¥  6元");
    EXPECT_EQ(TextAt(dlg, "SpecialItem/NameText"), "钻石x120");
    Press(dlg, "BuyBtn");
    ASSERT_EQ(host->Count("pay"), 1u);
    EXPECT_EQ(host->Last("pay")->args[2], "301");
    EXPECT_EQ(sdk->payEnv, "FirstPay");
    Host("onPayFail");
    // About 0.3 seconds into the guard 4.7 remain, and the notice cuts that to a whole 4.
    Run(0.3);
    Press(dlg, "BuyBtn");
    EXPECT_EQ(Notice(), "请4秒后重试");
    // 0.3 + 4.2 = 4.5 seconds have passed, so half a second is left. It reads as 0, yet the guard
    // still holds, and the count of "pay" calls stays at 1.
    Run(4.2);
    Press(dlg, "BuyBtn");
    EXPECT_EQ(Notice(), "请0秒后重试");
    EXPECT_EQ(host->Count("pay"), 1u);
    // 4.5 + 0.6 = 5.1 seconds passes the limit of 5, so the next press goes through as the second
    // request.
    Run(0.6);
    Press(dlg, "BuyBtn");
    EXPECT_EQ(host->Count("pay"), 2u);
    Host("payAward");
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<GiftDlg>());
    EXPECT_TRUE(engine::Log::Contains("Initiative_Complete_FirstPayLayer"));
    // Delivery makes the next pack current: the first pack has id 0, so id 1 here shows that the
    // bought one was marked.
    EXPECT_EQ(FirstGiftControl::Instance()->mConfigdata()->id, 1);
}

// ---- limited-time gifts ----

TEST_F(OfferDlgsTest, APackPressedAndPagedAwayFromStillDeliversItself) {
    // Sets up two packs at once: login day 3 brings pack 8 and technology level 2 brings pack 0.
    // Pack 8 is bought, the view is moved to pack 0, and the payment is answered afterwards. The
    // award has to go by the pack remembered at the press and not by the page on view.
    LimitTimeControl* limit = LimitTimeControl::Instance();
    User()->loginDays = 3;
    ASSERT_TRUE(limit->CreatRoleTrigger());
    User()->technologyLevel = 2;
    ASSERT_TRUE(limit->TechnologyTrigger());
    auto* dlg = Open<LimitTimeDig>();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->mContentItems.size(), 2u);
    // Pages keep the order in which the packs were triggered, not the order of their ids, so pack
    // 8 comes first.
    EXPECT_EQ(dlg->CurrentId(), 8);
    EXPECT_EQ(TextAt(dlg, "NewPrice"), "6");
    EXPECT_EQ(TextAt(dlg, "OldPrice"), "18");
    // The countdown starts at 7200 seconds and already runs during Open, so the exact second is
    // left out. Calling rfind from position 0 and comparing with 0 tests that the text starts with
    // this prefix.
    EXPECT_EQ(TextAt(dlg, "DownTime").rfind("剩余时间：01:59:", 0), 0u) << TextAt(dlg, "DownTime");
    WaitForHost();
    Press(dlg, "BuyBtn");
    const auto* pay = host->Last("pay");
    ASSERT_NE(pay, nullptr);
    // The goods id is 108 for pack 8, while payEnv names the same pack LimitTime9, one higher. The
    // two numberings must not be mixed up.
    EXPECT_EQ(pay->args, (std::vector<engine::Json>{"6", "登录3天限时礼包", "108", "CNY"}));
    EXPECT_EQ(sdk->payEnv, "LimitTime9");
    // A swipe to the left pages on; one at the last page does nothing.
    engine::Input::InjectPointerDown(600, 300);
    Frame();
    engine::Input::InjectPointerUp(599, 300);
    Frame();
    // 0 is a real pack id here, the technology pack, and does not mean that no pack is selected.
    EXPECT_EQ(dlg->CurrentId(), 0);
    dlg->Left();
    EXPECT_EQ(dlg->CurrentId(), 0);
    const int32_t diamonds = User()->diamond;
    // The answer arrives while pack 0 is on view. Pack 8 must be marked as bought and pack 0 left
    // alone, and the 80 diamonds belong to pack 8.
    Host("payAward");
    EXPECT_TRUE(limit->mListTimeItemState(8)->isBuy);
    EXPECT_FALSE(limit->mListTimeItemState(0)->isBuy);
    EXPECT_EQ(User()->diamond, diamonds + 80);
    EXPECT_TRUE(engine::Log::Contains("LimitTimeLayer8_TechnologyLevel"));
    Run(0.5);
    EXPECT_FALSE(ui->IsShowLayer<LimitTimeDig>());
    // The bought pack is gone at the next opening.
    Open<LimitTimeDig>();
    ASSERT_EQ(dlg->mContentItems.size(), 1u);
    EXPECT_EQ(dlg->CurrentId(), 0);
}

// ---- game shop ----

TEST_F(OfferDlgsTest, AReDrawCostsItsPriceAndAPressWithoutDiamondsOnlyCounts) {
    // Tells two counters apart. recodeUpdateShopCount rises with each press, while
    // recodeUpdateCompleteShopCount rises with each paid re-draw and sets the price.
    User()->technologyLevel = 1;
    auto* shop = Open<ShopDlg>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(User()->gameShopInfo.size(), 9u);
    EXPECT_TRUE(Shown(shop, Grid(0)));
    EXPECT_EQ(TextAt(shop, "UpdateBt/jinbi/ContText"), "10");
    // 5 diamonds do not cover the price of 10, so the press opens AddGoodsLayer and takes nothing.
    // The click counter moves from 1 to 2 and the completed counter stays at 1, which keeps the
    // price at 10.
    User()->diamond = 5;
    Press(shop, "UpdateBt");
    EXPECT_TRUE(ui->IsShowLayer<AddGoodsLayer>());
    EXPECT_EQ(User()->diamond, 5);
    EXPECT_EQ(User()->recodeUpdateShopCount, 2);
    EXPECT_EQ(User()->recodeUpdateCompleteShopCount, 1);
    EXPECT_EQ(TextAt(shop, "UpdateBt/jinbi/ContText"), "10");
    User()->diamond = 100;
    Press(shop, "UpdateBt");
    // 100 − 10 = 90. The re-draw is now complete, so the next one costs 20.
    EXPECT_EQ(User()->diamond, 90);
    EXPECT_EQ(TextAt(shop, "UpdateBt/jinbi/ContText"), "20");
    EXPECT_TRUE(engine::Log::Contains("GameShop_Complete_Upgrade_1"));
    // Forces a large click count to reach the end of the click report: at 30 clicks the log still
    // names 21. The price ignores this counter, so the press costs 20 and leaves 90 − 20 = 70.
    User()->recodeUpdateShopCount = 30;
    Press(shop, "UpdateBt");
    EXPECT_TRUE(engine::Log::Contains("GameShop_Click_Upgrade_21"));
    EXPECT_EQ(User()->diamond, 70);
}

// A purchase has to check room before it takes the price. With no capacity the coins, the slot's
// isBuy flag and its button all stay as they were, and the same slot sells once there is room.
TEST_F(OfferDlgsTest, AFullWarehouseTakesNothingAndTheSlotStaysForSale) {
    User()->technologyLevel = 1;
    User()->coin = 1000;
    User()->propAccommodate = 0;
    ShopRandomConfigData goods = *ConfigManager::Instance().GetDatabase<ShopRandomConfigDatabase>()->GetDataByKey("12");
    // Filling all nine slots with one known row takes chance out of the test. It is done before
    // Open, so the shop shows the stored slots instead of drawing new ones.
    User()->gameShopInfo.assign(9, GameShopInfo{false, goods});
    auto* shop = Open<ShopDlg>();
    ASSERT_NE(shop, nullptr);
    Press(shop, Grid(7) + "/ResBt");
    EXPECT_EQ(Notice(), "仓库空间不足");
    EXPECT_EQ(User()->coin, 1000);
    EXPECT_FALSE(User()->gameShopInfo[7].isBuy);
    EXPECT_TRUE(Shown(shop, Grid(7) + "/ResBt"));
    // With room the goods go in, the price is paid and the slot is sold.
    User()->propAccommodate = 100;
    Press(shop, Grid(7) + "/ResBt");
    // The row costs 200 coins, 1000 − 200 = 800, and puts 3 units of goods 1100 into the
    // warehouse.
    EXPECT_EQ(User()->coin, 800);
    EXPECT_TRUE(User()->gameShopInfo[7].isBuy);
    EXPECT_EQ(WarehouseMgr::Instance()->GetGoodsTotalNum(1100), 3);
    EXPECT_TRUE(Shown(shop, Grid(7) + "/ResBtOver"));
    EXPECT_FALSE(Shown(shop, Grid(7) + "/ResBt"));
    EXPECT_TRUE(engine::Log::Contains("GameShop_10Fen_Spar_Buy_Num"));
}

// Bought goods take a quality of their own, as made goods do, and share a
// stack with made goods of that quality.
TEST_F(OfferDlgsTest, ShopGoodsAreStoredAtTheirOwnQualityAndMergeWithMadeGoods) {
    // The quality of bought units is not fixed, so the test checks what holds for each outcome: a
    // total of 4, qualities from 1 to 5, and no two stacks of the same quality.
    User()->technologyLevel = 1;
    User()->coin = 1000;
    User()->propAccommodate = 100;
    ASSERT_TRUE(WarehouseMgr::Instance()->AddGoodsItem(1100, 1, 1));
    ShopRandomConfigData goods = *ConfigManager::Instance().GetDatabase<ShopRandomConfigDatabase>()->GetDataByKey("12");
    User()->gameShopInfo.assign(9, GameShopInfo{false, goods});
    auto* shop = Open<ShopDlg>();
    ASSERT_NE(shop, nullptr);
    Press(shop, Grid(7) + "/ResBt");
    EXPECT_TRUE(User()->gameShopInfo[7].isBuy);
    // One unit made beforehand and three from the shop.
    EXPECT_EQ(WarehouseMgr::Instance()->GetGoodsTotalNum(1100), 4);
    // The set drops repeats while the counter does not. Two stacks of quality 2 and one of quality
    // 1 would give 3 stacks against 2 qualities and fail the comparison at the end.
    std::set<int32_t> qualities;
    size_t stacks = 0;
    for (const auto& stack : WarehouseData::Instance()->goodsinfo) {
        if (!stack || stack->resEnum != 1100) continue;
        ++stacks;
        EXPECT_GE(stack->quality, 1);
        EXPECT_LE(stack->quality, 5);
        qualities.insert(stack->quality);
    }
    // One stack a quality: the bought units joined the made one.
    EXPECT_EQ(stacks, qualities.size());
}

// Before the works are built their goods work out at nothing: such a row is
// not drawn, a slot stored with it is not shown, and nothing sells it.
TEST_F(OfferDlgsTest, NoOfferOfZeroUnitsIsShownOrSold) {
    // Level 3 makes rows eligible whose works are not built in this test. Thirty re-draws look for
    // a zero offer among freshly drawn slots, and the last part checks a zero offer that was
    // already stored.
    User()->technologyLevel = 3;
    // Re-draws grow dearer, so the balance is set high enough that the loop is not stopped by the
    // price and keeps getting new offers.
    User()->diamond = 100000;
    auto* shop = Open<ShopDlg>();
    ASSERT_NE(shop, nullptr);
    for (int32_t draw = 0; draw < 30; ++draw) {
        for (int32_t i = 0; i < ShopDlg::SlotCount; ++i) {
            const GameShopInfo& slot = User()->gameShopInfo[static_cast<size_t>(i)];
            // An id of -1 marks a slot for which no row was drawn. Such slots and hidden ones
            // offer nothing, so their text is not checked.
            if (slot.data.id == -1 || !Shown(shop, Grid(i))) continue;
            const std::string text = TextAt(shop, Grid(i) + "/CountBg/CountText");
            // Comparing the last two characters catches a bare zero without tripping on larger
            // counts: "x10" ends in "10" and "x100" in "00".
            EXPECT_NE(text.substr(text.size() - 2), "x0") << "draw " << draw << " slot " << i << ": " << text;
        }
        Press(shop, "UpdateBt");
    }
    // The shop is closed before the slots are replaced, so that the next Open builds its view from
    // the stored titanium row.
    Press(shop, "CloseBt");
    Run(0.5);
    // A slot stored before (the titanium works not built) is hidden and cannot be bought.
    ShopRandomConfigData titanium = *ConfigManager::Instance().GetDatabase<ShopRandomConfigDatabase>()->GetDataByKey("6");
    User()->gameShopInfo.assign(9, GameShopInfo{false, titanium});
    Open<ShopDlg>();
    EXPECT_FALSE(Shown(shop, Grid(3)));
    const int32_t diamonds = User()->diamond;
    // Press finds the button by path and does not ask whether its slot is shown, so the click
    // handler has to refuse the zero offer by itself.
    Press(shop, Grid(3) + "/ResBt");
    EXPECT_EQ(User()->diamond, diamonds);
    EXPECT_FALSE(User()->gameShopInfo[3].isBuy);
}

// The new day's reset under an open shop draws it anew at once: the free ad
// slot sells once on the new day, not again for each press.
TEST_F(OfferDlgsTest, ANewDayRedrawsTheOpenShopAndEachSlotSellsOnce) {
    // Sells slot 0, resets the day with the shop still open, then presses three times. One of
    // those presses may pay, which gives two payments in all.
    User()->technologyLevel = 1;
    auto* shop = Open<ShopDlg>();
    ASSERT_NE(shop, nullptr);
    const int32_t start = User()->coin;
    Press(shop, Grid(0) + "/VideoBt");
    const int32_t paid = User()->coin - start;
    // Without this check a payment of 0 would satisfy the comparison with 2 × paid below and prove
    // nothing.
    ASSERT_GT(paid, 0);
    EXPECT_TRUE(User()->gameShopInfo[0].isBuy);
    // No frame is run between the event and the checks, so the new slots and the refreshed buttons
    // must be in place when TriggerEvent returns.
    EventManager::Instance()->TriggerEvent("NewDay");
    ASSERT_EQ(User()->gameShopInfo.size(), 9u);
    EXPECT_FALSE(User()->gameShopInfo[0].isBuy);
    EXPECT_TRUE(Shown(shop, Grid(0) + "/VideoBt"));
    for (int32_t press = 0; press < 3; ++press) Press(shop, Grid(0) + "/VideoBt");
    // The amount is compared with the first sale instead of a fixed number, so the test holds if
    // the table's coin amount changes.
    EXPECT_EQ(User()->coin - start, 2 * paid);
    EXPECT_TRUE(User()->gameShopInfo[0].isBuy);
    EXPECT_TRUE(Shown(shop, Grid(0) + "/ResBtOver"));
}

// Every picture the offer dialogs ask for is drawn by the art catalogue:
// the seven days in each of their states, the diamond shop's rows, the game
// shop's goods and costs, the gifts' rewards and the resources by ad.
TEST_F(OfferDlgsTest, TheArtCatalogueHoldsEverySpriteTheOffersShow) {
    std::ifstream in(std::filesystem::path(STATION_SOURCE_DIR) / "data/art/sprites.json");
    const auto catalogue = nlohmann::json::parse(in).at("sprites");
    // Maps a sprite name to the place that asked for it. emplace keeps the first asker when a
    // sprite turns up again, which is enough to find a missing one.
    std::map<std::string, std::string> asked;
    // ASSERT_NE needs a function that returns void and leaves just this lambda, so after a dialog
    // that failed to open the test goes on with the next one.
    auto collect = [&](engine::Component* dlg, const std::string& where) {
        ASSERT_NE(dlg, nullptr) << where;
        for (engine::Image* image : dlg->gameObject()->GetComponentsInChildren<engine::Image>(true))
            if (!image->sprite().empty()) asked.emplace(image->sprite(), where + ": " + image->transform()->GetPath());
    };
    // Level and diamonds are raised so that the shop draws from more rows and the ten re-draws can
    // be paid.
    User()->technologyLevel = 5;
    User()->diamond = 100000;
    // The seven days: coming, claimable and claimed, the seventh in each.
    for (const auto& [signIndex, got] : {std::pair{1, 0}, std::pair{4, 2}, std::pair{7, 6}, std::pair{7, 7}}) {
        // SignIndex and GetSignIndex are set straight in the controller before each opening. With
        // 4 and 2, for example, days 1 and 2 are claimed, 3 and 4 claimable and 5 to 7 still to
        // come. The pairs 7/6 and 7/7 show day 7 before and after its claim.
        SevenSignControl::Instance()->mData.SignIndex = signIndex;
        SevenSignControl::Instance()->mData.GetSignIndex = got;
        collect(Open<SevenSignDlg>(), "SevenSignDlg " + std::to_string(signIndex) + "/" + std::to_string(got));
        // The layer has to be hidden and its closing finished, so that the next Open shows the
        // days afresh with the new state.
        ui->HideLayer<SevenSignDlg>();
        Run(0.5);
    }
    collect(Open<BuyPropDig>(), "BuyPropDig");
    collect(Open<GiftDlg>(), "GiftDlg");
    auto* shop = Open<ShopDlg>();
    // Offers are drawn at random, so several draws are collected to meet more of the goods and
    // cost pictures.
    for (int32_t draw = 0; draw < 10; ++draw) {
        collect(shop, "ShopDlg");
        Press(shop, "UpdateBt");
    }
    for (ResEnum kind : {ResEnum::Diamond, ResEnum::Steel, ResEnum::Spar, ResEnum::Titanium, ResEnum::Magnesium,
                         ResEnum::Stamina, ResEnum::SweepTicket, ResEnum::Coin})
        asked.emplace(VideoAddGoodsLayer::ResPicture(kind), "VideoAddGoodsLayer");
    // Checked in one go at the end, so a single run lists each missing sprite together with its
    // first asker.
    for (const auto& [sprite, where] : asked) EXPECT_TRUE(catalogue.contains(sprite)) << sprite << " (" << where << ")";
}

}  // namespace
