// Inside a running level: the stick, the control layer's tuning fields, the
// HUD's targets and banner, and the star arrows, over the shipped templates.
#include <fstream>

#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolManager.h"
#include "game/exploration/LevelTargetUI.h"
#include "game/exploration/LevelWarTips.h"
#include "game/exploration/LittleMap.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

// Drives a level's stick, HUD and star arrows through pointer events, events and stepped frames,
// then reads the results off scene objects. StartLevel writes a template under group 9 and loads
// it, and ShippedLayers swaps the fixture's bare layers for the real prefabs. A test chooses
// whether the HUD or the run comes first, and that order matters: a HUD made before the run hears
// the stars announced, while one made later has to catch up from the level itself. Stick
// announcements are gathered by a listener set up before each test and checked in the order they
// came.
class LevelRunTest : public LevelFixture {
protected:
    LevelWarLayer* shippedHud = nullptr;
    RiskLayer* shippedStick = nullptr;
    // Direction and strength of each announcement, oldest first. Tests clear it just before the
    // frames they care about, so that front() is the first announcement after the step under test.
    std::vector<std::pair<glm::vec2, float>> sticks;

    void SetUp() override {
        LevelFixture::SetUp();
        EventManager::Instance()->AddEvent("EventJoystick", this,
                                           [this](glm::vec2 d, float s) { sticks.emplace_back(d, s); });
    }
    // The shipped HUD and control layer in place of the bare ones, under a
    // second UI root so that they register as the layers of their types.
    void ShippedLayers() {
        // DestroyImmediate takes the old layers away at once, so two layers of one type never
        // stand side by side. From here until hud and stick are reassigned below, both still point
        // at destroyed objects and must not be used. A second call is fine, since by then they
        // name the shipped layers of the first.
        engine::Object::DestroyImmediate(hud->gameObject());
        engine::Object::DestroyImmediate(stick->gameObject());
        shippedHud = ShippedLayer<LevelWarLayer>("levelwarlayer_prefab.assetbundle/LevelWarLayer.prefab.json", LayerEnum::BackLayer);
        shippedStick = ShippedLayer<RiskLayer>("risklayer_prefab.assetbundle/RiskLayer.prefab.json", LayerEnum::SceneLayer);
        hud = shippedHud;
        stick = shippedStick;
    }
    // A stick of the control layer's shape, outside any dialog.
    Joystick* MakeStick() {
        // The tree is backGround under the root, with handle and direction under backGround. The
        // Joystick component goes on last, when the children it works with already exist.
        engine::GameObject* root = engine::GameObject::Create("Joystick");
        root->AddComponent<engine::RectTransform>();
        auto child = [](engine::Transform* parent, const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->AddComponent<engine::RectTransform>();
            go->transform()->SetParent(parent, false);
            return go->transform();
        };
        engine::Transform* bg = child(root->transform(), "backGround");
        child(bg, "handle");
        child(bg, "direction");
        return root->AddComponent<Joystick>();
    }
    static engine::PointerEventData At(glm::vec2 p) {
        engine::PointerEventData e;
        e.position = p;
        return e;
    }
    // small is the second part of the level index (9, small). stars is how many stars the level is
    // given, which is separate from the template's starCount, the number of scans that opens the
    // wormhole. The template sets three targets, enough to fill all three HUD widgets.
    void StartLevel(int32_t small, int32_t stars) {
        Template(small, R"({"starCount": 1, "mapLength": 1000, "levelTarget": {"monsterCount": 5, "remainHp": 0.5, "exploreTime": 120}})",
                 stars);
        Levels()->LoadShipAndLevel(Idx(9, small));
    }
    // The HUD's widgets count from zero, so i = 2 reads LevelTarget/Target2. The banners of
    // LevelTargetUI further down count from one.
    static std::string WidgetText(LevelWarLayer* layer, int32_t i) {
        return TextAt(layer->transform(), "LevelTarget/Target" + std::to_string(i) + "/TargetText");
    }
};

TEST_F(LevelRunTest, ADragOfHundredFiftyUnitsHoldsTheKnobAtTheRadiusAndTheArrowAlongIt) {
    StartLevel(1, 1);
    Joystick* js = MakeStick();
    Frame();
    struct Case {
        glm::vec2 to;
        glm::vec2 knob;
        float arrow;
    };
    // A drag of 150 is cut to the radius of 100. (30, 40) is 50 long, so it lies inside the radius
    // and is kept as it is. The arrow's angle is counted from +x, counter-clockwise: (0, -150)
    // gives -90, and (30, 40) gives atan2(40, 30) = 53.13 degrees.
    const Case cases[] = {{{150, 0}, {100, 0}, 0}, {{0, -150}, {0, -100}, -90}, {{30, 40}, {30, 40}, 53.130f}};
    for (const Case& c : cases) {
        auto press = At({500, 300});
        js->OnPointerDown(press);
        EXPECT_TRUE(js->backGround->gameObject()->activeSelf());
        // The drag is given as the press point plus an offset, because the knob follows the
        // distance from the press and not the position on the screen: a pointer at (650, 300) puts
        // it at (100, 0).
        auto drag = At(glm::vec2(500, 300) + c.to);
        js->OnDrag(drag);
        EXPECT_NEAR(js->handle->localPosition().x, c.knob.x, 1e-3);
        EXPECT_NEAR(js->handle->localPosition().y, c.knob.y, 1e-3);
        EXPECT_TRUE(js->direction->gameObject()->activeSelf());
        EXPECT_NEAR(js->direction->localEulerAngles().z, c.arrow, 1e-2);
        sticks.clear();
        Frame();
        ASSERT_FALSE(sticks.empty());
        // The announced direction has unit length, so (30, 40) comes out as (0.6, 0.8). The
        // strength is still 1 there, although the knob is only halfway to the rim.
        EXPECT_NEAR(sticks.front().first.x, glm::normalize(c.knob).x, 1e-5);
        EXPECT_NEAR(sticks.front().first.y, glm::normalize(c.knob).y, 1e-5);
        EXPECT_FLOAT_EQ(sticks.front().second, 1.0f);
        EXPECT_TRUE(RiskGlobal::iSDraging);
        auto up = At(drag.position);
        js->OnPointerUp(up);
        EXPECT_FALSE(js->backGround->gameObject()->activeSelf());
        EXPECT_FALSE(RiskGlobal::iSDraging);
        // Two seconds outlast the 1.5 s glide that follows a release, so the next case does not
        // start with announcements of this one.
        Run(2);
    }
    // A press and release without a drag announces no direction and shows no arrow.
    auto press = At({200, 200});
    // The last drag of the loop left the arrow shown, so this press also proves that a new press
    // hides it again.
    js->OnPointerDown(press);
    EXPECT_FALSE(js->direction->gameObject()->activeSelf());
    sticks.clear();
    Frame();
    ASSERT_FALSE(sticks.empty());
    EXPECT_EQ(sticks.front().first, glm::vec2(0));
}

TEST_F(LevelRunTest, AfterTheReleaseTheStrengthFadesOverOneAndAHalfSecondsThenStops) {
    StartLevel(2, 1);
    Joystick* js = MakeStick();
    Frame();
    auto press = At({0, 0});
    js->OnPointerDown(press);
    // Straight up and beyond the radius, so the direction to be kept through the glide is exactly
    // (0, 1).
    auto drag = At({0, 150});
    js->OnDrag(drag);
    Frame();
    js->OnPointerUp(drag);
    sticks.clear();
    // 1.5 s of glide at 0.125 s a frame: the time left before each frame over
    // 1.5 (12/12 down to 2/12), 0 in the frame that uses the time up and in
    // the one after, then nothing.
    for (int i = 0; i < 20; ++i) Frame(0.125f);
    ASSERT_EQ(sticks.size(), 13u);
    // Index 0 is 12/12 and index 10 is 2/12. 1/12 never appears, because the twelfth frame uses up
    // the last 0.125 s and announces 0 instead.
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_FLOAT_EQ(sticks[i].second, (12.0f - static_cast<float>(i)) / 12.0f) << i;
        EXPECT_EQ(sticks[i].first, glm::vec2(0, 1)) << i;
    }
    EXPECT_FLOAT_EQ(sticks[11].second, 0);
    EXPECT_FLOAT_EQ(sticks[12].second, 0);
    // The twelfth frame brought the time to exactly 0 and the thirteenth took it below. A negative
    // value is the resting state in which the stick is silent.
    EXPECT_LT(js->inertanceTime, 0);

    // With no level running the stick announces nothing and a drag moves no knob;
    // a press still shows it.
    Cur()->LevelFail();
    auto again = At({10, 10});
    js->OnPointerDown(again);
    EXPECT_TRUE(js->backGround->gameObject()->activeSelf());
    // A drag of 190 units would hold the knob at (100, 0) in a running level, so a knob still at
    // zero shows that the level's state blocks it.
    auto far = At({200, 10});
    js->OnDrag(far);
    EXPECT_EQ(js->handle->localPosition(), glm::vec3(0));
    sticks.clear();
    Frames(3);
    EXPECT_TRUE(sticks.empty());
}

TEST_F(LevelRunTest, TheTuningFieldsWorkOnlyBehindTheDebugSetting) {
    struct Case {
        const char* setting;
        const char* typed;
        float expected;
        bool shown;
    };
    // The first case types into a hidden field and must change nothing. The second is accepted. In
    // the third, "high" is no number, so the old rate of 0.3 stays.
    const Case cases[] = {{"false", "0.8", 0.3f, false}, {"true", "0.8", 0.8f, true}, {"true", "high", 0.3f, true}};
    for (const Case& c : cases) {
        TestParams::cameraAddHeightRate = 0.3f;
        engine::Settings::Set("debug_tools", c.setting);
        // The rate and the setting are in place before the layers are made, since a shown field
        // starts with the current rate as its text. New layers for each case keep the visibility
        // chosen for one setting from carrying over to the next.
        ShippedLayers();
        engine::Transform* unit = stick->transform()->Find("TestUnits/TestUnit0");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->gameObject()->activeSelf(), c.shown) << c.setting;
        auto* field = unit->Find("InputField")->gameObject()->GetComponent<engine::InputField>();
        if (c.shown) {
            EXPECT_EQ(field->text(), "0.3");
        }
        field->SetText(c.typed);
        // The end of editing is raised by hand, for the hidden field too. The first case therefore
        // shows that the value is refused, not merely that nobody could type it.
        field->onEndEdit().Invoke(field->text());
        EXPECT_FLOAT_EQ(TestParams::cameraAddHeightRate, c.expected) << c.setting << " " << c.typed;
    }
    // The rate is a static shared by the whole process, so it is put back for the tests that
    // follow.
    TestParams::cameraAddHeightRate = 0.3f;
}

TEST_F(LevelRunTest, TheHudFillsItsTargetsInOrderAndBannersAMetCount) {
    ShippedLayers();
    StartLevel(3, 1);
    EXPECT_EQ(WidgetText(hud, 0), "击杀怪物:0/5");
    EXPECT_EQ(WidgetText(hud, 1), "剩余血量:100%/50%");
    EXPECT_EQ(WidgetText(hud, 2), "探索时间:0/120");
    // The health widget's size goes with its text: 250 wide for 100%/50%, and 220 once the current
    // value has two digits.
    auto* hpRect = dynamic_cast<engine::RectTransform*>(hud->transform()->Find("LevelTarget/Target1"));
    EXPECT_EQ(hpRect->sizeDelta(), glm::vec2(250, 41));

    // The percentage is cut, not rounded: 0.499 reads 49%. Rounding would show 50%/50%, which
    // looks met while the health is below its target.
    hud->UpdateTargetUI(LevelTargetEnum::RemainHp, 0.499f);
    EXPECT_EQ(WidgetText(hud, 1), "剩余血量:49%/50%");
    EXPECT_EQ(hpRect->sizeDelta(), glm::vec2(220, 41));
    EXPECT_TRUE(std::find(hud->completeLevelTargetList.begin(), hud->completeLevelTargetList.end(), LevelTargetEnum::RemainHp) ==
                hud->completeLevelTargetList.end());

    // No frame passes during the five kills, so the banner raised by the fifth starts its time at
    // the Run below.
    for (int kills = 1; kills <= 5; ++kills) hud->UpdateTargetUI(LevelTargetEnum::MonsterCount, static_cast<float>(kills));
    EXPECT_EQ(WidgetText(hud, 0), "击杀怪物:5/5");
    EXPECT_EQ(TextAt(hud->transform(), "TargetTip/TargetText"), "目标达成：击杀5个怪物");
    // A kill beyond the target leaves the text at 5/5, so the count shown is capped at the target.
    hud->UpdateTargetUI(LevelTargetEnum::MonsterCount, 6);
    EXPECT_EQ(WidgetText(hud, 0), "击杀怪物:5/5");
    // After 0.3 s the banner has grown to full size. The further 2.2 s bring it to 2.5 s after the
    // fifth kill, by when it has shrunk to nothing and cleared its flag.
    Run(0.3);
    EXPECT_NEAR(hud->targetTip->localScale().x, 1, 1e-4);
    EXPECT_TRUE(hud->isTargetTipShow);
    Run(2.2);
    EXPECT_FALSE(hud->isTargetTipShow);
    EXPECT_NEAR(hud->targetTip->localScale().x, 0, 1e-4);
    // Before the guide level is done the map stars read 0/0 and there is no way out.
    EXPECT_EQ(TextAt(hud->transform(), "Star/Text"), "0/0");
    EXPECT_FALSE(hud->transform()->Find("CloseBt")->gameObject()->activeSelf());
}

TEST_F(LevelRunTest, TheDetailAndResultBannersUseFullWidthColonsAndMeetOnlyAWonTime) {
    engine::GameObject* go = engine::GameObject::Create("Targets");
    // The banner tree is built by hand with the child names the component looks up, and Image and
    // Text go on the parts that need them. It must be complete before Init runs.
    for (const char* name : {"Target1", "Target2", "Target3"}) {
        engine::GameObject* banner = engine::GameObject::Create(name);
        banner->transform()->SetParent(go->transform(), false);
        for (const char* part : {"Icon", "TargetText", "Star/StarYellow", "CompleteBg", "TickImg"}) {
            engine::GameObject* p = Node(banner->transform(), part);
            if (std::string(part) == "Icon") p->AddComponent<engine::Image>();
            if (std::string(part) == "TargetText") p->AddComponent<engine::Text>();
        }
    }
    auto* ui = go->AddComponent<LevelTargetUI>();
    ui->Init();
    // The tick's visibility is what tells a met target from an unmet one. Banners are numbered
    // from 1 here.
    auto met = [&](int i) { return go->transform()->Find("Target" + std::to_string(i) + "/TickImg")->gameObject()->activeSelf(); };
    LevelTarget target;
    target.monsterCount = 10;
    target.scanTime = 60;
    // The targets that are set take the banners in order, so kills get the first and scan time the
    // second. With no result to compare, the text shows the goal alone and no tick appears.
    ui->Show(target, nullptr, false);
    EXPECT_EQ(TextAt(go->transform(), "Target1/TargetText"), "击杀怪物：10");
    EXPECT_EQ(TextAt(go->transform(), "Target2/TargetText"), "扫描时间：60秒");
    EXPECT_FALSE(met(1));
    EXPECT_FALSE(met(2));

    // A lost run within the time stays unmet.
    StartLevel(4, 1);
    Cur()->LevelFail();
    LevelTarget timed;
    timed.exploreTime = 120;
    // 90 seconds is within the limit of 120, so the time alone would count as met. What holds the
    // tick back is that the current level was not won.
    LevelTarget result;
    result.exploreTime = 90;
    ui->Show(timed, &result, true);
    EXPECT_EQ(TextAt(go->transform(), "Target1/TargetText"), "探索时间：90秒/120秒");
    EXPECT_FALSE(met(1));
    // LevelFail left the level in place, so the flag can be turned on the same run. Target and
    // result stay the same, which makes the win the sole cause of the tick.
    Cur()->isWin = true;
    ui->Show(timed, &result, true);
    EXPECT_TRUE(met(1));
}

TEST_F(LevelRunTest, StarArrowsPointAtStarsOffTheScreenAndGoBackToThePool) {
    ShippedLayers();
    engine::Screen::SetResolution(1080, 1920);
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    camGo->transform()->SetPosition({0, 280, 0});
    // A turn of 90 degrees about x makes the camera look straight down from 280, with world +z
    // towards the top of the screen and +x to the right. The star positions below rely on this.
    camGo->transform()->SetRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
    (void)cam;
    // The HUD is up when the level announces its stars.
    StartLevel(5, 3);
    LevelWarTips* tips = hud->levelWarTips.get();
    ASSERT_NE(tips, nullptr);
    // The arrows follow the three stars in the level, not the template's starCount of 1.
    ASSERT_EQ(tips->starTipList.size(), 3u);
    Level* level = Cur();
    level->StarArr[0]->transform()->SetPosition({0, 0, 5000});   // far above the screen
    level->StarArr[1]->transform()->SetPosition({5000, 0, 0});   // far to the right
    level->StarArr[2]->transform()->SetPosition({0, 0, 0});      // under the camera
    Frame();
    engine::Transform* up = tips->starTipList[0]->transform();
    engine::Transform* right = tips->starTipList[1]->transform();
    EXPECT_NEAR(up->localPosition().x, 0, 0.5f);
    // The arrow stops at 0.8 of the half height, in units of a canvas 750 wide: 1920 x 750 / 1080
    // = 1333.3, times 0.8, halved, is 533.3.
    EXPECT_NEAR(up->localPosition().y, 0.8f * 1920 * 750 / 1080 * 0.5f, 0.5f);
    EXPECT_NEAR(right->localPosition().x, 432, 0.5f);
    // Pointing right takes a turn of -90 degrees, so an unturned arrow points up.
    EXPECT_NEAR(right->localEulerAngles().z, -90, 0.5f);
    // A star on the screen needs no arrow, so its arrow is hidden. It stays in the list, ready for
    // when the star leaves the view.
    EXPECT_FALSE(tips->starTipList[2]->gameObject()->activeSelf());

    // A scanned star's arrow goes back at once.
    Scan(level->StarArr[0].get());
    // The list shrinks within the scan itself, while the pool is checked after one more frame.
    EXPECT_EQ(tips->starTipList.size(), 2u);
    Frame();
    EXPECT_EQ(PoolManager::Instance()->Pooled(LevelWarTips::PoolSign)->size(), 1u);

    // Leaving by the close button stops the arrows and returns them, and
    // gives no stamina back.
    UserData::Instance()->isChangeRiskGuide = true;
    const int32_t stamina = UserData::Instance()->stamina;
    Press(hud->transform(), "CloseBt");
    EXPECT_EQ(UserData::Instance()->stamina, stamina);
    EXPECT_TRUE(tips->starTipList.empty());
    EXPECT_FALSE(tips->isStartUpdateTips);
    Frame();
    // One arrow came back with the scan and two with the close, so all three are in the pool and
    // none is lost.
    EXPECT_EQ(PoolManager::Instance()->Pooled(LevelWarTips::PoolSign)->size(), 3u);
}

TEST_F(LevelRunTest, AHudThatArrivesAfterTheRunStartedStillPointsAtTheStarsLeft) {
    StartLevel(8, 3);
    // The flag is set directly, with no scan event, and before the shipped HUD exists. The HUD can
    // learn of it only by looking at the level's stars when it arrives.
    Cur()->StarArr[1]->IsExploringSuccess = true;
    ShippedLayers();
    LevelWarTips* tips = hud->levelWarTips.get();
    ASSERT_EQ(tips->starTipList.size(), 2u);
    EXPECT_TRUE(tips->isStartUpdateTips);
    // The arrows keep the order of StarArr with the explored star left out, so they belong to
    // stars 0 and 2.
    EXPECT_EQ(tips->starTipList[0]->Star.get(), Cur()->StarArr[0].get());
    EXPECT_EQ(tips->starTipList[1]->Star.get(), Cur()->StarArr[2].get());
}

TEST_F(LevelRunTest, ANewRunReturnsTheArrowsLeftByTheLastOne) {
    ShippedLayers();
    StartLevel(6, 2);
    LevelWarTips* tips = hud->levelWarTips.get();
    ASSERT_EQ(tips->starTipList.size(), 2u);
    // A retry announces the stars again without a stop in between.
    Levels()->UnloadOldLevel();
    Levels()->LoadShipAndLevel(Idx(9, 6));
    // The new announcement replaces the old arrows. If it added to them, the list would hold four.
    EXPECT_EQ(tips->starTipList.size(), 2u);
    Frame();
    size_t under = 0;
    // The search includes inactive children, and the sum counts the active ones. An arrow of the
    // first run left showing under the widget would raise it above 2 even though the list itself
    // looks right.
    for (LevelWarStarTip* t : tips->GetComponentsInChildren<LevelWarStarTip>(true))
        under += t->gameObject()->activeSelf();
    EXPECT_EQ(under, 2u);
}

TEST_F(LevelRunTest, ASecondRunShowsItsOwnStarsOnTheMapAndNoTargetOfTheLastRun) {
    // The map makes its markers from these prefabs, so they are copied into the test's install
    // folder before the HUD and the level come up.
    for (const char* name : {"Star", "Monster", "Wormhole"}) {
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / "data/resources/Prefabs/Level/LittleMap" /
                         (std::string(name) + ".prefab.json"));
        Write(install / "Resources/Prefabs/Level/LittleMap" / (std::string(name) + ".prefab.json"),
              std::string(std::istreambuf_iterator<char>(in), {}));
    }
    ShippedLayers();
    LittleMap* map = hud->LittleMap.get();
    ASSERT_NE(map, nullptr);
    StartLevel(6, 2);
    EXPECT_EQ(map->starDict.size(), 2u);
    EXPECT_EQ(WidgetText(hud, 2), "探索时间:0/120");
    // The HUD, already made, shows before the next level is: the map still
    // takes that level's stars, and its two targets leave the third widget empty.
    Levels()->UnloadOldLevel();
    Template(7, R"({"starCount": 1, "mapLength": 1000, "levelTarget": {"monsterCount": 3, "remainHp": 0.5}})", 3);
    Levels()->LoadShipAndLevel(Idx(9, 7));
    Frame();
    EXPECT_EQ(map->starDict.size(), 3u);
    // A dictionary entry alone would not prove a visible star, so each one must also hold a live
    // image.
    for (const auto& [star, marker] : map->starDict) EXPECT_NE(marker.image.get(), nullptr);
    EXPECT_EQ(WidgetText(hud, 0), "击杀怪物:0/3");
    EXPECT_EQ(WidgetText(hud, 1), "剩余血量:100%/50%");
    // The HUD outlives the change of level, so this pointer stays good for the checks after the
    // next load as well.
    engine::Transform* third = hud->transform()->Find("LevelTarget/Target2");
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->gameObject()->activeSelf());
    // The run's clock no longer writes into it.
    Run(1.1);
    EXPECT_FALSE(third->gameObject()->activeSelf());
    // A level with three again shows all three.
    Levels()->UnloadOldLevel();
    // The template of level 6 is still there from the first run, so it loads again with three
    // targets.
    Levels()->LoadShipAndLevel(Idx(9, 6));
    EXPECT_TRUE(third->gameObject()->activeSelf());
    EXPECT_EQ(WidgetText(hud, 2), "探索时间:0/120");
}

}  // namespace
}  // namespace exploration_test
