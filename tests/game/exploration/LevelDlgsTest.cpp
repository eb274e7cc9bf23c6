// The dialogs beside a run: the map's top bar, the prop purchase and the pause.
#include "tests/game/exploration/LevelDlgFixture.h"

#include "engine/core/Time.h"
#include "engine/host/HostBridge.h"
#include "game/core/GameMgr.h"
#include "game/core/UserCtrl.h"
#include "game/ui/Extension.h"
#include "game/economy/AddGoodsLayer.h"
#include "game/exploration/BuyPropDlg.h"
#include "game/exploration/LevelPause.h"
#include "game/exploration/LevelWarPropUI.h"
#include "game/exploration/PropManager.h"
#include "game/exploration/RiskShip.h"
#include "game/station/BuildData.h"

namespace exploration_test {
namespace {

class LevelDlgsTest : public LevelDlgFixture {
protected:
    std::vector<std::string> ShippedDialogs() const override {
        return {"LevelTopLayer", "AddGoodsLayer", "BuyPropDlg", "LevelPause", "LevelMap"};
    }
    // A row of the prop table with its effect and price changed for the test.
    static void SetRow(int32_t id, int32_t effect, float number, int32_t price) {
        // The row is changed in place, so the manager and the dialogs opened afterwards use the
        // new values. Call it before opening the dialog that shows them.
        auto row = PropManager::Instance()->GetPropData(id);
        ASSERT_NE(row, nullptr);
        row->effectEnum = effect;
        row->effectNum = number;
        row->price = price;
    }
};

TEST_F(LevelDlgsTest, TheTopBarFollowsStaminaAndTicketsWhileHiddenAndItsButtonsAskForMore) {
    UserData* user = UserData::Instance();
    user->stamina = 35;
    user->maxStamina = 50;
    user->sweepTicket = 4;
    user->isChangeRiskGuide = false;
    auto* top = Open<LevelTopLayer>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(TextAt(top, "Stamina/NumText"), "35/50");
    EXPECT_EQ(TextAt(top, "SweepTicket/NumText"), "4");
    // No map has been opened yet, so there are no stars to count.
    EXPECT_EQ(TextAt(top, "Star/Text"), "0/0");

    ui->HideLayer<LevelTopLayer>();
    Run(1);
    ASSERT_FALSE(UIManager::IsShowLayer(top));
    // Spent while the bar is hidden: 35 - 5 = 30 and 4 - 3 = 1. The texts are read before the bar
    // is shown again, so they must follow the change itself and not the next showing.
    ASSERT_TRUE(user->UseStamina(5));
    ASSERT_TRUE(user->UseSweepTicket(3));
    EXPECT_EQ(TextAt(top, "Stamina/NumText"), "30/50");
    EXPECT_EQ(TextAt(top, "SweepTicket/NumText"), "1");

    Open<LevelTopLayer>();
    const std::pair<const char*, ResEnum> buttons[] = {{"Stamina/AddBt", ResEnum::Stamina},
                                                       {"SweepTicket/AddBt", ResEnum::SweepTicket}};
    for (const auto& [path, res] : buttons) {
        Click(top, path);
        ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<AddGoodsLayer>(); })) << path;
        EXPECT_EQ(ui->GetLayer<AddGoodsLayer>()->resType, res) << path;
        // Both buttons open the same layer. Unless it is gone before the next click, the wait in
        // the second round would be met by the first round's layer.
        ui->HideLayer<AddGoodsLayer>();
        Run(1);
    }
    // Opening the offers gives and takes nothing; the amounts are those left by the spending
    // above.
    EXPECT_EQ(user->stamina, 30);
    EXPECT_EQ(user->sweepTicket, 1);
}

TEST_F(LevelDlgsTest, TheTopBarTakesTheMapsStarsWhenTheMapOpens) {
    UserData::Instance()->isChangeRiskGuide = true;
    // As from the explore button: the map first, then the bar, made only now.
    auto* map = Open<LevelMap>();
    auto* top = Open<LevelTopLayer>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_FALSE(map->curMapBtArr.empty());
    // Three stars for each button on the map, none of them earned.
    const std::string stars = "0/" + std::to_string(3 * map->curMapBtArr.size());
    EXPECT_EQ(TextAt(top, "Star/Text"), stars);
    // Each opening of the map sets it again.
    ui->HideLayer<LevelMap>();
    Run(1);
    // The bar stays open and its text is overwritten by hand, so the right number can come back
    // only if opening the map writes it again.
    TextOf(top, "Star/Text")->SetText("-");
    Open<LevelMap>();
    EXPECT_EQ(TextAt(top, "Star/Text"), stars);
}

TEST_F(LevelDlgsTest, APurchasePaysDiamondsOfTheStoreForOnePropAndChoosesIt) {
    // Effect 1 is attack; the number 0.2 reads as 20% and the price is 30 diamonds.
    SetRow(2, 1, 0.2f, 30);
    AppData* app = AppData::Instance();
    app->metal = 12345;
    // The reward parts are zero, so the amounts in the bar are exactly those set here.
    app->rewardMetal = 0;
    app->food = 999;
    app->rewardFood = 0;
    app->diamond = 29;
    app->propDict = {{2, 3}};
    auto* dlg = Open<BuyPropDlg>(BuyPropDlgParams{2, false});
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextAt(dlg, "BuyPanel/PropBg/EffectText"), "攻击+20%");
    EXPECT_EQ(TextAt(dlg, "BuyPanel/DescribeText"), "飞船攻击力提升20%");
    EXPECT_EQ(TextAt(dlg, "BuyPanel/BuyBt/CountText"), "30");
    // 12345 is shortened to thousands with one decimal, 12.3K, while 999 stays below a thousand
    // and is written out.
    EXPECT_EQ(TextAt(dlg, "Top/Metal/Text"), "12.3K");
    EXPECT_EQ(TextAt(dlg, "Top/Food/Text"), "999");
    EXPECT_EQ(TextAt(dlg, "Top/Diamond/Text"), "29");
    EXPECT_EQ(TextAt(dlg, "Top/ChapterText"), "阿尔法星系");

    // One short: a notice, nothing spent or added, the offer stays.
    Click(dlg, "BuyPanel/BuyBt");
    EXPECT_TRUE(ShowsNotice("钻石不足！"));
    EXPECT_EQ(app->diamond, 29);
    EXPECT_EQ(PropManager::Instance()->GetPropCount(2), 3);
    EXPECT_TRUE(Shown(dlg, "BuyPanel"));

    // Exactly the price: having just enough is sufficient and leaves 0. The offer is still open
    // from the refused try, so the same button is pressed again.
    app->diamond = 30;
    Click(dlg, "BuyPanel/BuyBt");
    EXPECT_EQ(app->diamond, 0);
    EXPECT_EQ(TextAt(dlg, "Top/Diamond/Text"), "0");
    EXPECT_EQ(PropManager::Instance()->GetPropCount(2), 4);
    // Bought outside the pause, the prop joins the chosen ones directly and not the temporary
    // picks.
    EXPECT_TRUE(PropManager::Instance()->IsPropSelect(2));
    EXPECT_FALSE(PropManager::Instance()->IsTempSelect(2));
    EXPECT_FALSE(Shown(dlg, "BuyPanel"));
    EXPECT_TRUE(Shown(dlg, "GetPanel"));

    // Shown again without parameters: the same prop, back on the offer.
    ui->HideLayer<BuyPropDlg>();
    Run(1);
    // An argument that isn't BuyPropDlgParams is ignored, so the dialog keeps prop 2 and its price
    // of 30.
    Open<BuyPropDlg>(std::string("other"));
    EXPECT_TRUE(Shown(dlg, "BuyPanel"));
    EXPECT_EQ(TextAt(dlg, "BuyPanel/BuyBt/CountText"), "30");

    // From the pause, the prop waits for the end of the pause.
    ui->HideLayer<BuyPropDlg>();
    Run(1);
    app->diamond = 100;
    Open<BuyPropDlg>(BuyPropDlgParams{1, true});
    Click(dlg, "BuyPanel/BuyBt");
    // Prop 1 keeps its table price of 10: 100 - 10 = 90.
    EXPECT_EQ(app->diamond, 90);
    // With the pause flag set, the purchase lands among the temporary picks, which are applied
    // when the pause ends.
    EXPECT_TRUE(PropManager::Instance()->IsTempSelect(1));
    EXPECT_FALSE(PropManager::Instance()->IsPropSelect(1));
    Click(dlg, "GetPanel/OKBt");
    Run(1);
    EXPECT_FALSE(UIManager::IsShowLayer(dlg));
}

TEST_F(LevelDlgsTest, DescriptionsFollowTheEffect) {
    // The number is a fraction written as a whole percentage, so 0.25 gives 25%. An effect outside
    // 0 to 2, such as 7 here, gives an empty text.
    const std::tuple<int32_t, float, const char*> rows[] = {
        {0, 0.1f, "飞船移动速度提升10%"}, {1, 0.25f, "飞船攻击力提升25%"}, {2, 0.4f, "飞船血量提升40%"}, {7, 0.4f, ""}};
    for (const auto& [effect, number, text] : rows) {
        PropConfigData row;
        row.effectEnum = effect;
        row.effectNum = number;
        EXPECT_EQ(BuyPropDlg::DescribeText(row), text) << effect;
    }
}

TEST_F(LevelDlgsTest, ThePropListMakesOneItemPerRowFromTheFirstAndHidesTheRest) {
    engine::GameObject* go = Node(ui->rootList[static_cast<size_t>(LayerEnum::BackLayer)].get(), "PropList");
    // The list's node holds a single PropItem with an icon and a text, which serves as the pattern
    // for further items. It is built before Init is called.
    Add<engine::Image>(go->transform(), "PropItem/IconImg");
    Add<engine::Text>(go->transform(), "PropItem/EffectText");
    auto* list = go->AddComponent<LevelWarPropUI>();
    list->Init();
    const auto& rows = PropManager::Instance()->dataArr;
    ASSERT_GE(rows.size(), 3u);
    // Adds up activeSelf as 0 or 1, so it counts the items the list itself left switched on.
    auto shown = [go] {
        int32_t n = 0;
        for (int32_t i = 0; i < go->transform()->childCount(); ++i) n += go->transform()->GetChild(i)->gameObject()->activeSelf();
        return n;
    };
    // Three rows make three children: the original item serves the first row and two copies are
    // added.
    list->Show({rows[0], rows[1], rows[2]});
    ASSERT_EQ(go->transform()->childCount(), 3);
    EXPECT_EQ(shown(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        engine::Transform* item = go->transform()->GetChild(i);
        EXPECT_EQ(Extension::CsGetComponent<engine::Text>(item, "EffectText")->text(), PropManager::GetPropEffectStr(*rows[i]));
        EXPECT_EQ(Extension::CsGetComponent<engine::Image>(item, "IconImg")->sprite(), PropManager::GetPropIconPath(*rows[i]));
    }
    // A shorter list keeps the three nodes and hides two. Items are filled by position, so the
    // first one now shows the third row.
    list->Show({rows[2]});
    EXPECT_EQ(go->transform()->childCount(), 3);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(Extension::CsGetComponent<engine::Text>(go->transform()->GetChild(0), "EffectText")->text(),
              PropManager::GetPropEffectStr(*rows[2]));
    list->Show({});
    EXPECT_EQ(shown(), 0);
}

class LevelPauseTest : public LevelDlgsTest {
protected:
    // Belongs to the model held in CurShip, so it mustn't be used after the level is unloaded.
    RiskShip* ship = nullptr;

    void SetUp() override {
        LevelDlgsTest::SetUp();
        Write(install / "Resources/Prefabs/Level/Level1_1.prefab.json",
              R"({"root": {"name": "Level1_1", "components": [{"class": "Level"}, {"class": "LevelData"}]}})");
        Write(install / "Resources/Prefabs/Level/Ship/RiskShip2.prefab.json",
              R"({"root": {"name": "RiskShip2", "components": [{"class": "RiskShip"}]}})");
        Scenes(1);
        Write(dir / "Scenes/Navmesh1_1.json", R"({"objects": [{"name": "Nav"}]})");
        BuildData::Record rec = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildShip, 0);
        // The loaded data may have no ship record; one is added then, since the ship's level is
        // read from there.
        if (!rec) {
            rec = std::make_shared<ConstructInfo>();
            rec->type = BuildType::BuildShip;
            rec->id = 0;
            BuildData::Instance()->constructInfos.push_back(rec);
        }
        rec->level = 2;  // blood 180, attack 32, speed 76
        // Every prop unlocked: 1-1 to 1-12 won.
        for (int32_t small = 1; small <= 12; ++small) {
            LevelResultEntry won;
            won.key = Idx(1, small);
            AppData::Instance()->levelResultDict.push_back(won);
        }
        // One piece of prop 1, two of prop 2 and none of prop 3, so a test can use up a prop, keep
        // a rest or find it missing.
        AppData::Instance()->propDict = {{1, 1}, {2, 2}, {3, 0}};
        // Comes after the ship's level, the results and the props are set, because loading reads
        // them. Nothing is chosen yet, so the ship starts with the plain values of its row.
        Levels()->LoadShipAndLevel(Idx(1, 1));
        engine::GameObject* model = RiskShipManager::Instance()->CurShip.get();
        ASSERT_NE(model, nullptr);
        ship = model->GetComponent<RiskShip>();
        ASSERT_NE(ship, nullptr);
    }
    // Cell i of the pause dialog, tapped.
    void Tap(LevelPause* pause, size_t i) {
        // Cells count from 0 and prop ids from 1: cell 0 is prop 1, cell 1 is prop 2 and cell 2 is
        // prop 3.
        ASSERT_LT(i, pause->propUIArr.size());
        pause->propUIArr[i]->OnClick();
    }
};

TEST_F(LevelPauseTest, ContinueAppliesBothPicksOnceAndTheyCannotBeDroppedAfterwards) {
    // Game time stands still as it does in a pause, so the dialog has to open and answer without
    // it; Continue sets the scale back to 1.
    engine::Time::SetTimeScale(0);
    auto* pause = Open<LevelPause>();
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->propUIArr.size(), 6u);
    Tap(pause, 0);  // move +10 %
    Tap(pause, 1);  // attack +10 %
    PropManager* props = PropManager::Instance();
    // A tap only notes the pick. Neither the ship nor the counts change until Continue.
    EXPECT_TRUE(props->IsTempSelect(1) && props->IsTempSelect(2));
    EXPECT_FALSE(props->IsPropSelect(1));
    Click(pause, "ContinueBtn");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(ship->shipProperty->speed, 76 * 1.1f);
    // 32 * 1.1 = 35.2, kept as the whole number 35. One piece of each is used: 1 - 1 = 0 and 2 - 1
    // = 1.
    EXPECT_EQ(ship->shipProperty->attack, 35);
    EXPECT_EQ(props->GetPropCount(1), 0);
    EXPECT_EQ(props->GetPropCount(2), 1);
    // The list has to be empty afterwards, or the next Continue would apply the same picks again.
    EXPECT_TRUE(props->tempSelectPropList.empty());
    Run(1);
    EXPECT_FALSE(UIManager::IsShowLayer(pause));

    // Paused again: the props in use stay picked and refuse a tap.
    Open<LevelPause>();
    EXPECT_TRUE(pause->propUIArr[1]->isSelect);
    Tap(pause, 1);
    EXPECT_TRUE(ShowsNotice("使用中的道具无法取消！"));
    // The refused tap changes neither list: the prop stays in use and doesn't become a temporary
    // pick.
    EXPECT_TRUE(props->IsPropSelect(2));
    EXPECT_FALSE(props->IsTempSelect(2));

    // None held: the purchase dialog, marked as opened from the pause.
    Tap(pause, 2);
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<BuyPropDlg>(); }));
    EXPECT_EQ(ui->GetLayer<BuyPropDlg>()->dlgParams.propId, 3);
    EXPECT_TRUE(ui->GetLayer<BuyPropDlg>()->dlgParams.isInPauseDlg);
}

TEST_F(LevelPauseTest, ExitStopsTheLevelAndLeavesWithoutApplyingOrPaying) {
    size_t stops = 0;
    // Kept in a variable so that the same callable can be passed to both AddEvent and DelEvent.
    auto count = [&stops] { ++stops; };
    EventManager::Instance()->AddEvent(LevelEventKey::StopLevel, this, count);
    engine::Time::SetTimeScale(0);
    const int32_t coins = UserCtrl::Instance()->GetResNum(ResEnum::Coin);
    auto* pause = Open<LevelPause>();
    // Leaves a pick waiting, to show what becomes of it when the player exits instead of
    // continuing.
    Tap(pause, 1);
    Click(pause, "ExitBtn");
    // Taken off right after the exit, because the callable refers to a local of this test.
    EventManager::Instance()->DelEvent(LevelEventKey::StopLevel, this, count);
    EXPECT_EQ(stops, 1u);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(Cur(), nullptr);
    EXPECT_EQ(RiskShipManager::Instance()->CurShip.get(), nullptr);
    // The pick was not used up: both pieces are still held, and it stays among the temporary
    // picks.
    EXPECT_EQ(PropManager::Instance()->GetPropCount(2), 2);
    EXPECT_TRUE(PropManager::Instance()->IsTempSelect(2));
    // The way back to the Game scene takes some frames, unlike the unloading of the level and the
    // ship, which is checked without a wait.
    ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene()->name() == "Game"; }, 60));
    Run(1);
    EXPECT_FALSE(UIManager::IsShowLayer(pause));
    // An exit is neither a win nor a loss: no result appears, and the coins stay as they were.
    EXPECT_FALSE(UIManager::IsShowLayer(result));
    EXPECT_EQ(UserCtrl::Instance()->GetResNum(ResEnum::Coin), coins);
}

}  // namespace
}  // namespace exploration_test
