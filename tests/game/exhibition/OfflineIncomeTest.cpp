// The income of the time away and of the quit: when the dialog comes, what it
// offers, the plain take, the ad take and its pointer, and the quit credit.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/UserData.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/CollectoToolMgr.h"
#include "game/exhibition/ExhibitionDiamond.h"
#include "game/exhibition/ExhibitionOffLineDig.h"
#include "game/exhibition/ExitGameAwardMgr.h"
#include "game/exploration/LevelManager.h"
#include "game/guide/GuideManager.h"
#include "game/operations/FirstGiftControl.h"
#include "game/operations/SDKControl.h"
#include "tests/game/exhibition/HallFixture.h"

using namespace game;

namespace offline_test {

constexpr int32_t Dagger = 1100;
constexpr int32_t Knife = 1101;

class OfflineTest : public exhibition_test::HallTest {
protected:
    // HallTest::SetUp calls this while it puts the bundle together, before the resources start.
    std::vector<std::pair<std::string, std::string>> ShippedDialogs() const override {
        return {{"ExhibitionOffLineDig", Shipped("exhibitionofflinedig_prefab", "ExhibitionOffLineDig")}};
    }
    void SetUp() override {
        HallTest::SetUp();
        // Needs the install folder, so it comes after the base's set-up.
        CopyMaterialPile();
        FirstGiftControl::Instance()->Init();
    }
    // Null until the template has arrived after the first show. Hiding the dialog does not remove
    // it, so tests may still use the pointer after it has closed.
    ExhibitionOffLineDig* Dlg() const { return ui->GetLayer<ExhibitionOffLineDig>(); }
    // The layer outlives its hiding, so a pointer alone does not mean that the dialog is on
    // screen.
    bool DlgShown() const { return Dlg() && UIManager::IsShowLayer(Dlg()); }
    // The gift's daily showing has been used.
    static bool GiftShown() { return !FirstGiftControl::Instance()->mData.isFirstShowPanel; }
    // Statistics events go out as game reports, which the log shows.
    static size_t Sent(const std::string& id) { return engine::Log::Count("\"" + id + "\""); }
    // Booths 0 and 2 showing goods of income 2 and 3, booth 1 empty.
    void TwoBooths() {
        // Together the booths earn 5 coins a second. The incomes are set after the goods are on
        // show and still count, because the offer reads the goods' configuration when the dialog
        // comes.
        Station(1, 1, 1);
        Display(0, Dagger, 1);
        Display(2, Knife, 1);
        WarehouseMgr::Instance()->GetGoodsConfigById(Dagger)->income = 2;
        WarehouseMgr::Instance()->GetGoodsConfigById(Knife)->income = 3;
    }
    // Turns the time away into an exit time that far before now. The tutorial has to be marked as
    // done and the time must be over 240 s, or the dialog does not come and the wait fails.
    void ShowAway(double seconds) {
        GuideManager::Instance()->isAllComplete = true;
        Hall0()->ShowOffLine(TimeManager::Instance()->CurNetTime().AddSeconds(-seconds));
        ASSERT_TRUE(FramesUntil([this] { return DlgShown(); }, 60));
    }
};

TEST_F(OfflineTest, TheDialogComesAfterTheTutorialOutsideALevelForMoreThan240Seconds) {
    struct Case {
        const char* what;
        bool tutorialDone, inLevel, hallOpen;
        double away;
        bool dialog, gift;
        float offered;
    };
    // The offer stops at an hour, so three hours away give 3600 s. A time too short for the
    // dialog, or a negative one, brings the daily gift instead; a running tutorial, a level or a
    // closed hall brings neither. The 0 in the rows without a dialog is not checked.
    const Case cases[] = {
        // The clock runs on between the two readings.
        {"240 s", true, false, true, 239.999, false, true, 0},
        {"241 s", true, false, true, 241, true, false, 241},
        {"3 hours", true, false, true, 3 * 3600, true, false, 3600},
        {"tutorial running", false, false, true, 1000, false, false, 0},
        {"in a level", true, true, true, 1000, false, false, 0},
        {"nothing open", true, false, false, 1000, false, false, 0},
        {"a later exit time", true, false, true, -500, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The station is set up in the first round and kept; later rounds only change the
        // counters' levels.
        if (!Hall0()->boothInfos) Station(1, 1, 1);
        for (auto& info : ArchitectureData::Instance()->architectureInfos)
            if (info->architectureType == ArchitectureType::ExhibitionHallCounter) info->level = c.hallOpen ? 1 : 0;
        // The levels were written straight into the records, so the hall has to take them up
        // before it is asked.
        Hall0()->UpDataList();
        GuideManager::Instance()->isAllComplete = c.tutorialDone;
        LevelManager::Instance()->IsInLevelScene = c.inLevel;
        // Back to "not shown today", since GiftShown recognises the gift by this flag turning
        // false.
        FirstGiftControl::Instance()->mData.isFirstShowPanel = true;
        shown.clear();
        // Closes what the case before left open, which would otherwise pass for the result of this
        // one.
        if (Dlg()) ui->HideLayer(Dlg());
        if (auto* gift = ui->GetLayer<GiftDlg>()) ui->HideLayer(gift);
        Frames(3);
        shown.clear();
        Hall0()->ShowOffLine(TimeManager::Instance()->CurNetTime().AddSeconds(-c.away));
        // The first show of a dialog waits for its template.
        FramesUntil([this] { return DlgShown(); }, 30);
        // The result of the wait above is not used: in a case without a dialog it simply runs out
        // after its 30 frames.
        EXPECT_EQ(DlgShown(), c.dialog);
        EXPECT_EQ(GiftShown(), c.gift);
        if (c.dialog) {
            EXPECT_FLOAT_EQ(Dlg()->offLineTime, c.offered);
        }
        LevelManager::Instance()->IsInLevelScene = false;
    }
    // The empty date is no absence at all.
    FirstGiftControl::Instance()->mData.isFirstShowPanel = true;
    // Unlike an exit time in the future, an empty one does not even bring the gift.
    Hall0()->ShowOffLine(DateTime());
    Frames(3);
    EXPECT_FALSE(GiftShown());
}

TEST_F(OfflineTest, TheOfferIsTheBoothsIncomeAndTheCollectorsRatePerMinuteForTheTimeAway) {
    // The collector built: the mine area is open, at 15 a minute.
    ArchitectureTest::Saved(ArchitectureType::MetalDivertor, 20, DistrictType::LiveDistrict, 1);
    // Comes after the collector's record, because the Station call in it starts the architecture
    // manager.
    TwoBooths();
    // This test does not run the collection manager's Init, so the collector is handed to it here.
    CollectionMgr::Instance()->mBaseArchitecture =
        engine::Ref<BaseArchitecture>(Manager()->GetArchitectureData(ArchitectureType::MetalDivertor, 20));
    ASSERT_TRUE(CollectionMgr::Instance()->IsUnLockClooectionArea());
    CollectionMgr::Instance()->collectorProduction = 15;
    ShowAway(1000);
    // 1000 s at 5 coins a second.
    EXPECT_EQ(Dlg()->coin, 5000);
    // 1000 s are 16.67 minutes, at 15 a minute.
    EXPECT_EQ(Dlg()->damiond, 250);
    engine::Transform* root = Dlg()->transform();
    // 1000 s are 16 minutes and 40 seconds.
    EXPECT_EQ(TextAt(root, "box/labTime"), "00:16:40");
    EXPECT_EQ(TextAt(root, "box/coinCnt"), "金币X5000");
    EXPECT_EQ(TextAt(root, "box/labCnt"), "晶石X250");
    // Each show offers its own time away, a shorter one too.
    ui->HideLayer(Dlg());
    Frames(3);
    ShowAway(500);
    EXPECT_FLOAT_EQ(Dlg()->offLineTime, 500);
    // 500 s give 2500 coins and 125 of the material, half of the first offer, so nothing of that
    // one was carried over.
    EXPECT_EQ(Dlg()->coin, 2500);
    EXPECT_EQ(Dlg()->damiond, 125);
    EXPECT_EQ(TextAt(root, "box/labTime"), "00:08:20");
}

TEST_F(OfflineTest, FormatTimeDropsWholeDaysAndTruncatesSeconds) {
    // 86400 + 3661 is a day plus 1 h 1 min 1 s, and the day is dropped. 59.9 shows that seconds
    // are cut and not rounded, which would have given a full minute.
    const std::pair<float, const char*> cases[] = {
        {3600, "01:00:00"}, {605, "00:10:05"}, {59.9f, "00:00:59"}, {0, "00:00:00"}, {86400 + 3661, "01:01:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ExhibitionOffLineDig::FormatTime(seconds), text) << seconds;
}

TEST_F(OfflineTest, ThePlainTakeCreditsBothAmountsOnceAndClosesTheDialog) {
    TwoBooths();
    ShowAway(1000);
    const int32_t coins = UserData::Instance()->coin;
    // No collector is built here, so the material on offer is set by hand. The take pays what the
    // field holds at the press.
    Dlg()->damiond = 12;
    FirstGiftControl::Instance()->mData.isFirstShowPanel = true;
    Press(Dlg()->transform(), "box/btnGet");
    EXPECT_EQ(UserData::Instance()->coin, coins + 5000);
    EXPECT_EQ(UserData::Instance()->converterMaterial, 12);
    EXPECT_EQ(Sent("Ad_Offline_Click_Num"), 1u);
    EXPECT_EQ(Sent("Click_Material"), 1u);
    EXPECT_EQ(Sent("Ad_Offline_Complete_Num"), 1u);
    // Gives the dialog time to close; the daily gift follows the closing.
    Frames(30);
    EXPECT_FALSE(DlgShown());
    EXPECT_TRUE(GiftShown());
    // A second press of the same show takes nothing.
    Dlg()->OnGet();
    EXPECT_EQ(UserData::Instance()->coin, coins + 5000);
}

TEST_F(OfflineTest, TheAdTakePaysTheStopsMultiplier) {
    TwoBooths();
    // With ads off the press leads straight to the reward.
    SDKControl::Instance()->ad_mode = false;
    // Several seeds, so that the pointer does not get just one stop to prove.
    for (const uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        ShowAway(1000);
        Dlg()->damiond = 10;
        const int32_t coins = UserData::Instance()->coin, material = UserData::Instance()->converterMaterial;
        // Seeded right before the press, which draws the stop, so numbers drawn while the dialog
        // opened do not shift the result.
        engine::Random::InitState(seed);
        Press(Dlg()->transform(), "box/btnDoubleGet");
        // The press settles the multiplier and the angle at once; the swing only delays the
        // payment.
        const int32_t rate = Dlg()->rate;
        const float angle = Dlg()->tempVec.z;
        // The stop's angle and its multiplier belong together.
        const std::map<int32_t, std::vector<float>> stops{{1, {21, -20}}, {2, {11, -10}}, {3, {0}}};
        ASSERT_TRUE(stops.count(rate));
        EXPECT_NE(std::find(stops.at(rate).begin(), stops.at(rate).end(), angle), stops.at(rate).end());
        // Nothing is paid while the pointer swings, 8.75 s at most.
        Run(5);
        EXPECT_EQ(UserData::Instance()->coin, coins);
        // Brings the total to 9 s, just past the longest swing. At a multiplier of 3 the offer of
        // 5000 coins and 10 material pays 15000 and 30.
        Run(4);
        EXPECT_EQ(UserData::Instance()->coin, coins + rate * 5000);
        EXPECT_EQ(UserData::Instance()->converterMaterial, material + rate * 10);
        EXPECT_FALSE(DlgShown());
    }
}

TEST_F(OfflineTest, AnAdThatEndsWithoutItsRewardGivesThePlainTakeBack) {
    TwoBooths();
    ShowAway(1000);
    // Ads on, but no host to answer: the request ends without a reward.
    SDKControl::Instance()->ad_mode = true;
    const int32_t coins = UserData::Instance()->coin;
    Press(Dlg()->transform(), "box/btnDoubleGet");
    Frames(2);
    // Once isClick is false again the plain take works, and it pays the single amount below.
    EXPECT_FALSE(Dlg()->isClick);
    EXPECT_EQ(UserData::Instance()->coin, coins);
    Press(Dlg()->transform(), "box/btnGet");
    EXPECT_EQ(UserData::Instance()->coin, coins + 5000);
}

TEST_F(OfflineTest, QuitCreditsEveryPileAndTheMaterialAndEmptiesThem) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    Display(2, Knife, 1);
    ExhibitionCoin* p0 = Booth(0).coinBnt.get();
    ExhibitionCoin* p2 = Booth(2).coinBnt.get();
    ASSERT_TRUE(p0 && p2);
    p0->curCoin = 40;
    p2->curCoin = 15;
    // A sale empties booth 2: its pile hides with its coins on it.
    Hall0()->RefreshBooth(2, 0, 0);
    // The pile is hidden but still holds its 15 coins, which is what makes the total below 55 and
    // not 40.
    ASSERT_FALSE(p2->isVisible);
    ExhibitionDiamond* pile = nullptr;
    // Made directly through the header dialog. The pointer stays null if there is no dialog or the
    // item is of another class, and the assertion below stops the test then.
    if (auto* header = ui->GetLayer<ExhibitionHeaderDlg>())
        pile = dynamic_cast<ExhibitionDiamond*>(header->CreateItem(header->transform(), EExhibitionHeader::AddSpar));
    ASSERT_NE(pile, nullptr);
    // The quit credit reaches the material's pile through this manager.
    CollectoToolMgr::Instance()->mExhibitionDiamond = engine::Ref<ExhibitionDiamond>(pile);
    pile->curCoin = 12;
    const int32_t coins = UserData::Instance()->coin, spar = UserData::Instance()->spar;
    ExitGameAwardMgr::Instance()->AddExitGameAward();
    // 40 from booth 0 and 15 from the hidden pile of booth 2.
    EXPECT_EQ(UserData::Instance()->coin, coins + 55);
    EXPECT_EQ(UserData::Instance()->converterMaterial, 12);
    // The pile's amount goes to converterMaterial, although the header item is called AddSpar;
    // spar itself stays as it was.
    EXPECT_EQ(UserData::Instance()->spar, spar);
    // The piles are emptied as they are credited, so the second call below finds nothing to add.
    EXPECT_EQ(p0->curCoin, 0);
    EXPECT_EQ(p2->curCoin, 0);
    EXPECT_EQ(pile->curCoin, 0);
    // Nothing is credited twice.
    ExitGameAwardMgr::Instance()->AddExitGameAward();
    EXPECT_EQ(UserData::Instance()->coin, coins + 55);
}

}  // namespace offline_test
