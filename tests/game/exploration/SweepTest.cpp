// Sweeping a level won with three stars: the free and the ticket sweeps from
// the level detail, the count of the sweep panel, and the reward dialog that
// pays the total once, plainly or doubled after an ad.
#include "tests/game/exploration/LevelDlgFixture.h"

#include "engine/ui/InputField.h"
#include "game/core/UserCtrl.h"
#include "game/exploration/LevelDetail.h"
#include "game/exploration/LevelDetailSweepPanel.h"
#include "game/exploration/SweepLayer.h"

namespace exploration_test {
namespace {

class SweepTest : public LevelDlgFixture {
protected:
    std::vector<LevelIdx> counted;

    std::vector<std::string> ShippedDialogs() const override { return {"LevelDetail", "SweepLayer"}; }
    void SetUp() override {
        LevelDlgFixture::SetUp();
        fs::create_directories(install / "Resources/Prefabs/UI/Levels");
        fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources/Prefabs/UI/Levels", install / "Resources/Prefabs/UI/Levels",
                 fs::copy_options::recursive);
        // The targets of 1-1: two ore, half the hull, 60 s.
        Write(install / "Resources/Prefabs/Level/Level1_1.prefab.json",
              R"({"root": {"name": "Level1_1", "components": [{"class": "Level"}, {"class": "LevelData", "fields": )"
              R"({"levelTarget": {"collectCount": 2, "remainHp": 0.5, "scanTime": 60}}}]}})");
        EventManager::Instance()->AddEvent("EventMainRiskLevelTaskCount", this, &SweepTest::OnCounted);
        UserData* user = UserData::Instance();
        user->stamina = 40;
        user->sweepCount = 1;
        user->maxSweepCount = 2;
        user->sweepTicket = 10;
        Won(3);
    }
    void TearDown() override {
        EventManager::Instance()->DelEvent("EventMainRiskLevelTaskCount", this, &SweepTest::OnCounted);
        LevelDlgFixture::TearDown();
    }
    void OnCounted(const LevelIdx& idx) { counted.push_back(idx); }

    // The stored win of 1-1 meets `stars` of its three targets.
    static void Won(int32_t stars) {
        LevelTarget result;
        result.collectCount = stars > 0 ? 2 : 0;
        result.remainHp = stars > 1 ? 0.6f : 0.1f;
        result.scanTime = stars > 2 ? 40 : 90;
        AppData::Instance()->levelResultDict = {{Idx(1, 1), result}};
    }
    LevelDetail* Detail() { return Open<LevelDetail>(Idx(1, 1)); }
    // The ticket panel of 1-1, free sweeps spent.
    LevelDetailSweepPanel* Panel() {
        UserData::Instance()->sweepCount = 0;
        LevelDetail* detail = Detail();
        if (!detail) return nullptr;
        Click(detail, "TicketSweepBt");
        return detail->sweepPanel.get();
    }
    SweepLayer* Sweeps() {
        EXPECT_TRUE(FramesUntil([this] { return ui->IsShowLayer<SweepLayer>(); }));
        return ui->GetLayer<SweepLayer>();
    }
    static int32_t Has(ResEnum res) { return UserCtrl::Instance()->GetResNum(res); }
    // Two sweeps of 100 coins and 5 paper chips.
    static SweepLayer::Rewards TwoSweeps() {
        const std::vector<GoodsInfo> one = {{static_cast<int32_t>(ResEnum::Coin), 0, 100},
                                            {static_cast<int32_t>(ResEnum::PaperChip), 0, 5}};
        return {one, one};
    }
};

TEST_F(SweepTest, TheLastFreeSweepOfTheDayPaysOneRewardAndLeavesTheTicketButton) {
    auto* detail = Detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(TextAt(detail, "FreeText"), "每日免费1/2");
    EXPECT_TRUE(Shown(detail, "FreeSweepBt"));
    EXPECT_FALSE(Shown(detail, "TicketSweepBt"));

    const int32_t coins = Has(ResEnum::Coin);
    Click(detail, "FreeSweepBt");
    // The reward is the player's with the stamina spent, before any press.
    EXPECT_EQ(Has(ResEnum::Coin), coins + 110);
    EXPECT_EQ(UserData::Instance()->stamina, 36);
    EXPECT_EQ(UserData::Instance()->sweepCount, 0);
    EXPECT_EQ(TextAt(detail, "FreeText"), "每日免费0/2");
    EXPECT_FALSE(Shown(detail, "FreeSweepBt"));
    EXPECT_TRUE(Shown(detail, "TicketSweepBt"));
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_TRUE(counted[0].SameAs(Idx(1, 1)));

    SweepLayer* sweeps = Sweeps();
    ASSERT_NE(sweeps, nullptr);
    EXPECT_TRUE(Shown(sweeps, "OnePanel"));
    EXPECT_FALSE(Shown(sweeps, "MorePanel"));
    EXPECT_EQ(sweeps->bts->localPosition(), glm::vec3(0, 0, 0));
    engine::Transform* cells = sweeps->transform()->Find("OnePanel/Content");
    ASSERT_NE(cells, nullptr);
    ASSERT_GE(cells->childCount(), 1);
    EXPECT_EQ(TextAt(cells->GetChild(0), "NumText"), "x110");
    Click(sweeps, "Bts/CommonGetBt");
    EXPECT_EQ(Has(ResEnum::Coin), coins + 110);
    EXPECT_FALSE(UIManager::IsShowLayer(sweeps));
}

TEST_F(SweepTest, SweepsAreRefusedBelowThreeStarsAndAFreeOneWithoutStamina) {
    struct Case {
        const char* name;
        int32_t stars;
        int32_t stamina;
        const char* button;
        const char* notice;
    };
    for (const Case c : {Case{"two stars, free", 2, 40, "FreeSweepBt", "三星通关才能扫荡!"},
                         Case{"two stars, tickets", 2, 40, "TicketSweepBt", "三星通关才能扫荡!"},
                         Case{"no stamina", 3, 3, "FreeSweepBt", "体力不足!"}}) {
        SCOPED_TRACE(c.name);
        Won(c.stars);
        UserData::Instance()->stamina = c.stamina;
        auto* detail = Detail();
        ASSERT_NE(detail, nullptr);
        // The ticket button is pressed the way the handler takes it, whichever shows.
        if (std::string(c.button) == "TicketSweepBt") detail->OnTicketSweepBtClick();
        else detail->OnFreeSweepBtClick();
        EXPECT_TRUE(ShowsNotice(c.notice));
        EXPECT_EQ(UserData::Instance()->stamina, c.stamina);
        EXPECT_EQ(UserData::Instance()->sweepCount, 1);
        EXPECT_FALSE(Shown(detail, "SweepPanel"));
        EXPECT_FALSE(ui->IsShowLayer<SweepLayer>());
        EXPECT_TRUE(counted.empty());
        ui->HideLayer<LevelDetail>();
        Run(1);
    }
}

TEST_F(SweepTest, ATicketSweepOfThreePaysThreeTicketsAndThreeTimesTheStaminaAndListsEachSweep) {
    Levels()->GetLevelConfigData(Idx(1, 1))->needStamina = 6;
    LevelDetailSweepPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    auto* detail = ui->GetLayer<LevelDetail>();
    EXPECT_TRUE(Shown(detail, "SweepPanel"));
    EXPECT_EQ(panel->inputField->text(), "1");
    EXPECT_EQ(TextAt(panel, "SweepBt/StaminaText"), "-6");
    Click(panel, "btnAdd");
    Click(panel, "btnAdd");
    EXPECT_EQ(panel->inputField->text(), "3");
    EXPECT_EQ(TextAt(panel, "SweepBt/StaminaText"), "-18");
    EXPECT_EQ(TextAt(panel, "SweepBt/TicketText"), "-3");

    // Two tickets short of three, then enough: only the second sweeps.
    UserData::Instance()->sweepTicket = 2;
    Click(panel, "SweepBt");
    EXPECT_TRUE(Shown(detail, "SweepPanel"));
    EXPECT_EQ(UserData::Instance()->stamina, 40);
    EXPECT_TRUE(counted.empty());
    UserData::Instance()->sweepTicket = 10;
    Click(panel, "SweepBt");
    EXPECT_EQ(UserData::Instance()->sweepTicket, 7);
    EXPECT_EQ(UserData::Instance()->stamina, 22);
    EXPECT_EQ(counted.size(), 3u);
    EXPECT_FALSE(Shown(detail, "SweepPanel"));

    SweepLayer* sweeps = Sweeps();
    ASSERT_NE(sweeps, nullptr);
    EXPECT_FALSE(Shown(sweeps, "OnePanel"));
    EXPECT_TRUE(Shown(sweeps, "MorePanel"));
    EXPECT_EQ(sweeps->bts->localPosition(), glm::vec3(0, -150, 0));
    engine::Transform* list = sweeps->transform()->Find("MorePanel/Scroll View/Viewport/Content");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(TextAt(list->GetChild(i), "TitleText"), "第" + std::to_string(i + 1) + "次扫荡");

    // A later single sweep hides the spare items of the list.
    sweeps->OnCommonGetBtClick();
    Run(1);
    ui->ShowLayer<SweepLayer>(SweepLayer::Rewards{TwoSweeps()});
    Frame();
    EXPECT_TRUE(list->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(list->GetChild(2)->gameObject()->activeSelf());
}

TEST_F(SweepTest, TheCountIsAWholeNumberOfAtLeastOne) {
    LevelDetailSweepPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* typed;
        int32_t count;
        const char* shown;
    };
    // Each case starts from 5.
    for (const Case c : {Case{"0", 1, "1"}, Case{"-3", 1, "1"}, Case{"12", 12, "12"}, Case{"abc", 5, "5"},
                         Case{"", 5, "5"}, Case{"99999999999", 5, "5"}}) {
        SCOPED_TRACE(c.typed);
        panel->OnInputValueChanged("5");
        panel->OnInputValueChanged(c.typed);
        EXPECT_EQ(panel->mCount, c.count);
        EXPECT_EQ(panel->inputField->text(), c.shown);
        EXPECT_EQ(TextAt(panel, "SweepBt/TicketText"), std::string("-") + std::to_string(c.count));
    }
    panel->OnInputValueChanged("1");
    Click(panel, "btnReduce");
    EXPECT_EQ(panel->mCount, 1);
    EXPECT_EQ(panel->inputField->text(), "1");
    // Each showing starts again at one.
    panel->OnInputValueChanged("4");
    Click(ui->GetLayer<LevelDetail>(), "TicketSweepBt");
    EXPECT_EQ(panel->mCount, 1);
}

TEST_F(SweepTest, TheRewardsOfAllSweepsCombineByTypeInTheOrderTheyFirstCome) {
    auto* sweeps = Open<SweepLayer>(SweepLayer::Rewards{
        {{0, 0, 100}, {2, 0, 5}}, {{3, 0, 7}, {0, 0, 100}}, {{2, 0, 5}}});
    ASSERT_NE(sweeps, nullptr);
    const std::vector<GoodsInfo> combined = sweeps->CombineGoodsInfos();
    EXPECT_EQ(combined, (std::vector<GoodsInfo>{{0, 0, 200}, {2, 0, 10}, {3, 0, 7}}));
    // The sweeps keep their own counts.
    EXPECT_EQ(sweeps->mGoodsInfos[0][0].count, 100);
    EXPECT_EQ(sweeps->mGoodsInfos[2][0].count, 5);
}

TEST_F(SweepTest, EachShowingPaysOnceAndTheAdDoublesIt) {
    SDKControl* sdk = SDKControl::Instance();
    struct Case {
        const char* name;
        bool adMode;  // the ad pays when the host says so
        // 0: the plain button, 1: the ad, 2: the ad, then the plain button
        // before the host pays, 3: the ad, then the dialog is hidden.
        int32_t way;
        int32_t coins, chips;
    };
    // The sweeps pay their reward as they are made; the ad adds it once more.
    for (const Case c : {Case{"plain", false, 0, 200, 10}, Case{"ad", false, 1, 400, 20},
                         Case{"ad after the plain button", true, 2, 200, 10},
                         Case{"ad after the dialog hid", true, 3, 200, 10}}) {
        SCOPED_TRACE(c.name);
        sdk->ad_mode = c.adMode;
        const int32_t coins = Has(ResEnum::Coin), chips = Has(ResEnum::PaperChip);
        SweepLayer::Sweep(TwoSweeps());
        EXPECT_EQ(Has(ResEnum::Coin) - coins, 200);
        auto* sweeps = Sweeps();
        ASSERT_NE(sweeps, nullptr);
        if (c.way == 0) sweeps->OnCommonGetBtClick();
        if (c.way > 0) sweeps->OnVideoGetBtClick();
        if (c.way == 2) sweeps->OnCommonGetBtClick();
        if (c.way == 3) ui->HideLayer<SweepLayer>();
        // A second press of either button pays nothing more.
        sweeps->OnCommonGetBtClick();
        Frames(2);
        engine::HostBridge::PostMessage("SDKControl", "adReward", std::string());
        Run(2);
        EXPECT_EQ(Has(ResEnum::Coin) - coins, c.coins);
        EXPECT_EQ(Has(ResEnum::PaperChip) - chips, c.chips);
        EXPECT_FALSE(UIManager::IsShowLayer(sweeps));
        // The ad button takes presses again only 5 s after a request.
        Run(5);
    }
}

TEST_F(SweepTest, TheAdButtonTakesAPressAgainFiveSecondsAfterARequest) {
    SDKControl::Instance()->ad_mode = true;
    auto* sweeps = Open<SweepLayer>(TwoSweeps());
    ASSERT_NE(sweeps, nullptr);
    sweeps->OnVideoGetBtClick();
    EXPECT_TRUE(sweeps->isClick);
    Run(3.5);
    EXPECT_TRUE(sweeps->isClick);
    // A press while it is locked says how long is left.
    sweeps->OnVideoGetBtClick();
    EXPECT_TRUE(ShowsNotice("请1秒后重试"));
    Run(1.3);
    EXPECT_TRUE(sweeps->isClick);
    sweeps->OnVideoGetBtClick();
    EXPECT_TRUE(ShowsNotice("请0秒后重试"));
    Run(0.3);
    EXPECT_FALSE(sweeps->isClick);
    sweeps->OnVideoGetBtClick();
    EXPECT_TRUE(sweeps->isClick);
    EXPECT_LT(sweeps->recodeTime, 0.1f);
}

}  // namespace
}  // namespace exploration_test
