/*
 * Builds the resource bar, the flying-goods layer, the side tips and the main screen node by node
 * in code, then drives them with events, direct calls and simulated time. HudTest makes the UI
 * root in its set-up, and its builders must run before the Frame that starts the placed layers;
 * MainLayerTest adds a ready main screen and a notice dialog. A test then shows a layer or
 * deliberately leaves it hidden, triggers something, and reads texts, positions and active flags
 * back. Waits are a little longer than the duration under test, so a changed animation time has to
 * be matched by the Run values here.
 */
#include "HudFixture.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/UserData.h"
#include "game/exhibition/ShowCollectTip.h"
#include "game/exhibition/SideTips.h"
#include "game/architecture/ArchitectureChangeTip.h"
#include "game/ui/CollectDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/NoticeDlg.h"
#include "game/ui/ResTopLayer.h"

using namespace game;
using ui_test::HudFixture;

namespace {

// The order counts: the unlock check compares a list of flags built by walking this array, so
// Steel must stay first and PaperChip last, or the expected true values move.
const char* const kResGroups[] = {"Steel", "Spar", "Titanium", "Magnesium", "ConverterMaterial", "PaperChip"};

// Sets up the tables and the UI root shared by the HUD tests. The builders place layers without
// showing them, because several tests depend on the difference between a layer that exists and one
// that is shown.
class HudTest : public HudFixture {
protected:
    // Null until SetUp has run. The builders pass it on to PlaceDlg, so they can be called from a
    // test body or from a derived SetUp after the base one.
    UIManager* ui = nullptr;

    // Places the bar with the labels and icons the tests read, and leaves showing it to the
    // caller. That matters to the flights: with the bar placed but not shown, a collected amount
    // is handed over without any icon flying.
    ResTopLayer* TopBar() {
        auto* top = PlaceDlg<ResTopLayer>(ui, LayerEnum::TipLayer, "ResTopLayer");
        for (const char* path : {"HeadBg/LevelText", "HeadBg/Coin/Text", "HeadBg/Diamond/Text"})
            Add<engine::Text>(top->transform(), path);
        Node(top->transform(), "HeadBg/Coin/Icon");
        Node(top->transform(), "HeadBg/ResGroup/HeadIcon");
        // Each group gets a label for the amount and an icon as flight target. HeadIcon, made
        // above, is the target for resources that have no group in this list.
        for (const char* g : kResGroups) {
            Add<engine::Text>(top->transform(), std::string("HeadBg/ResGroup/") + g + "/Text");
            Node(top->transform(), std::string("HeadBg/ResGroup/") + g + "/Icon");
        }
        return top;
    }

    // The fly layer with a coin icon, a tip and a target; flights show only
    // while the top bar is shown.
    CollectDlg* FlyLayer() {
        auto* dlg = PlaceDlg<CollectDlg>(ui, LayerEnum::TopLayer, "CollectDlg");
        Add<engine::Image>(dlg->transform(), "Coin")->SetSprite("Prefabs/UI/Sprite/coin");
        // The same path as the line before, so image and collect component end up on one node.
        // This template counts as a BaseCollect itself, which is why the test without flights
        // still finds one in the world.
        Add<BaseCollect>(dlg->transform(), "Coin")->type = ResEnum::Coin;
        engine::GameObject* tip = Node(dlg->transform(), "Tip");
        tip->AddComponent<engine::CanvasGroup>();
        Add<engine::Text>(tip->transform(), "Text");
        Add<engine::Image>(tip->transform(), "Image");
        // The reference is wired by hand after the tip's children exist. The tests read the tip's
        // text, height and active flag through it.
        dlg->originTip = engine::Ref<engine::Transform>(tip->transform());
        Node(dlg->transform(), "Target");
        return dlg;
    }

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        // A single node with a RectTransform is enough for the landing flash: the tests check only
        // that instances of it reach the pool, not how it looks.
        Write(install / "Resources/Prefabs/Scene/effect/KnockEffect.prefab.json",
              R"({"root": {"name": "KnockEffect", "components": [{"class": "RectTransform"}]}})");
        ui = UiRoot();
    }
};

}  // namespace

// Sends wallet events to the bar and reads the labels back, then unlocks two groups and asks for
// flight targets.
TEST_F(HudTest, TopBarLabelsFollowTheWallet) {
    // Both numbers are shortened to thousands: 1500 / 1000 gives 1.5K and 20000 / 1000 gives 20K.
    EXPECT_EQ(ResTopLayer::CappedText(1500, 20000), "1.5K/20K");
    ResTopLayer* top = TopBar();
    Frame();
    // The steel event below carries the amount alone. The capacity behind the slash comes from the
    // user data, so it has to be set before that event.
    UserData::Instance()->steelAccommodate = 20000;
    ui->ShowLayer<ResTopLayer>();
    // The edges of the coin format: a single digit is padded to two, thousands are separated by
    // commas up to 9,999,999, and from 10,000,000 on the number is cut to millions, here 10M.
    const std::pair<int32_t, const char*> coins[] = {
        {0, "00"}, {7, "07"}, {1234, "1,234"}, {9999999, "9,999,999"}, {10000000, "10M"}};
    for (const auto& [coin, text] : coins) {
        EventManager::Instance()->TriggerEvent("UpdateCoin", coin);
        EXPECT_EQ(TextAt(top->transform(), "HeadBg/Coin/Text"), text) << coin;
    }
    // Heard while hidden too.
    ui->HideLayer<ResTopLayer>();
    EventManager::Instance()->TriggerEvent("UpdateSteel", 1500);
    EXPECT_EQ(TextAt(top->transform(), "HeadBg/ResGroup/Steel/Text"), "1.5K/20K");
    // Paper chips have no capacity and no shortening: 12345 appears without slash, comma or K.
    EventManager::Instance()->TriggerEvent("UpdatePaperChip", 12345);
    EXPECT_EQ(TextAt(top->transform(), "HeadBg/ResGroup/PaperChip/Text"), "12345");

    // Only the unlocked groups show; every target is there regardless.
    EventManager::Instance()->TriggerEvent("AddUnlockRes", std::vector<ResEnum>{ResEnum::Steel, ResEnum::PaperChip});
    // Reads each group's own active flag in the order of kResGroups, so the two unlocked ones give
    // true at index 0 and index 5.
    std::vector<bool> shown;
    for (const char* g : kResGroups)
        shown.push_back(top->transform()->Find(std::string("HeadBg/ResGroup/") + g)->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, true}));
    // The ConverterMaterial group was just found hidden, yet its own icon is returned and not the
    // fallback.
    EXPECT_EQ(top->GetResFlyTarget(ResEnum::ConverterMaterial)->gameObject()->name(), "Icon");
    // Stamina and the resource number 1100 have no group on the bar, so both fall back to
    // HeadIcon.
    EXPECT_EQ(top->GetResFlyTarget(ResEnum::Stamina)->gameObject()->name(), "HeadIcon");
    EXPECT_EQ(top->GetResFlyTarget(static_cast<ResEnum>(1100))->gameObject()->name(), "HeadIcon");
}

// The callback must run during ShowCollect2D itself, once, with the full amount and isLast set.
// Splitting the amount over the landings would lose part of it if the player quit in mid-flight.
TEST_F(HudTest, AFlightHandsOverTheWholeAmountAtItsStartAndItsLandingsPayNothing) {
    CollectDlg* dlg = FlyLayer();
    TopBar();
    Frame();
    ui->ShowLayer<ResTopLayer>();
    // The amounts lie below, at and above ten icons, and include zero and a negative one: 0 and -3
    // are also reported once, unchanged.
    for (const int32_t goods : {1, 5, 11, 25, 1000, 0, -3}) {
        // The callback holds a reference to this vector, which dies with the loop pass. The flight
        // therefore has to be over within the 1.2 s run below.
        std::vector<std::pair<int32_t, bool>> parts;
        dlg->ShowCollect2D(ResEnum::Coin, glm::vec3(0), goods, 1,
                           [&parts](int32_t part, bool isLast) { parts.emplace_back(part, isLast); });
        // A quit now stores the whole amount: nothing is left to the landing.
        EXPECT_EQ(parts, (std::vector<std::pair<int32_t, bool>>{{goods, true}})) << goods;
        Run(1.2);
        EXPECT_EQ(parts.size(), 1u) << goods;
    }
    // Ten icons were made once and flew again from the pool; each landing flashed the target.
    EXPECT_EQ(CountInWorld<BaseCollect>(), 10u);
    // Pooled gives a pointer, so null is ruled out with an ASSERT before the list is read.
    const auto* knocks = PoolManager::Instance()->Pooled(CollectDlg::KnockSign);
    ASSERT_NE(knocks, nullptr);
    EXPECT_FALSE(knocks->empty());
}

// Leaves out the ShowLayer call for the bar. The amount must still be paid at once and in full,
// although no icon is copied and no tip appears.
TEST_F(HudTest, WithoutAHudLayerTheWholeAmountLandsAtOnce) {
    CollectDlg* dlg = FlyLayer();
    TopBar();
    Frame();
    std::vector<std::pair<int32_t, bool>> parts;
    dlg->ShowCollect2D(ResEnum::Coin, glm::vec3(0), 25, 10,
                       [&parts](int32_t part, bool isLast) { parts.emplace_back(part, isLast); });
    EXPECT_EQ(parts, (std::vector<std::pair<int32_t, bool>>{{25, true}}));
    // Long enough for a flight and a tip to have ended, so a late second payment would show up in
    // parts.
    Run(2.5);
    EXPECT_EQ(parts.size(), 1u);
    EXPECT_EQ(CountInWorld<BaseCollect>(), 1u);  // the template only
    EXPECT_FALSE(dlg->originTip->gameObject()->activeSelf());
}

// Follows one tip through its life: it starts 30 above the given point, has risen to 100 after one
// second, and lies in the pool after two.
TEST_F(HudTest, TipRisesWithTheAmountAndIsGoneAfterTwoSeconds) {
    CollectDlg* dlg = FlyLayer();
    TopBar();
    Frame();
    ui->ShowLayer<ResTopLayer>();
    // The tip is shown over the main screen only; its text and rise do not depend on that.
    dlg->ShowCollect2D(ResEnum::Coin, glm::vec3(0), 25, 10, nullptr);
    // The first tip shown is the template itself, so its text and height can be read through
    // originTip.
    engine::Transform* tip = dlg->originTip.get();
    EXPECT_EQ(TextAt(tip, "Text"), "x25");
    EXPECT_FLOAT_EQ(tip->localPosition().y, 30.0f);
    Run(1.05);
    EXPECT_NEAR(tip->localPosition().y, 100.0f, 0.01f);
    Run(1.0);
    // 1.05 s and 1.0 s have passed, just over the two seconds. The pooled tip is the one the next
    // call takes out again.
    EXPECT_EQ(dlg->tipPools.size(), 1u);

    // A scene point goes through the cameras: with no main camera it lands at (0, -1).
    dlg->ShowCollect3D(ResEnum::Coin, glm::vec3(50, 60, 70), 3, 3, nullptr);
    // The tip starts 30 above the point, and -1 + 30 gives 29. The scene position (50, 60, 70) has
    // no influence without a main camera.
    EXPECT_EQ(dlg->originTip->localPosition(), glm::vec3(0, 29, 0));
}

// Refresh must move the tip to the front of its siblings and restack the group, while OnClick
// hides it and sends it to the back.
TEST_F(HudTest, RefreshedTipGoesFirstAndTheOthersStackUpward) {
    engine::GameObject* group = Node(ui->transform(), "LeftBottom");
    Add<ArchitectureChangeTip>(group->transform(), "ArchitectureChangeTip");
    Add<AlienShowTip>(group->transform(), "AlienShowTip");
    Add<ShowPropTip>(group->transform(), "ShowPropTip");
    auto* collect = Add<ShowCollectTip>(group->transform(), "ShowCollectTip");
    Add<engine::Text>(collect->transform(), "Text");
    // Passing true includes inactive tips in the search. Each tip is initialised by hand before
    // the first Refresh.
    for (auto* tip : group->GetComponentsInChildren<BaseChangeTip>(true)) tip->Init();
    // ShowPropTip is last once the refreshed tip has gone first.
    dynamic_cast<engine::RectTransform*>(group->transform()->GetChild(2))->SetAnchoredPosition({5, 999});
    // The children were created as Architecture, Alien, ShowProp, Collect; after this call Collect
    // comes first and the others move back by one.
    collect->Refresh();
    EXPECT_EQ(group->transform()->GetChild(0), collect->transform());
    std::vector<float> ys;
    for (int32_t i = 0; i < 4; ++i)
        ys.push_back(dynamic_cast<engine::RectTransform*>(group->transform()->GetChild(i))->anchoredPosition().y);
    // The first three stand 100 apart, starting at -246. ShowPropTip keeps the 999 set above,
    // which proves that the stacking leaves its position alone.
    EXPECT_EQ(ys, (std::vector<float>{-246, -146, -46, 999}));
    EXPECT_TRUE(collect->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(collect->transform(), "Text"), "收取金币");

    // A press hides it and puts it last.
    collect->OnClick();
    EXPECT_FALSE(collect->gameObject()->activeSelf());
    EXPECT_EQ(group->transform()->GetChild(3), collect->transform());
}

namespace {

// Adds a main screen with its groups, buttons and goods image to the HUD set-up, so each test
// starts with the screen placed but not yet shown.
class MainLayerTest : public HudTest {
protected:
    MainLayer* main = nullptr;

    // The base set-up has to come first because it creates the UI root that PlaceDlg needs. The
    // closing Frame runs once all widgets exist.
    void SetUp() override {
        HudTest::SetUp();
        main = PlaceDlg<MainLayer>(ui, LayerEnum::BackLayer, "MainLayer");
        for (const char* g : {"LeftTop", "RightTop", "Bottom", "RightBottom", "LeftBottom"}) Node(main->transform(), g);
        for (const char* b : {"Bottom/OrderBt", "Bottom/StorageBt", "Bottom/ExploreBt"})
            Add<engine::Button>(main->transform(), b);
        // Goes onto the OrderBt node that already has a button; the hint test fetches this
        // animator through main->orderBt.
        Add<engine::Animator>(main->transform(), "Bottom/OrderBt");
        Node(main->transform(), "Bottom/GuideAni");
        // The template for flying goods. Its two children are switched during a flight: tuowei_02
        // is off and KnockEffect on once the image has landed.
        Add<engine::Image>(main->transform(), "GoodsImg");
        Node(main->transform(), "GoodsImg/tuowei_02");
        Node(main->transform(), "GoodsImg/KnockEffect");
        Notices();
        Frame();
    }
    NoticeDlg* Notices() {
        auto* notice = PlaceDlg<NoticeDlg>(ui, LayerEnum::TipLayer, "NoticeDlg");
        notice->gameObject()->AddComponent<engine::Image>();
        Add<engine::Text>(notice->transform(), "NoticeText");
        return notice;
    }
};

}  // namespace

// Steps one main screen through slide-in, the two idle hints and slide-out. The waits add up, so
// changing one Run shifts all later checks.
TEST_F(MainLayerTest, GroupsSlideInAndTheHintsComeAfterTheirIdleTimes) {
    ui->ShowLayer<MainLayer>();
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(main->bottom.get())->anchoredPosition(), glm::vec2(0, -300));
    Run(0.6);
    EXPECT_EQ(main->bottom->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_TRUE(main->leftTop->gameObject()->activeSelf());  // the tutorial counts as done

    // The animator exists from the start but is held at speed 0; the hint begins when its speed
    // becomes 1.
    engine::Animator* hint = main->orderBt->gameObject()->GetComponent<engine::Animator>();
    EXPECT_EQ(hint->speed(), 0.0f);
    // 0.6 + 7.0 gives 7.6 s, still short of the 8 s. The next 1.1 s bring it to 8.7 s.
    Run(7.0);
    EXPECT_FALSE(main->guideAniGo->activeSelf());
    Run(1.1);  // 8 s shown without a press
    EXPECT_TRUE(main->guideAniGo->activeSelf());
    // Press and release get a frame each, so both are seen as separate input. The press takes the
    // guide animation away again.
    engine::Input::InjectPointerDown(5, 5);
    Frame();
    engine::Input::InjectPointerUp(5, 5);
    Frame();
    EXPECT_FALSE(main->guideAniGo->activeSelf());
    EXPECT_FALSE(main->isClickStarMapBt);
    // The sum is now 0.6 + 7.0 + 1.1 + 1.5 = 10.2 s plus two frames. The press in between did not
    // restart this second wait.
    Run(1.5);  // 10 s after the set-up
    EXPECT_TRUE(main->isClickStarMapBt);
    EXPECT_EQ(hint->speed(), 1.0f);

    // Hidden, the groups slide out and the screen goes after 0.5 s.
    ui->HideLayer<MainLayer>();
    // Hiding is not immediate: the object must stay active while its groups slide out.
    EXPECT_TRUE(main->gameObject()->activeSelf());
    Run(0.55);
    EXPECT_FALSE(ui->IsShowLayer<MainLayer>());
    EXPECT_EQ(main->bottom->anchoredPosition(), glm::vec2(0, -300));
}

// Pressing explore below level three names the level, and at level three the locked district.
// Nothing but the level changes between the two cases, so the level is checked first.
TEST_F(MainLayerTest, ExploreIsRefusedBelowLevelThreeAndWhileItsDistrictIsLocked) {
    ui->ShowLayer<MainLayer>();
    Run(0.6);
    NoticeDlg* notice = ui->GetLayer<NoticeDlg>();
    const std::pair<int32_t, const char*> cases[] = {{2, "请先将科技中心提升到3级"}, {3, "区域未解锁"}};
    for (const auto& [level, text] : cases) {
        UserData::Instance()->technologyLevel = level;
        main->OnExploreBtClick();
        EXPECT_EQ(TextAt(notice->transform(), "NoticeText"), text);
        // A refusal must leave the main screen open.
        EXPECT_TRUE(ui->IsShowLayer<MainLayer>());
        Run(2.1);
    }
}

TEST_F(MainLayerTest, EachFinishedGoodFliesWithItsOwnImage) {
    ui->ShowLayer<MainLayer>();
    Run(0.6);
    // The three flights overlap, so no image is free for reuse and the list grows to three.
    for (int32_t i = 0; i < 3; ++i) main->GoodsFlyToWarehouse(static_cast<ResEnum>(1100 + i), glm::vec3(i, 0, 0), true);
    EXPECT_EQ(main->goodsImgList.size(), 3u);
    for (const auto& img : main->goodsImgList) EXPECT_TRUE(img->gameObject()->activeSelf());
    // The flight is over by now: the trail is off and the knock plays on the image itself, which
    // is why the image is still active.
    Run(1.1);
    EXPECT_TRUE(main->goodsImgList[0]->Find("KnockEffect")->gameObject()->activeSelf());
    EXPECT_FALSE(main->goodsImgList[0]->Find("tuowei_02")->gameObject()->activeSelf());
    Run(0.4);  // the knock's 0.3 s are over
    for (const auto& img : main->goodsImgList) EXPECT_FALSE(img->gameObject()->activeSelf());
    // All three images are idle again, so a fourth flight takes one of them and the list keeps its
    // size.
    main->GoodsFlyToWarehouse(ResEnum::Coin, glm::vec3(0), true);
    EXPECT_EQ(main->goodsImgList.size(), 3u);  // reused
}
