/*
 * Follows goods through the seats of the making bar: started, ticking, finished, collected and
 * stored. The bar reads the list of making records when it shows and takes later ones as they are
 * started, so the tests differ in whether a record exists before or after Show. Seats tick as
 * frames pass, write their progress into the shared records and free themselves once the goods are
 * in the warehouse. Times and sizes come from the goods table of the economy fixture.
 */
#include "EconomyFixture.h"

#include "game/economy/MakeBt.h"
#include "game/economy/OrderModel.h"
#include "game/station/ui/SpeedUpDlg.h"

using namespace game;
using economy_test::EconomyFixture;

namespace {
class MakeSeatsTest : public EconomyFixture {
protected:
    MakeBt* bar = nullptr;
    engine::Transform* content = nullptr;

    // Runs inside the base SetUp, when the UI root already exists but the first frame has not yet
    // registered the layers.
    void PlaceDialogs() override { PlaceDlg<SpeedUpDlg>(ui, LayerEnum::NormalLayer, "SpeedUpDlg"); }

    // Builds by hand the nodes that the bar looks for. "Empty" is the first child of the content,
    // so the first seat ends up at sibling index 1. The bar is set up but not shown, which leaves
    // a test free to save records first.
    void SetUp() override {
        EconomyFixture::SetUp();
        engine::GameObject* row = Node(ui->rootList[static_cast<size_t>(LayerEnum::NormalLayer)].get(), "Bar/MakeBt");
        Add<engine::Text>(row->transform(), "AddImg/Text");
        content = Node(ui->rootList[static_cast<size_t>(LayerEnum::NormalLayer)].get(), "Bar/Content")->transform();
        Node(content, "Empty");
        bar = row->AddComponent<MakeBt>();
        bar->Init(content);
    }
    // Writes the record straight to the list, at no cost and without telling the bar. The returned
    // pointer is the listed record itself, so a test can watch its time change.
    std::shared_ptr<MakingGoodsInfo> Saved(int32_t id, float total, float done) {
        auto record = std::make_shared<MakingGoodsInfo>();
        record->resEnum = id;
        record->totalTime = total;
        record->makeTime = done;
        Data()->makingGoodsList.push_back(record);
        return record;
    }
    MakeBtItem* Seat(size_t i) { return i < bar->itemList.size() ? bar->itemList[i].get() : nullptr; }
    std::string FreeText() { return TextAt(bar->transform(), "AddImg/Text"); }
};
}  // namespace

TEST_F(MakeSeatsTest, ASeatFinishedWhileAwayCollectsBothUnitsAtOnceWhenTheBarFirstShows) {
    // 1101 always doubles; away long enough to finish.
    Saved(1101, 600, 0);
    // An hour away against a total of 600 s, so the making is already finished when the bar first
    // shows.
    Data()->UpdateMakingGoodsOfflineTime(3600);
    bar->Show();
    ASSERT_NE(Seat(0), nullptr);
    EXPECT_TRUE(Seat(0)->isMakeComplete);
    // A finished making still holds the one seat until it is collected.
    EXPECT_EQ(FreeText(), "0");
    // The pulse, then the collection: both units are stored with it (a quit
    // now loses neither); only their flights leave 0.5 s apart.
    Run(0.65);
    EXPECT_TRUE(Data()->makingGoodsList.empty());
    EXPECT_TRUE(Seat(0)->IsFree);
    EXPECT_EQ(FreeText(), "1");
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1101), 2);
    // Long enough for the second flight to leave, which must not add to the count again.
    Run(0.5);
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1101), 2);
    // Below the third main-line order the empty seat keeps its hint.
    EXPECT_TRUE(Seat(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Seat(0)->makeItemText->gameObject()->activeSelf());
    // A second show makes no second seat for the same records.
    bar->Show();
    EXPECT_EQ(bar->itemList.size(), 1u);
}

TEST_F(MakeSeatsTest, AGoodStartedBeforeTheFirstShowGetsOneSeat) {
    UserData::Instance()->productionLocation = 2;
    ASSERT_TRUE(Make()->MakeGoods(*Row(1100)));
    bar->Show();
    EXPECT_EQ(bar->itemList.size(), 1u);
    // Two seats less the one in use. The record must not be counted both from the list and from
    // its start.
    EXPECT_EQ(FreeText(), "1");
}

TEST_F(MakeSeatsTest, ADoubleMakingWaitsUntilBothUnitsFit) {
    // 1101 takes one place, but its doubled making needs two.
    UserData::Instance()->propAccommodate = 1;
    Saved(1101, 600, 600);
    bar->Show();
    Run(0.7);
    EXPECT_EQ(Notice(), "仓库容量不足！");
    EXPECT_EQ(Data()->makingGoodsList.size(), 1u);
    EXPECT_FALSE(Seat(0)->IsFree);
    // The doubled result is kept while the goods wait, so the later tap collects two.
    EXPECT_EQ(Seat(0)->madeCount, 2);
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1101), 0);
    // Room for both: a tap collects them.
    UserData::Instance()->propAccommodate = 2;
    Seat(0)->OnClick();
    Run(0.6);
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1101), 2);
    EXPECT_TRUE(Data()->makingGoodsList.empty());
    EXPECT_TRUE(Seat(0)->IsFree);
}

TEST_F(MakeSeatsTest, ANewGoodTakesAFreeSeatAndTicksOnline) {
    OrderModel::Instance()->mainlineOrderIdx = 3;
    bar->Show();
    ASSERT_TRUE(Make()->MakeGoods(*Row(1100)));
    ASSERT_NE(Seat(0), nullptr);
    EXPECT_EQ(Seat(0)->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(TextAt(Seat(0)->transform(), "TimeText"), "90S");
    // The text counts the remaining time: 90 - 30 = 60.
    Run(30);
    EXPECT_EQ(TextAt(Seat(0)->transform(), "TimeText"), "60S");
    // 91 s in total covers the 90 s of making and leaves time for the collection.
    Run(61);
    EXPECT_EQ(Mgr()->GetGoodsTotalNum(1100), 1);
    // From the third main-line order on an emptied seat hides.
    EXPECT_FALSE(Seat(0)->gameObject()->activeSelf());
    EXPECT_EQ(bar->GetEmptyItem(), content->Find("Empty"));
    // The next good reuses the seat.
    ASSERT_TRUE(Make()->MakeGoods(*Row(1100)));
    EXPECT_EQ(bar->itemList.size(), 1u);
    EXPECT_TRUE(Seat(0)->gameObject()->activeSelf());
}

TEST_F(MakeSeatsTest, BeforeTheFirstMakingLessonASeatStandsStillOnline) {
    // With the guide's steps reported as not done, the seat must hold its time at 0. TearDown puts
    // the flag back.
    GuideManager::answerAsDone = false;
    bar->Show();
    ASSERT_TRUE(Make()->MakeGoods(*Row(1100)));
    Run(10);
    EXPECT_EQ(Data()->makingGoodsList[0]->makeTime, 0);
    EXPECT_EQ(TextAt(Seat(0)->transform(), "TimeText"), "90S");
}

TEST_F(MakeSeatsTest, ASpeedUpAddsHalfOrHalfAnHourUnclamped) {
    // The larger of half the total and 1800 s is added. For 1101 half is 300, so 1800 is added and
    // the time goes past its total of 600. For 1102 half is 2000, so 100 becomes 2100 of 4000.
    struct Case {
        int32_t id;
        float done, after;
        bool complete;
    } cases[] = {{1101, 0, 1800, true}, {1102, 100, 2100, false}};
    for (const auto& c : cases) {
        Data()->ClearAllMakingGoodsInfo();
        auto record = Saved(c.id, Row(c.id)->time, c.done);
        auto* seat = Seat(0);
        if (!seat) {
            bar->Show();
            seat = Seat(0);
        } else {
            // From the second case on the bar is already shown, and a record written straight to
            // the list has to be handed to it.
            bar->OnMakeGoods(record);
        }
        ASSERT_NE(seat, nullptr);
        seat->OnSpeedUp();
        EXPECT_EQ(record->makeTime, c.after) << c.id;
        EXPECT_EQ(seat->isMakeComplete, c.complete) << c.id;
        // Gives a finished making time to be collected before the next case reuses the seat.
        Run(1.5);
    }
}

TEST_F(MakeSeatsTest, ATapOnAMakingSeatOffersTheSpeedUpOfItsOwnGood) {
    bar->Show();
    ASSERT_TRUE(Make()->MakeGoods(*Row(1102)));
    Run(1);
    Seat(0)->OnClick();
    Frame();
    auto* dlg = ui->GetLayer<SpeedUpDlg>();
    ASSERT_TRUE(dlg && dlg->dlgParams);
    EXPECT_TRUE(dlg->dlgParams->isMakeGoods);
    EXPECT_EQ(dlg->dlgParams->totalTime, 4000);
    EXPECT_NEAR(dlg->dlgParams->remainTime, 3999, 0.05);
    // A copy of the callback, kept so that it can be called again after the seat has changed
    // hands.
    const Action grant = dlg->dlgParams->speedUpCallBack;
    grant();
    // One second made plus half of 4000.
    EXPECT_NEAR(Data()->makingGoodsList[0]->makeTime, 2001, 0.05);
    // Once the seat has moved on to another good, a late grant does nothing.
    Data()->makingGoodsList[0]->makeTime = 4000;
    Run(1);
    ASSERT_TRUE(Seat(0)->IsFree);
    ASSERT_TRUE(Make()->MakeGoods(*Row(1102)));
    grant();
    // The new making is of the same good in the same seat, so the grant must be tied to the one
    // making it was offered for, not to the goods id.
    EXPECT_EQ(Data()->makingGoodsList[0]->makeTime, 0);
}
