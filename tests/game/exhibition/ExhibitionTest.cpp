// The hall's booths over the counters: records, booth states, display and
// sale, the coin piles, the trip to a level and back, and the widgets.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/architecture/UnlockDistrictData.h"
#include "game/core/UserData.h"
#include "game/exhibition/ExhibitionDlgs.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HeaderDlg.h"
#include "tests/game/exhibition/HallFixture.h"

using namespace game;
using exhibition_test::HallTest;

namespace {

// Drives the exhibition hall through its fixture and checks what is saved, stocked and shown after
// each step. A typical test calls Station with one level for each of the counters 22, 23 and 24,
// which belong to booths 0, 1 and 2, then acts through the hall manager or a widget and reads the
// result back through Saved, Stock, Booth or the log. The hall data, the warehouse and the log are
// shared state, so tests set the values they compare with and clear the log before counting lines.
// A display goes to the booth in selectIndex, which has to be set first.
constexpr int32_t Dagger = 1100;
constexpr int32_t Knife = 1101;

// The first Init creates the records; a second one must leave them alone. Had it appended, the
// size would be 6, and had it reset the list, booth 1 would have lost its dagger.
TEST_F(HallTest, ANewGameHasThreeEmptyBoothsAndASavedRecordStays) {
    ExhibitionData* data = ExhibitionData::Instance();
    data->Init(3);
    ASSERT_TRUE(data->boothList && data->exhibitionBoothList);
    ASSERT_EQ(data->boothList->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Saved(i).id, 0);
        EXPECT_EQ(Saved(i).quality, 0);
        EXPECT_FALSE(Saved(i).isUnlock);
        // A new entry holds its own booth number: 0, 1, 2.
        EXPECT_EQ((*data->exhibitionBoothList)[i], i);
    }
    Saved(1) = {Dagger, 3, true};
    data->Init(3);
    EXPECT_EQ(data->boothList->size(), 3u);
    EXPECT_EQ(Saved(1).id, Dagger);
    EXPECT_EQ(Saved(1).quality, 3);
}

TEST_F(HallTest, EachBoothShowsTheWidgetsOfItsState) {
    ExhibitionData::Instance()->Init(3);
    Saved(0) = {Dagger, 2, true};
    // An open booth with nothing on it is saved as -1, -1, true, unlike the 0, 0, false of a booth
    // that has not been opened yet.
    Saved(1) = {-1, -1, true};
    // The levels go to counters 22, 23 and 24 in turn, and -1 leaves the third booth locked. The
    // records above are written first, so that the hall builds its widgets from them.
    Station(1, 1, -1);
    ExhibitionMgr* hall = Hall0();
    // Showing: the model, the pile; open: the "+"; locked: the lock.
    ASSERT_TRUE(Booth(0).coinBnt);
    EXPECT_FALSE(Booth(0).addBtn);
    EXPECT_EQ((*hall->boothPoints)[0]->transform()->childCount(), 1);
    EXPECT_EQ((*hall->boothPoints)[0]->transform()->GetChild(0)->gameObject()->name(), "ExhibitItem");
    EXPECT_EQ(Booth(0).coinBnt->goodsId, Dagger);
    EXPECT_TRUE(Booth(1).addBtn);
    EXPECT_FALSE(Booth(1).coinBnt);
    EXPECT_EQ((*hall->boothPoints)[1]->transform()->childCount(), 0);
    ASSERT_TRUE(Booth(2).exhibitionUnlockBtn);
    // The map is keyed by counter id, not by booth index: 24 is the counter of booth 2.
    EXPECT_EQ(hall->mExhibitionDic.count(24), 1u);
    // District 5 is closed: the lock waits hidden, with its condition.
    EXPECT_FALSE(Booth(2).exhibitionUnlockBtn->isVisible);
    EXPECT_EQ(TextAt(Booth(2).exhibitionUnlockBtn->transform(), "Text"), "科技等级3解锁");
    // The level named in the lock's text also comes back as a number. Counter 23 already stands
    // and answers that it can be unlocked, while 30 is no counter of the hall and gives no text at
    // all.
    EXPECT_EQ(hall->UnlocjLevel(24), 3);
    EXPECT_EQ(hall->UnlockCondition(23), std::optional<std::string>("可解锁"));
    EXPECT_EQ(hall->UnlockCondition(30), std::nullopt);
    // The level button is made but never shows.
    ASSERT_TRUE(Booth(0).lvUpBtn);
    EXPECT_FALSE(Booth(0).lvUpBtn->gameObject()->activeSelf());
    EXPECT_TRUE(hall->CheckSignShow());
    EXPECT_TRUE(hall->isNeedShowShopEr);
    // The argument is a booth index. Booth 1 is open and empty, so goods can be added there; booth
    // 2 is locked.
    EXPECT_TRUE(hall->IsClickAdd(1));
    EXPECT_FALSE(hall->IsClickAdd(2));
    // The lock comes out although nothing has opened district 5 in between, so it is up to the
    // caller to ask for this at the right time.
    hall->RefrishUnlockUi();
    EXPECT_TRUE(Booth(2).exhibitionUnlockBtn->isVisible);
}

// The button has to store its booth before the dialog opens, because the later display reads the
// target from selectIndex. The dialog takes some frames to appear, so the test polls for it.
TEST_F(HallTest, TheAddButtonSelectsItsBoothAndOpensTheGoodsDialog) {
    Station(1, 1, 1);
    ASSERT_TRUE(Booth(2).addBtn);
    Press(Booth(2).addBtn->transform(), "btn");
    EXPECT_EQ(Hall0()->selectIndex, 2);
    EXPECT_TRUE(FramesUntil([this] { return UIManager::IsShowLayer(ui->GetLayer<ExhibitionDlg>()); }));
}

TEST_F(HallTest, TheMiddleBoothShowsTheMiddleModel) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    // Three pieces, because each of the three displays below takes one out of the warehouse.
    WarehouseMgr::Instance()->AddGoodsItem(Dagger, 1, 3);
    for (int i = 0; i < 3; ++i) {
        // RefreshExhibitionShow gets goods and quality but no booth; without this line the goods
        // would go to whichever booth was selected last.
        hall->selectIndex = i;
        hall->RefreshExhibitionShow(Dagger, 1);
        engine::Transform* booth = (*hall->boothPoints)[i]->transform();
        ASSERT_EQ(booth->childCount(), 1) << i;
        EXPECT_EQ(booth->GetChild(0)->gameObject()->name(), i == 1 ? "ExhibitItemMiddle" : "ExhibitItem") << i;
        EXPECT_TRUE(Saved(i).isUnlock) << i;
    }
    EXPECT_TRUE(hall->GoodsIsPut(0, Dagger));
    EXPECT_FALSE(hall->GoodsIsPut(0, Knife));
}

// A piece is either in the warehouse or on the booth, so the two together must stay constant. The
// one dagger goes from stock 1 to 0 when shown and back to 1 when the knife replaces it.
TEST_F(HallTest, ADisplayNeverLosesOrMakesGoods) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    WarehouseMgr* store = WarehouseMgr::Instance();
    store->AddGoodsItem(Dagger, 2, 1);
    store->AddGoodsItem(Knife, 4, 1);
    hall->selectIndex = 0;
    // The goods dialog asks twice for one choice.
    hall->RefreshExhibitionShow(Dagger, 2);
    // By now the dagger is on the booth and its stock is 0. The repeated call must neither clear
    // the booth nor take a second piece.
    hall->RefreshExhibitionShow(Dagger, 2);
    EXPECT_EQ(Saved(0).id, Dagger);
    EXPECT_EQ(Stock(Dagger, 2), 0);
    // A replacement returns the old piece with its own quality.
    hall->RefreshExhibitionShow(Knife, 4);
    EXPECT_EQ(Saved(0).id, Knife);
    EXPECT_EQ(Saved(0).quality, 4);
    EXPECT_EQ(Stock(Dagger, 2), 1);
    EXPECT_EQ(Stock(Knife, 4), 0);
    // A piece the warehouse does not hold is not shown.
    hall->RefreshExhibitionShow(Dagger, 5);
    EXPECT_EQ(Saved(0).id, Knife);
    EXPECT_EQ(Stock(Dagger, 2), 1);
}

// A refused swap has to leave both sides as they were: the dagger on the booth and the knife in
// stock.
TEST_F(HallTest, AReplacementWithAFullWarehouseIsRefusedWithANotice) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    WarehouseMgr* store = WarehouseMgr::Instance();
    store->AddGoodsItem(Dagger, 2, 1);
    hall->selectIndex = 0;
    hall->RefreshExhibitionShow(Dagger, 2);
    // The knife takes two cells' worth once the dagger is back: one cell, full.
    store->AddGoodsItem(Knife, 1, 1);
    // The capacity is cut after the dagger has left the warehouse. Taking the knife out would
    // empty the store, but the returning dagger now has size 2 and does not fit into 1.
    UserData::Instance()->propAccommodate = 1;
    store->GetGoodsConfigById(Dagger)->size = 2;
    hall->RefreshExhibitionShow(Knife, 1);
    Frame();
    EXPECT_EQ(Notice(), "仓库容量不足！");
    EXPECT_EQ(Saved(0).id, Dagger);
    EXPECT_EQ(Stock(Knife, 1), 1);
    EXPECT_EQ(Stock(Dagger, 2), 0);
}

// One award here is income 2 times 5 times the factor 1.5, which makes 15 coins.
TEST_F(HallTest, APileAwardsIncomeTimesFiveTimesTheCounterFactorPastFiveSeconds) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    WarehouseMgr::Instance()->GetGoodsConfigById(Dagger)->income = 2;
    Counter(22)->rows.curData->addIncrement = 1.5f;
    ExhibitionCoin* pile = Booth(0).coinBnt.get();
    ASSERT_NE(pile, nullptr);
    // Dial and coins are zeroed so that frames run during the setup do not shift the count.
    pile->interval = 0;
    pile->curCoin = 0;
    // These are 240 frames of 0.25 s. An award falls on the first frame past 5 s and takes 5 off
    // the dial, leaving 0.25, so awards come at 5.25, 10.25 and so on up to 55.25: 11 times 15 is
    // 165. At 60 s the dial stands at exactly 5, which is not yet past it.
    Run(60, 0.25f);
    // An award needs more than 5 s: 11 within the first minute.
    EXPECT_EQ(pile->curCoin, 165);
    EXPECT_EQ(TextAt(pile->effect->transform(), "labNum"), "165");
    // maxIncome never caps the pile.
    Run(60, 0.25f);
    EXPECT_EQ(pile->curCoin, 165 + 12 * 15);
    // The tutorial's shortened tick lands an award past its own period.
    pile->interval = 0;
    // With -1 the very first tick awards, yet the full 5 s are still taken off. The dial therefore
    // ends below zero, and the next regular award is further away than usual.
    pile->GuideTempRefrishiUI(-1);
    EXPECT_EQ(pile->curCoin, 345 + 15);
    EXPECT_FLOAT_EQ(pile->interval, engine::Time::deltaTime() - 5);
    pile->curCoin = 345;
    // A fraction truncates.
    WarehouseMgr::Instance()->GetGoodsConfigById(Dagger)->income = 0.3f;
    Counter(22)->rows.curData->addIncrement = 1;
    // 0.3 times 5 times 1 is 1.5, paid as 1.
    EXPECT_EQ(pile->GetExhibitionAward(), 1);

    const int32_t coins = UserData::Instance()->coin;
    // A tap moves the whole pile to the player's coins and clears the label to an empty text, not
    // to "0".
    pile->OnClick();
    EXPECT_EQ(UserData::Instance()->coin, coins + 345);
    EXPECT_EQ(pile->curCoin, 0);
    EXPECT_EQ(TextAt(pile->effect->transform(), "labNum"), "");
    // An empty pile's tap does nothing.
    pile->OnClick();
    EXPECT_EQ(UserData::Instance()->coin, coins + 345);
}

// The pile belongs to the booth and not to the goods, so a swap keeps the same object with its 40
// coins and changes its goodsId. The dial goes from 3 back to 0, so time spent showing the dagger
// does not count towards the knife's first award.
TEST_F(HallTest, ReplacingTheGoodsKeepsTheCoinsAndRestsTheDial) {
    Station(1, 1, 1);
    Display(0, Dagger, 1);
    ExhibitionCoin* pile = Booth(0).coinBnt.get();
    pile->curCoin = 40;
    pile->interval = 3;
    Display(0, Knife, 1);
    EXPECT_EQ(Booth(0).coinBnt.get(), pile);
    EXPECT_EQ(pile->curCoin, 40);
    EXPECT_EQ(pile->interval, 0);
    EXPECT_EQ(pile->goodsId, Knife);
}

TEST_F(HallTest, ASaleEmptiesTheBoothAndPaysThePrice) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    Display(0, Dagger, 1);
    ExhibitionCoin* pile = Booth(0).coinBnt.get();
    pile->curCoin = 30;
    // The buyer is found by goods id in shopDic, while toArea names the booth it stands at by
    // index.
    auto buyer = [hall](int32_t goods) {
        auto* b = engine::GameObject::Create("buyer")->AddComponent<ShopEr>();
        b->toArea = 0;
        hall->shopDic[goods] = engine::Ref<ShopEr>(b);
    };
    buyer(Dagger);
    const int32_t coins = UserData::Instance()->coin;
    // Cleared after the display, so that the counts below cover the sales alone.
    engine::Log::ClearLines();
    hall->SellGoods(Dagger, 77);
    EXPECT_EQ(UserData::Instance()->coin, coins + 77);
    // A sold-out booth is saved like any open, empty one: -1, -1, and still unlocked.
    EXPECT_EQ(Saved(0).id, -1);
    EXPECT_EQ(Saved(0).quality, -1);
    EXPECT_TRUE(Saved(0).isUnlock);
    EXPECT_EQ(hall->shopDic.count(Dagger), 0u);
    EXPECT_EQ(engine::Log::Count("Finish_Sell_Pops"), 1u);
    // The "+" shows; the hidden pile keeps its coins.
    ASSERT_TRUE(Booth(0).addBtn);
    EXPECT_TRUE(Booth(0).addBtn->isVisible);
    EXPECT_FALSE(pile->isVisible);
    EXPECT_EQ(pile->curCoin, 30);
    EXPECT_EQ((*hall->boothPoints)[0]->transform()->childCount(), 0);
    // A sale of goods no longer shown pays nothing.
    buyer(Dagger);
    // The booth is already empty, so the coins stay at 77 more than before. The buyer is still
    // removed and the end of the sale still logged, which brings the count to 2.
    hall->SellGoods(Dagger, 77);
    EXPECT_EQ(UserData::Instance()->coin, coins + 77);
    EXPECT_EQ(hall->shopDic.count(Dagger), 0u);
    EXPECT_EQ(engine::Log::Count("Finish_Sell_Pops"), 2u);
}

// Clear takes the hall down, and Reload with SetUpHall builds it again. Two piles with different
// amounts show that each gets its own coins back and not its neighbour's.
TEST_F(HallTest, ATripToALevelAndBackShowsEachPilesCoinsPlusOneAward) {
    Station(1, 1, 1);
    ExhibitionMgr* hall = Hall0();
    Display(0, Dagger, 1);
    Display(2, Knife, 1);
    Booth(0).coinBnt->curCoin = 20;
    Booth(2).coinBnt->curCoin = 7;
    // The awards are read before Clear, while the piles still exist. The assert below keeps the
    // sum for booth 0 from passing on an award of 0.
    const int32_t award0 = Booth(0).coinBnt->GetExhibitionAward();
    const int32_t award2 = Booth(2).coinBnt->GetExhibitionAward();
    ASSERT_GT(award0, 0);
    engine::Ref<ExhibitionCoin> oldPile = Booth(0).coinBnt;
    hall->Clear();
    EXPECT_FALSE(hall->IsGame);
    EXPECT_FALSE(hall->boothInfos);
    // The old pile is gone once a frame has run, and the Ref to it then reads as null.
    Frame();
    EXPECT_FALSE(oldPile);
    Reload();
    SetUpHall();
    EXPECT_EQ(Booth(0).coinBnt->curCoin, 20 + award0);
    EXPECT_EQ(Booth(2).coinBnt->curCoin, 7 + award2);
    // Nothing may be left here after the rebuild, or a later one could find amounts that were
    // already given back.
    EXPECT_TRUE(hall->tempExhibitionDic.empty());
}

TEST_F(HallTest, TheFirstBuildOfACounterOpensItsBoothAndLaterLevelsReport) {
    // District 5 is opened before the hall is built, so the lock of booth 1 is visible from the
    // start.
    UnlockDistrictData::Instance()->UnlockDistrictInfos.push_back({5, 2});
    Station(1, 0, 2);
    ExhibitionMgr* hall = Hall0();
    ASSERT_TRUE(Booth(1).exhibitionUnlockBtn);
    EXPECT_TRUE(Booth(1).exhibitionUnlockBtn->isVisible);
    EXPECT_FALSE(Booth(1).addBtn);
    engine::Log::ClearLines();
    // Raising the level by hand stands for a finished build. Going from 0 to 1 is the first build,
    // so completing it opens the booth; counter 24 below goes from 2 to 3 and reports its new
    // level instead.
    Counter(23)->architectureInfo->level = 1;
    Counter(23)->UpdateUserData();
    Counter(23)->ClickCompleteBtnAfter();
    EXPECT_TRUE(Booth(1).addBtn);
    EXPECT_FALSE(Booth(1).exhibitionUnlockBtn->isVisible);
    EXPECT_EQ(engine::Log::Count("解锁23展台成功"), 1u);
    EXPECT_EQ(engine::Log::Count("Create_QT"), 1u);
    EXPECT_TRUE(hall->IsUnlockId(23));
    // A later district opening shows only the locks still closed.
    hall->RefrishUnlockUi();
    EXPECT_FALSE(Booth(1).exhibitionUnlockBtn->isVisible);

    Counter(24)->architectureInfo->level = 3;
    Counter(24)->UpdateUserData();
    Counter(24)->ClickCompleteBtnAfter();
    EXPECT_EQ(engine::Log::Count(R"("QT_Lv":)"), 0u);
    // The report is a plain pair of counter id and new level, without a QT_Lv key around it.
    EXPECT_EQ(engine::Log::Count(R"({"24":"3"})"), 1u);
    EXPECT_FLOAT_EQ(Counter(24)->AddIncrement(), 1.2f);
    // A counter without a lock only says so.
    hall->UnLockExhibitPos(22);
    EXPECT_EQ(engine::Log::Count("未包含该ID"), 1u);
}

TEST_F(HallTest, TheCamerasReturnStartsTheHallTutorialOnce) {
    Station(1, 0, 1);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    eye->transform()->SetPosition({60, 30, -30});
    eye->AddComponent<CameraManager>();
    std::vector<std::pair<GuideMainStep, int32_t>> started;
    EventManager::Instance()->AddEvent("EventGuideSubStepStart", this,
                                       [&started](GuideMainStep m, int32_t s) { started.emplace_back(m, s); });
    // This switch is static and outlives the test, so the last line sets it back to true for the
    // tests that follow.
    GuideManager::answerAsDone = false;
    GuideManager::Instance()->stepDatas.clear();
    Counter(23)->ScaleCamera();
    // The event comes after the camera's trip to the counter and back, and four seconds are enough
    // for it to finish.
    Run(4);
    EXPECT_EQ(started, (std::vector<std::pair<GuideMainStep, int32_t>>{{GuideMainStep::ExhibitionHall, 1}}));
    // Once begun, a later build does not start it again.
    GuideManager::Instance()->isStartedExhibitionHallGuide = true;
    Counter(22)->ScaleCamera();
    Run(4);
    EXPECT_EQ(started.size(), 1u);
    GuideManager::answerAsDone = true;
}

TEST_F(HallTest, TheCounterRowsFollowTheLevelAndMarkTheLast) {
    // Counter 22 is not built. It still has a row, the one of level 0, and that row serves as both
    // the current and the next one.
    Station(-1, 1, 1);
    auto* locked = Counter(22);
    EXPECT_EQ(locked->rows.curData, locked->rows.nextData);
    EXPECT_EQ(locked->rows.curData->level, 0);
    EXPECT_EQ(locked->GetUnlock(), (std::vector<int32_t>{3, 3}));
    const auto rows = Counter(23)->rows.dataArray;
    // No row follows the last level, so nextData falls back to curData and iSMax is set.
    Counter(23)->architectureInfo->level = rows.back()->level;
    Counter(23)->UpdateUserData();
    EXPECT_EQ(Counter(23)->rows.nextData, Counter(23)->rows.curData);
    EXPECT_TRUE(Counter(23)->architectureInfo->iSMax);
}

TEST_F(HallTest, WidgetsScaleWithTheZoomAndKeepItWhileHidden) {
    Station(1, 1, 1);
    ExhibitionAddBtn* add = Booth(0).addBtn.get();
    ASSERT_NE(add, nullptr);
    // The scale runs from 1.6 down to 0.6 but not in a straight line: halfway it is about 0.81,
    // where a straight line would give 1.1.
    const std::pair<float, float> cases[] = {{0.0f, 1.6f}, {0.5f, 0.8103386f}, {1.0f, 0.6f}};
    for (const auto& [share, scale] : cases) {
        EventManager::Instance()->TriggerEvent("EventZoomChange", share);
        EXPECT_NEAR(add->transform()->localScale().x, scale, 1e-5f) << share;
    }
    add->SetVisible(false);
    // Hiding is done by scale 0, so a zoom arriving now must not bring the button back. Its value
    // is remembered: showing the button gives 1.6 and not the 0.6 it had before it was hidden.
    EventManager::Instance()->TriggerEvent("EventZoomChange", 0.0f);
    EXPECT_EQ(add->transform()->localScale().x, 0);
    add->SetVisible(true);
    EXPECT_NEAR(add->transform()->localScale().x, 1.6f, 1e-5f);
    // The widget's own factor multiplies the zoom scale: 0.6 times 0.5 is 0.3.
    add->offectSacal = 0.5f;
    EventManager::Instance()->TriggerEvent("EventZoomChange", 1.0f);
    EXPECT_NEAR(add->transform()->localScale().x, 0.3f, 1e-5f);
}

// The booth pile's burst restarts its 2 s with every award; the material
// pile's runs out from the first.
template <class Effect>
bool BurstShownAfterTwoAwards(const std::function<void(double)>& run) {
    // Awards come at 0 s and 1.5 s and the look is taken at 2.5 s. A burst that restarts would
    // last until 3.5 s and still shows; one that runs on from the first ended at 2 s.
    engine::GameObject* go = engine::GameObject::Create("fx");
    engine::GameObject::Create("effect")->transform()->SetParent(go->transform(), false);
    auto* fx = go->AddComponent<Effect>();
    fx->Init();
    fx->SetEffectVisibile(true);
    run(1.5);
    fx->SetEffectVisibile(true);
    run(1.0);
    return go->transform()->Find("effect")->gameObject()->activeSelf();
}

TEST_F(HallTest, TheBoothBurstRestartsAndTheMaterialBurstDoesNot) {
    // Run also takes a frame length that may be left out, so a lambda is needed to fit it to a
    // function of one argument.
    const auto wait = [](double seconds) { Run(seconds); };
    EXPECT_TRUE(BurstShownAfterTwoAwards<CoinAddEffect2>(wait));
    EXPECT_FALSE(BurstShownAfterTwoAwards<CoinAddEffect1>(wait));
    // A whole number prints without decimals, which is why the coin labels read "165".
    EXPECT_EQ(FloatText(165), "165");
    EXPECT_EQ(FloatText(1.5f), "1.5");
}

}  // namespace

namespace {

TEST_F(HallTest, ANewWordKeepsTheBubbleHiddenUntilItsPauseIsOver) {
    engine::GameObject* go = engine::GameObject::Create("ShopErTalk");
    engine::GameObject* box = engine::GameObject::Create("box");
    box->transform()->SetParent(go->transform(), false);
    engine::GameObject* label = engine::GameObject::Create("labTips");
    label->transform()->SetParent(box->transform(), false);
    label->AddComponent<engine::Text>();
    auto* talk = go->AddComponent<ShopErTalk>();
    // The box stays at scale 0 for the pause given here, then grows. The second word arrives after
    // 2 s, before the first has shown, and must start a pause of its own.
    talk->SetWord("first", 5);
    Run(2);
    talk->SetWord("second", 5);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "second");
    // Counted from the first word this is 7.2 s, so its bubble would be open by now had it not
    // been dropped. Counted from the second it is 5.2 s, and the box is still closed; at 5.9 s it
    // is fully grown.
    Run(5.2);
    EXPECT_NEAR(box->transform()->localScale().x, 0, 1e-4f);
    Run(0.7);
    EXPECT_NEAR(box->transform()->localScale().x, 1, 1e-4f);
    // After the second pause it shrinks away.
    Run(5.5);
    EXPECT_NEAR(box->transform()->localScale().x, 0, 1e-4f);
    // Once the bubble has closed, no finished sequence may be left behind in seq.
    EXPECT_FALSE(talk->seq);
}

}  // namespace
