// Around a run: the result's stored wins and its rewards, the detail's
// explore button and prop slots, the map's buttons and the ship manager.
#include "tests/game/exploration/LevelDlgFixture.h"

#include "engine/host/HostBridge.h"
#include "engine/storage/SaveStore.h"
#include "game/core/App.h"
#include "game/core/UserCtrl.h"
#include "game/ui/CollectDlg.h"
#include "game/economy/WarehouseMgr.h"
#include "game/exploration/LevelDetail.h"
#include "game/exploration/LevelMap.h"
#include "game/exploration/LevelResult.h"
#include "game/exploration/PropManager.h"
#include "game/exploration/RiskShip.h"
#include "game/station/BuildData.h"

namespace exploration_test {
namespace {

class LevelAroundTest : public LevelFixture {
protected:
    // SetUp doesn't install it; a test that needs a host sets it itself, and TearDown clears it
    // either way.
    std::shared_ptr<QuietHost> host = std::make_shared<QuietHost>();

    void SetUp() override {
        LevelFixture::SetUp();
        // The targets of 1-1 and 1-2: two ore, half the hull, 60 s.
        for (const char* level : {"1_1", "1_2", "1_6", "1_6_1"})
            Write(install / (std::string("Resources/Prefabs/Level/Level") + level + ".prefab.json"),
                  std::string(R"({"root": {"name": "Level)") + level +
                      R"(", "components": [{"class": "Level"}, {"class": "LevelData", "fields": )"
                      R"({"levelTarget": {"collectCount": 2, "remainHp": 0.5, "scanTime": 60}}}]}})");
        Scenes(1);
        // These tests load no level but 1-1, so one navmesh scene is enough.
        Write(dir / "Scenes/Navmesh1_1.json", R"({"objects": [{"name": "Nav"}]})");
        // A run costs 4, so this covers five entries unless a test sets its own amount.
        UserData::Instance()->stamina = 20;
    }
    void TearDown() override {
        engine::World::Get().SetMessageSource(nullptr);
        engine::HostBridge::SetHost(nullptr);
        // Empties the queue, so a message posted here isn't delivered in the next test.
        engine::HostBridge::TakeMessages();
        LevelFixture::TearDown();
    }

    // A run of 1-1 ended with these values.
    void Finish(bool win, int32_t ore, float hp, float seconds) {
        // Unloads the run before this one, which lets a test call Finish several times in a row.
        Levels()->UnloadOldLevel();
        Levels()->LoadShipAndLevel(Idx(1, 1));
        Level* level = Cur();
        ASSERT_NE(level, nullptr);
        // Nothing is played: the counters are written straight into the level and the HUD, and
        // ending the level builds its result from them. They have to be set before LevelSuccess or
        // LevelFail.
        level->collectMineCount = ore;
        hud->hpRate = hp;
        level->levelUseTime = seconds;
        if (win) level->LevelSuccess();
        else level->LevelFail();
        // Time for the result dialog to appear. The assertion after it ends this helper but not
        // the calling test.
        Run(1.2);
        ASSERT_TRUE(UIManager::IsShowLayer(result));
    }
    // A dialog registered after the layer manager's first frame.
    template <class T>
    T* Register(engine::GameObject* go, LayerEnum layer = LayerEnum::NormalLayer) {
        T* dlg = go->AddComponent<T>();
        dlg->layerEnum = layer;
        // The dictionary is keyed by type, which is how ShowLayer<T> finds the dialog.
        // InitProperty runs while the object is still active, and the object is then switched off
        // so that the first ShowLayer is a real showing.
        ui->layerDictList[static_cast<size_t>(layer)].Set(typeid(T), dlg);
        dlg->InitProperty();
        go->SetActive(false);
        return dlg;
    }
    engine::GameObject* DlgObject(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->transform()->SetParent(ui->rootList[static_cast<size_t>(LayerEnum::NormalLayer)].get(), false);
        return go;
    }
    static int32_t Coins() { return UserCtrl::Instance()->GetResNum(ResEnum::Coin); }
};

TEST_F(LevelAroundTest, AWinIsStoredFirstWithAnyStarsAndLaterOnlyWithMore) {
    // Inside this test the name Run means this struct and hides the fixture's Run(seconds).
    struct Run {
        bool win;
        int32_t ore;
        float hp;
        float seconds;
        int32_t storedOre;  // -1: nothing stored
        int32_t stars;
    };
    struct Case {
        const char* name;
        std::vector<Run> runs;
    };
    // Stars count the targets met. In the first case 2 ore and 10 s meet two, while a hull of 0.4
    // misses 0.5. The second run also has two, by hull and time, so the tie leaves the stored ore
    // at 2. The third meets all three and replaces it with 3.
    const Case cases[] = {
        {"2 of 3, then 2, then 3",
         {{true, 2, 0.4f, 10, 2, 2}, {true, 0, 0.6f, 10, 2, 2}, {true, 3, 0.6f, 10, 3, 3}}},
        // The first win opens the next level even without a star.
        {"zero stars", {{true, 0, 0.1f, 100, 0, 0}, {true, 0, 0.1f, 90, 0, 0}}},
        {"a loss", {{false, 2, 0.6f, 10, -1, 0}}},
    };
    // The main-line tasks hear each win with its level.
    int32_t wins = 0;
    EventManager::Instance()->AddEvent("EventMainRiskLevelTaskCount", this, [&](LevelIdx idx) {
        if (idx.SameAs(Idx(1, 1))) ++wins;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case starts with nothing stored, while its runs build on one another's result.
        AppData::Instance()->levelResultDict.clear();
        for (const Run& r : c.runs) {
            // The counter goes on across runs and cases, so the difference is compared.
            const int32_t winsBefore = wins;
            Finish(r.win, r.ore, r.hp, r.seconds);
            EXPECT_EQ(wins - winsBefore, r.win ? 1 : 0);
            const LevelTarget* stored = Levels()->GetLevelResult(Idx(1, 1));
            if (r.storedOre < 0) {
                EXPECT_EQ(stored, nullptr);
                continue;
            }
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->collectCount, r.storedOre);
            EXPECT_EQ(Levels()->GetLevelStarNum(Idx(1, 1)), r.stars);
        }
        // A better win replaces the entry of its level instead of adding a second one; a loss
        // leaves the list empty.
        EXPECT_LE(AppData::Instance()->levelResultDict.size(), 1u);
    }
}

TEST_F(LevelAroundTest, EachShowingPaysOneExitAndALateAdPaysAndLoadsNothing) {
    engine::HostBridge::SetHost(host);
    // Posted host messages reach their objects during a frame through this source, so a test runs
    // frames after it posts one.
    engine::World::Get().SetMessageSource([](engine::World& w) { engine::HostBridge::Deliver(w); });
    SDKControl* sdk = SDKControl::Instance();
    struct Case {
        const char* name;
        bool adMode;
        bool doubleFirst;
        int32_t coins;  // 1-1 pays 110
    };
    // The win credits 110 by itself. With ads off, doubling pays a second 110 at once: 220. With
    // ads on, doubling waits for the ad's message, and going back first gives that up: 110. In the
    // last case no ad was asked for, so the message posted below must change nothing.
    for (const Case c : {Case{"double", false, true, 220}, Case{"back, then a late ad", true, true, 110},
                         Case{"back twice", true, false, 110}}) {
        SCOPED_TRACE(c.name);
        sdk->ad_mode = c.adMode;
        const int32_t before = Coins();
        Finish(true, 2, 0.6f, 10);
        if (c.doubleFirst) result->OnDoubleRewardBtClick();
        // Pressed twice with no frame between, as a fast double tap would do; the second press
        // mustn't pay or leave again.
        result->OnBackBtClick();
        result->OnBackBtClick();
        ASSERT_TRUE(FramesUntil([] { return !Levels()->IsInLevelScene; }, 60));
        Frames(3);
        // Posted after the level scene is gone, so it stands for an ad that ends too late. The
        // frames after it give a wrong payment or a level load time to show.
        engine::HostBridge::PostMessage("SDKControl", "adReward", std::string());
        Frames(3);
        EXPECT_EQ(Coins() - before, c.coins);
        EXPECT_FALSE(Levels()->IsInLevelScene);
        EXPECT_EQ(Cur(), nullptr);
        // The doubled reward came from a copy: the next showing offers 110 again.
        EXPECT_EQ(Levels()->GetLevelConfigData(Idx(1, 1))->rewardGoods[0].count, 110);
    }
}

TEST_F(LevelAroundTest, AWinsRewardIsCreditedAndStoredAsTheResultShowsAndTheWayBackPaysNothingMore) {
    const int32_t before = Coins();
    Finish(true, 2, 0.6f, 10);
    // Nothing pressed: the 110 coins of 1-1 are the player's and on disk already.
    EXPECT_EQ(Coins() - before, 110);
    // The test asks for no save itself, so the coins can be in the stored text only if the win
    // wrote them.
    const std::string stored = engine::SaveStore::Current().LoadText("UserData").value_or("");
    EXPECT_NE(stored.find("\"coin\":" + std::to_string(Coins())), std::string::npos) << stored;
    result->OnBackBtClick();
    ASSERT_TRUE(FramesUntil([] { return !Levels()->IsInLevelScene; }, 60));
    Frames(3);
    EXPECT_EQ(Coins() - before, 110);
}

TEST_F(LevelAroundTest, TheFlightBackAtTheStationOnlyShowsTheRewardCreditedAtTheWin) {
    engine::GameObject* layer = DlgObject("CollectDlg");
    engine::GameObject* icon = engine::GameObject::Create("Coin");
    icon->AddComponent<engine::RectTransform>();
    // The icon hangs under the dialog before Register, so it is there when InitProperty runs.
    icon->transform()->SetParent(layer->transform(), false);
    icon->AddComponent<BaseCollect>()->type = ResEnum::Coin;
    Register<CollectDlg>(layer, LayerEnum::TopLayer);
    // Taken before the run, so every check below compares the same total: one payment of 110,
    // whichever step might add another.
    const int32_t before = Coins();
    Finish(true, 2, 0.6f, 10);
    EXPECT_EQ(Coins() - before, 110);
    // The flights show while a HUD does.
    ui->ShowLayer<LevelWarLayer>(Idx(1, 1));
    result->OnBackBtClick();
    ASSERT_TRUE(FramesUntil([] { return !Levels()->IsInLevelScene; }, 60));
    // The way back flew the coins: their landing paid nothing more.
    EXPECT_FALSE(static_cast<bool>(Levels()->showRewardAction));
    Frames(3);
    EXPECT_EQ(Coins() - before, 110);
    // Long enough for the coins to land, so a payment made on landing would show in the last
    // check.
    Run(3);
    EXPECT_EQ(Coins() - before, 110);
}

TEST_F(LevelAroundTest, AWinPaysAtOnceWithGoodsInTheWarehouseAndPlayAgainPaysNothingMore) {
    auto row = Levels()->GetLevelConfigData(Idx(1, 1));
    ASSERT_NE(row, nullptr);
    // The row belongs to the loaded table, so its goods are copied here and put back right after
    // the win. That is early enough because the win has paid by then, and it happens even if an
    // assertion in Finish fails.
    const std::vector<GoodsInfo> shipped = row->rewardGoods;
    // Two pieces of goods 1100 go to the warehouse, and the second entry raises the coins by 5.
    row->rewardGoods = {GoodsInfo{1100, 0, 2}, GoodsInfo{0, 0, 5}};
    const int32_t coins = Coins();
    Finish(true, 2, 0.6f, 10);
    row->rewardGoods = shipped;
    EXPECT_EQ(WarehouseMgr::Instance()->GetGoodsTotalNum(1100), 2);
    EXPECT_EQ(Coins() - coins, 5);
    // Exactly the cost of one run: playing again is allowed and leaves 0.
    UserData::Instance()->stamina = 4;
    result->OnAgainBtClick();
    EXPECT_EQ(WarehouseMgr::Instance()->GetGoodsTotalNum(1100), 2);
    EXPECT_EQ(Coins() - coins, 5);
    EXPECT_EQ(UserData::Instance()->stamina, 0);
    EXPECT_FALSE(UIManager::IsShowLayer(result));
    ASSERT_NE(Cur(), nullptr);
    EXPECT_TRUE(Cur()->IsStart);
    // Without stamina the next play-again does nothing.
    Cur()->LevelSuccess();
    Run(0.1);
    result->OnAgainBtClick();
    EXPECT_TRUE(UIManager::IsShowLayer(result));
    EXPECT_EQ(WarehouseMgr::Instance()->GetGoodsTotalNum(1100), 2);
}

TEST_F(LevelAroundTest, TheExploreButtonSpendsTheStaminaOnceAndEntersTheLevel) {
    auto* detail = Register<LevelDetail>(DlgObject("LevelDetail"));
    ui->ShowLayer<LevelDetail>(Idx(1, 1));
    // Two taps with no frame between them cost one run: 20 - 4 = 16, not 12.
    detail->OnExploreBtClick();
    detail->OnExploreBtClick();
    EXPECT_EQ(UserData::Instance()->stamina, 16);
    // Entering the level takes a number of frames, so the test waits for the level to exist before
    // it looks at the index.
    ASSERT_TRUE(FramesUntil([] { return Cur() != nullptr; }, 60));
    EXPECT_TRUE(Levels()->CurLevelIdx.SameAs(Idx(1, 1)));
    EXPECT_FALSE(UIManager::IsShowLayer(detail));

    // Not enough: a notice, nothing spent, and the button answers again.
    UserData::Instance()->stamina = 3;
    ui->ShowLayer<LevelDetail>(Idx(1, 1));
    detail->OnExploreBtClick();
    EXPECT_TRUE(ShowsNotice("体力不足!"));
    EXPECT_EQ(UserData::Instance()->stamina, 3);
    EXPECT_FALSE(detail->isClickStartBt);
}

TEST_F(LevelAroundTest, ChosenPropsHeldBoostTheShipOnceAndTheChoiceEndsWithTheRun) {
    Write(install / "Resources/Prefabs/Level/Ship/RiskShip2.prefab.json",
          R"({"root": {"name": "RiskShip2", "components": [{"class": "RiskShip"}]}})");
    // Ship level 2: blood 180, attack 32, speed 76 (76.0 in the row).
    BuildData::Record ship = BuildData::Instance()->GetConstructInfoByTypeAndId(BuildType::BuildShip, 0);
    // Added only when the loaded data has no ship record. The record is shared with BuildData, so
    // changing its level here changes what the ship manager reads.
    if (!ship) {
        ship = std::make_shared<ConstructInfo>();
        ship->type = BuildType::BuildShip;
        ship->id = 0;
        BuildData::Instance()->constructInfos.push_back(ship);
    }
    ship->level = 2;
    // Maps a prop's id to the number held.
    AppData::Instance()->propDict = {{1, 2}, {2, 0}};
    PropManager* props = PropManager::Instance();
    props->UpdateSelectProp(1, true);  // move +10 %, two held
    props->UpdateSelectProp(2, true);  // attack +10 %, none held
    // Loading the level is the step that uses the chosen props: it takes one piece of each held
    // prop and drops a choice with none held.
    Levels()->LoadShipAndLevel(Idx(1, 1));
    engine::GameObject* model = RiskShipManager::Instance()->CurShip.get();
    ASSERT_NE(model, nullptr);
    RiskShip* riskShip = model->GetComponent<RiskShip>();
    ASSERT_NE(riskShip, nullptr);
    // Blood and attack keep the row's values, since no attack prop was held. The speed is 76 * 1.1
    // = 83.6, and the count of prop 1 goes from 2 to 1.
    EXPECT_EQ(riskShip->shipProperty->blood, 180);
    EXPECT_EQ(riskShip->shipProperty->attack, 32);
    EXPECT_FLOAT_EQ(riskShip->shipProperty->speed, 76 * 1.1f);
    EXPECT_EQ(props->GetPropCount(1), 1);
    EXPECT_EQ(props->GetAllSelectProp(), std::vector<int32_t>{1});
    Levels()->UnloadOldLevel();
    EXPECT_TRUE(props->GetAllSelectProp().empty());
    EXPECT_EQ(RiskShipManager::Instance()->CurShip.get(), nullptr);

    // Without a row for the saved level the defaults stay.
    ship->level = 99;
    // Worked out again from the saved level at this call, so no ship has to be loaded.
    const ShipProperty defaults = RiskShipManager::ShipPropertyOfSavedLevel();
    EXPECT_EQ(defaults.blood, 80);
    EXPECT_EQ(defaults.attack, 20);
    EXPECT_FLOAT_EQ(defaults.speed, 75);
}

TEST_F(LevelAroundTest, AChapterCountsItsHiddenBranchSoAWonWayShowsIt) {
    UserData::Instance()->technologyLevel = 10;
    UserData::Instance()->isChangeRiskGuide = true;
    engine::GameObject* mapObject = DlgObject("LevelMap");
    engine::Transform* content = mapObject->transform();
    // Each node becomes the parent of the next, so content ends at Chapter0, where the buttons are
    // placed.
    for (const char* part : {"Scroll View", "Viewport", "Content", "Chapter0"}) {
        engine::GameObject* go = engine::GameObject::Create(part);
        go->AddComponent<engine::RectTransform>();
        go->transform()->SetParent(content, false);
        content = go->transform();
    }
    // Makes a map button with three star slots, each holding a "Lit" child that is switched on for
    // an earned star. The first index is the button's own level, the second the level that has to
    // be won before it.
    auto button = [&](LevelIdx idx, LevelIdx last) {
        engine::GameObject* go = engine::GameObject::Create("Bt" + idx.ToString());
        go->transform()->SetParent(content, false);
        auto* bt = go->AddComponent<LevelMapBt>();
        bt->levelIdx = idx;
        bt->lastLevelIdx = last;
        engine::GameObject* stars = engine::GameObject::Create("Stars");
        stars->transform()->SetParent(go->transform(), false);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot = engine::GameObject::Create("Slot");
            slot->transform()->SetParent(stars->transform(), false);
            engine::GameObject::Create("Lit")->transform()->SetParent(slot->transform(), false);
        }
        return bt;
    };
    // The two form a chain: 1-6 waits for 1-5, and the branch 1-6-1 waits for 1-6.
    LevelMapBt* main = button(Idx(1, 6), Idx(1, 5));
    LevelMapBt* branch = button(Idx(1, 6, 1), Idx(1, 6));
    // Registered after the buttons are in the tree, because Register runs InitProperty.
    auto* map = Register<LevelMap>(mapObject);
    ui->ShowLayer<LevelMap>();
    EXPECT_FALSE(branch->gameObject()->activeSelf());
    EXPECT_FALSE(main->IsUnlock);
    // The hidden branch counts too: 2 buttons * 3 stars = 6.
    EXPECT_EQ(map->GetMaxStarNum(), 6);

    // Ore and time meet their targets and the hull is left unset, so this win is worth two stars.
    LevelTarget won;
    won.collectCount = 2;
    won.scanTime = 10;
    LevelResult::ReplaceLevelResultInAppData(Idx(1, 6), won);
    // The result was written without going through a run, so the map is hidden and shown again to
    // read it.
    ui->HideLayer<LevelMap>();
    Frame();
    ui->ShowLayer<LevelMap>();
    EXPECT_TRUE(branch->gameObject()->activeSelf());
    EXPECT_TRUE(branch->IsUnlock);
    // 1-5 is still not won; the branch is open because its own condition, a win of 1-6, now holds.
    EXPECT_EQ(map->GetNewestUnlockBt(), branch);
    EXPECT_EQ(main->StarNum, 2);
    EXPECT_EQ(map->GetCurStarNum(), 2);
    // With two stars, slots 0 and 1 are lit. The checks take both sides of the border: slot 1 on,
    // slot 2 off.
    engine::Transform* slots = main->transform()->Find("Stars");
    EXPECT_TRUE(slots->GetChild(1)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(slots->GetChild(2)->GetChild(0)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace exploration_test
