/*
 * Drives the speed-up dialog through its buttons and checks what it shows, what it charges and
 * whether the speed-up callback runs. SetUp builds the dialog, the shortage popup and the notice
 * from bare nodes, then loads a two-row price table from which the expected prices follow. A test
 * opens the dialog with a remaining time, presses a button, then reads the labels, the wallet in
 * UserData and the runs counter. Wallet, daily ad count and ad switch live in singletons, so a
 * test sets the values it relies on first.
 */
#include "tests/game/ui/HudFixture.h"

#include "game/config/ConfigManager.h"
#include "game/core/UserData.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/operations/SDKControl.h"
#include "game/station/ui/SpeedUpDlg.h"
#include "game/ui/NoticeDlg.h"

using namespace game;

namespace {

class SpeedUpDlgTest : public ui_test::HudFixture {
protected:
    UIManager* ui = nullptr;
    SpeedUpDlg* dlg = nullptr;
    int runs = 0;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        LightTemplate();
        ui = UiRoot();
        dlg = PlaceDlg<SpeedUpDlg>(ui, LayerEnum::NormalLayer, "SpeedUpDlg");
        for (const char* label : {"Bg/TimeText/Text", "Bg/ContinueBt/DiamondImg/Text", "Bg/ContinueBt/Text",
                                  "Bg/ImmediatelyBt/Text", "Bg/ImmediatelyBt/AdvCountTex"})
            Add<engine::Text>(dlg->transform(), label);
        for (const char* button : {"Bg/ContinueBt", "Bg/ImmediatelyBt", "Bg/CloseBt", "Bg/Guide/guideBtn2"})
            Add<engine::Button>(dlg->transform(), button);
        PlaceDlg<AddGoodsLayer>(ui, LayerEnum::TipLayer, "AddGoodsLayer");
        auto* notice = PlaceDlg<NoticeDlg>(ui, LayerEnum::TipLayer, "NoticeDlg");
        Add<engine::Text>(notice->transform(), "NoticeText");
        Frame();
        // Two rows: up to a minute costs 1, up to an hour 18.
        ConfigManager::Instance().GetDatabase<TimeConvertToDiamondConfigDatabase>()->LoadPlainText(
            "编号/id|*|时间/time|*|钻石/diamond\r\n1|*|60|*|1\r\n2|*|3600|*|18\r\n");
        // With ad_mode off, a press on the ad button grants the reward at once.
        SDKControl::Instance()->ad_mode = false;
    }
    // Opens with a fixed total of 7200 s, so the cases differ in the remaining time alone;
    // isMakeGoods keeps its default.
    void Open(float remain) {
        SpeedUpDlgParams p;
        p.totalTime = 7200;
        p.remainTime = remain;
        p.speedUpCallBack = [this] { ++runs; };
        ui->ShowLayer<SpeedUpDlg>(p);
    }
    std::string Text(const char* path) { return TextAt(dlg->transform(), path); }
    // Hidden from the hide on, before its close animation ends.
    bool Shown() { return dlg->isShow; }
    // Gives the text while the notice is on screen and an empty string otherwise, so text left in
    // a hidden notice does not count.
    std::string Notice() {
        NoticeDlg* notice = ui->GetLayer<NoticeDlg>();
        return notice && ui->IsShowLayer(notice) ? TextAt(notice->transform(), "NoticeText") : "";
    }
};

}  // namespace

TEST_F(SpeedUpDlgTest, TheLabelThePriceAndThePaymentFollowTheRemainingTime) {
    // The price comes from the first row whose time is not below the remaining time: 60 costs 1,
    // 61 misses that row and costs 18, 3725.4 is beyond 3600 and costs 0. The label changes just
    // above 1800 s, as 1800 and 1800.5 show.
    struct Case {
        float remain;
        const char* label;
        const char* time;
        int price;
    } cases[] = {
        {60, "马上完成", "01:00", 1},      {61, "马上完成", "01:01", 18},   {1800, "马上完成", "30:00", 18},
        {1800.5f, "加速50%", "30:00", 18}, {3725.4f, "加速50%", "62:05", 0}, {0.5f, "马上完成", "00:00", 1},
    };
    for (const auto& c : cases) {
        UserData::Instance()->diamond = 100;
        runs = 0;
        Open(c.remain);
        EXPECT_EQ(Text("Bg/ImmediatelyBt/Text"), c.label) << c.remain;
        EXPECT_EQ(Text("Bg/TimeText/Text"), c.time) << c.remain;
        EXPECT_EQ(Text("Bg/ContinueBt/DiamondImg/Text"), std::to_string(c.price)) << c.remain;
        Press(dlg->transform(), "Bg/ContinueBt");
        // The wallet pays; beyond the last row the speed-up is free and still granted.
        EXPECT_EQ(UserData::Instance()->diamond, 100 - c.price) << c.remain;
        EXPECT_EQ(runs, 1) << c.remain;
        EXPECT_FALSE(Shown()) << c.remain;
        // Lets the close animation end before the next case opens the same dialog.
        Run(0.5);
    }
    // The fraction is dropped and minutes do not roll over into hours: 3725 = 62 * 60 + 5.
    EXPECT_EQ(SpeedUpDlg::ConvertToTimeStr(3725.4f), "62:05");
    EXPECT_EQ(SpeedUpDlg::ConvertToTimeStr(2.5f), "00:02");
}

TEST_F(SpeedUpDlgTest, ShortDiamondsOpenTheShortagePopupAndSpendNothing) {
    // One short of the 18 that 61 s cost.
    UserData::Instance()->diamond = 17;
    Open(61);
    Press(dlg->transform(), "Bg/ContinueBt");
    EXPECT_EQ(UserData::Instance()->diamond, 17);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Shown());
    auto* shortage = ui->GetLayer<AddGoodsLayer>();
    ASSERT_TRUE(ui->IsShowLayer(shortage));
    // The pointer form of any_cast gives null instead of throwing when the parameter holds another
    // type.
    const auto* arg = std::any_cast<AddGoodsClass>(&shortage->param);
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->resEnum, ResEnum::Diamond);
    // The popup's own way out closes the speed-up too.
    arg->callBack();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(runs, 0);
}

TEST_F(SpeedUpDlgTest, TheAdUsesTheSlotOfTheCountdownAndADailyCount) {
    auto* sdk = SDKControl::Instance();
    // Two different names, so adId tells which slot was picked.
    SDKControl::ad_building_speedup = "building-slot";
    SDKControl::ad_made_speedup = "making-slot";
    UserData::Instance()->diamond = 50;
    for (bool making : {false, true}) {
        UserData::Instance()->ArchitectureFreeDiamondCount = 100;
        runs = 0;
        SpeedUpDlgParams p;
        p.totalTime = p.remainTime = 300;
        p.isMakeGoods = making;
        p.speedUpCallBack = [this] { ++runs; };
        ui->ShowLayer<SpeedUpDlg>(p);
        // The denominator is a fixed 5 whatever the allowance.
        EXPECT_EQ(Text("Bg/ImmediatelyBt/AdvCountTex"), "(100/5)");
        // Without a host to show it the ad is not granted: nothing changes.
        sdk->ad_mode = true;
        // The slot is recorded although no ad is shown, and the dialog stays open for the second
        // press.
        Press(dlg->transform(), "Bg/ImmediatelyBt");
        EXPECT_EQ(sdk->adId, making ? "making-slot" : "building-slot");
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(UserData::Instance()->ArchitectureFreeDiamondCount, 100);
        EXPECT_TRUE(Shown());
        // With ads off the reward comes at once: the action, the hide, one ad fewer.
        sdk->ad_mode = false;
        Press(dlg->transform(), "Bg/ImmediatelyBt");
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(UserData::Instance()->ArchitectureFreeDiamondCount, 99);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(UserData::Instance()->diamond, 50);
        Run(0.5);
    }
    // None left: a notice and nothing else.
    UserData::Instance()->ArchitectureFreeDiamondCount = 0;
    runs = 0;
    Open(300);
    Press(dlg->transform(), "Bg/ImmediatelyBt");
    EXPECT_EQ(Notice(), "广告次数已用完!");
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Shown());
    // Closing spends nothing and runs nothing.
    Press(dlg->transform(), "Bg/CloseBt");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(UserData::Instance()->diamond, 50);
}

TEST_F(SpeedUpDlgTest, TheCountdownRefreshesOnceASecondAndItsEndClosesWithoutTheAction) {
    SpeedUpDlgParams p;
    p.totalTime = 10;
    p.remainTime = 2.5f;
    p.speedUpCallBack = [this] { ++runs; };
    ui->ShowLayer<SpeedUpDlg>(p);
    EXPECT_EQ(Text("Bg/TimeText/Text"), "00:02");
    // Now 1.9 s are left, which would read 00:01; the label keeps its old text because a whole
    // second has not passed.
    Run(0.6);
    EXPECT_EQ(Text("Bg/TimeText/Text"), "00:02");
    Run(0.5);
    // 1.4 s left after the first whole second.
    EXPECT_EQ(Text("Bg/TimeText/Text"), "00:01");
    EXPECT_TRUE(Shown());
    // 2.7 s have passed in all, beyond the 2.5 s of the countdown.
    Run(1.6);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(runs, 0);
}
