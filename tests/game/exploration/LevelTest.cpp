// The level controller and the level manager's trips, over written templates and scenes.
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

// Plays whole levels and trips through the level manager and checks what the controller reports.
// Templates are written first, then the level is loaded, and time is stepped with Run while scans,
// kills and events are fed in by hand. Results are read from the current level, the UI manager and
// the saved data. The controller accepts one outcome per run, so several tests send a second
// outcome afterwards and expect no change.
class LevelTest : public LevelFixture {};

TEST_F(LevelTest, EnoughScannedStarsOpenTheWormholeAndEachFurtherOneAnother) {
    // Two scans open the wormhole while the level holds three stars, which leaves one to scan
    // after it is open.
    Template(1, R"({"levelMode": "Normal", "starCount": 2, "shipPos": [10, 0, 20], "levelTarget": {"scanTime": 60}})", 3);
    // The HUD is up when the star tips are announced.
    size_t tips = 0;
    bool hudUp = false;
    // Whether the HUD is up is noted inside the handler, at the moment of the announcement. A
    // check after loading could not tell which of the two came first.
    EventManager::Instance()->AddEvent("AddStarTips", this, [&](std::vector<BaseStar*> stars) {
        tips = stars.size();
        hudUp = UIManager::IsShowLayer(hud);
    });
    Levels()->LoadShipAndLevel(Idx(9, 1));
    EXPECT_EQ(tips, 3u);
    EXPECT_TRUE(hudUp);
    Level* level = Cur();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Levels()->IsLevelStart());
    ASSERT_EQ(level->StarArr.size(), 3u);
    EXPECT_TRUE(UIManager::IsShowLayer(hud));
    EXPECT_TRUE(UIManager::IsShowLayer(stick));

    Run(1.5);
    Scan(level->StarArr[0].get());
    EXPECT_TRUE(ShowsNotice("此星球扫描完毕！"));
    EXPECT_EQ(Named("Wormhole"), 0u);
    Scan(level->StarArr[0].get());  // the same star again counts once
    EXPECT_EQ(Named("Wormhole"), 0u);

    Run(1.0);
    Scan(level->StarArr[1].get());
    ASSERT_EQ(Named("Wormhole"), 1u);
    // A zero end position stands for the ship's start.
    engine::Transform* hole = level->transform()->Find("Wormhole");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->position(), glm::vec3(10, 0, 20));
    // levelUseTime is stamped when a wormhole opens: 1.5 s and 1.0 s of play make 2.5.
    const float opened = level->levelUseTime;
    EXPECT_NEAR(opened, 2.5f, 0.05f);

    Run(2.0);
    // The third scan opens a second wormhole and moves the stamp on to 4.5, so the latest opening
    // counts and not the first.
    Scan(level->StarArr[2].get());
    EXPECT_EQ(Named("Wormhole"), 2u);
    EXPECT_NEAR(level->levelUseTime, 4.5f, 0.05f);

    // The win reports the seconds at which the last wormhole opened, not the entry.
    Run(3.0);
    level->LevelSuccess();
    EXPECT_TRUE(level->isWin);
    EXPECT_FALSE(Levels()->IsLevelStart());
    EXPECT_TRUE(UIManager::IsShowLayer(result));
    // The clock stands near 7.5 s at the win, but the stamp is 4.5, and the result keeps whole
    // seconds, cut to 4.
    EXPECT_EQ(level->GetLevelResult().scanTime, 4);
    EXPECT_EQ(level->GetLevelResult().exploreTime, 4);
    // One result per run: a destroyed ship after the win changes nothing.
    EventManager::Instance()->TriggerEvent("ShipDestroy");
    EXPECT_TRUE(level->isWin);
}

TEST_F(LevelTest, ATimedLevelIsLostWhenItsClockRunsOutAndTheResultFollowsASecondLater) {
    Template(2, R"({"levelMode": "Limit", "timer": 90, "collectTotalCount": 5, "endWormholePos": [1, 0, 2]})", 0);
    Levels()->LoadShipAndLevel(Idx(9, 2));
    Level* level = Cur();
    ASSERT_NE(level, nullptr);
    // Quarter seconds are exact in binary, so 359 steps reach 89.75 without drift and the next
    // single step lands on the limit of 90.
    Run(89.75, 0.25f);
    EXPECT_TRUE(level->IsStart);
    Run(0.25, 0.25f);
    EXPECT_FALSE(level->IsStart);
    EXPECT_FALSE(level->isWin);
    EXPECT_EQ(level->GetLevelResult().scanTime, 90);
    // 0.75 s after the loss the result is still held back. Another 0.5 s makes 1.25, past the
    // one-second delay.
    Run(0.75, 0.25f);
    EXPECT_FALSE(UIManager::IsShowLayer(result));
    Run(0.5, 0.25f);
    EXPECT_TRUE(UIManager::IsShowLayer(result));
    // A wormhole reached after the loss wins nothing.
    level->LevelSuccess();
    EXPECT_FALSE(level->isWin);
}

TEST_F(LevelTest, ProgressIsHalfOreAndHalfStarsAndAMissingHalfGivesNothing) {
    Template(3, R"({"starCount": 2})", 2);
    Levels()->LoadShipAndLevel(Idx(9, 3));
    // -1 is no possible progress, so a missing announcement cannot pass for a real value.
    float progress = -1;
    EventManager::Instance()->AddEvent("UpdateLevelProgress", this, [&progress](float p) { progress = p; });
    Scan(Cur()->StarArr[0].get());
    // One star of two gives half of the stars' half: 0.5 x 1/2 = 0.25.
    EXPECT_FLOAT_EQ(progress, 0.25f);
    // The level has no ore: collected ore adds nothing.
    EventManager::Instance()->TriggerEvent("CollectMine", ResEnum::Coin, 1);
    EXPECT_FLOAT_EQ(progress, 0.25f);
    // The ore is still counted in the level, although it does not move the progress.
    EXPECT_EQ(Cur()->collectMineCount, 1);
    Scan(Cur()->StarArr[1].get());
    // With all stars scanned the progress ends at 0.5, because the ore half is not handed over to
    // the stars.
    EXPECT_FLOAT_EQ(progress, 0.5f);
}

TEST_F(LevelTest, KillsCountEachMonsterOnce) {
    Template(4, R"({"starCount": 1, "levelTarget": {"monsterCount": 1}})", 0);
    Levels()->LoadShipAndLevel(Idx(9, 4));
    engine::GameObject* go = engine::GameObject::Create("Monster");
    go->transform()->SetParent(Cur()->transform(), false);
    auto* monster = go->AddComponent<BaseMonster>();
    // A monster enters the level's list through this event, not by being a child of the level.
    EventManager::Instance()->TriggerEvent("MonsterCreat", monster);
    EXPECT_EQ(Cur()->MonsterList.size(), 1u);
    EventManager::Instance()->TriggerEvent("MonsterBeKilled", monster);
    // The first kill took the monster off the list, and the repeated one must not raise the count
    // to 2.
    EventManager::Instance()->TriggerEvent("MonsterBeKilled", monster);
    EXPECT_EQ(Cur()->GetLevelResult().monsterCount, 1);
    EXPECT_TRUE(Cur()->MonsterList.empty());
}

TEST_F(LevelTest, TemplatesRowsAndSavedStars) {
    Template(5, R"({"starCount": 1, "levelTarget": {"scanTime": 60, "remainHp": 0.5}})", 1);
    auto data = Levels()->GetLevelData(Idx(9, 5));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->starCount, 1);
    EXPECT_EQ(data->levelTarget.scanTime, 60);

    // No template: a notice, and the miss is remembered.
    EXPECT_EQ(Levels()->GetLevelData(Idx(9, 6)), nullptr);
    EXPECT_TRUE(ShowsNotice("玩命开发中，敬请期待！"));
    // The template is written after the failed lookup, so the second lookup still returning null
    // shows that the file is not tried again.
    Template(6, R"({"starCount": 1})", 1);
    EXPECT_EQ(Levels()->GetLevelData(Idx(9, 6)), nullptr);

    ASSERT_NE(Levels()->GetLevelConfigData(Idx(1, 1)), nullptr);
    EXPECT_EQ(Levels()->GetLevelConfigData(Idx(1, 1))->needStamina, 4);
    // An index without a row in the level table gives null, so callers have to check before
    // reading a field such as needStamina.
    EXPECT_EQ(Levels()->GetLevelConfigData(Idx(7, 7)), nullptr);

    EXPECT_EQ(Levels()->GetLevelResult(Idx(9, 5)), nullptr);
    EXPECT_EQ(Levels()->GetLevelStarNum(Idx(9, 5)), 0);
    // Stars are worked out from the saved values against the template's targets: 50 s is within 60
    // and 0.6 health is above 0.5, which makes two.
    LevelResultEntry saved;
    saved.key = Idx(9, 5);
    saved.value.scanTime = 50;
    saved.value.remainHp = 0.6f;
    AppData::Instance()->levelResultDict.push_back(saved);
    EXPECT_EQ(Levels()->GetLevelStarNum(Idx(9, 5)), 2);
    // The same level with a different third index part has no saved result, so all three parts
    // belong to the key.
    EXPECT_EQ(Levels()->GetLevelStarNum(Idx(9, 5, 1)), 0);
}

TEST_F(LevelTest, ATripClearsTheStationOnceARetryReloadsNoSceneAndTimeAwayIsPerTrip) {
    Template(1, R"({"starCount": 1})", 1);
    Scenes(1);
    ArchitectureManager::Instance()->Init();
    Frame();
    for (int trip = 1; trip <= 2; ++trip) {
        // The jump also moves the clock away from any earlier stamp, so the check that entering
        // writes a new one cannot pass by chance.
        engine::Clock::Advance(100);  // time at the station is not time away
        const DateTime before = AppData::Instance()->outLineTime;
        Levels()->LoadLevelScene(Idx(9, 1));
        // The flag is set as soon as the trip begins, while the level itself appears some frames
        // later, hence the wait below.
        EXPECT_TRUE(Levels()->IsInLevelScene) << trip;
        const DateTime stamped = AppData::Instance()->outLineTime;
        EXPECT_NE(stamped, before) << trip;
        ASSERT_TRUE(FramesUntil([] { return Cur() != nullptr; })) << trip;
        EXPECT_NE(engine::SceneManager::GetSceneByName("Navmesh9_1"), nullptr);
        EXPECT_NE(Levels()->CameraFollow.get(), nullptr);
        EXPECT_TRUE(Levels()->IsLevelStart());

        // A retry: a new run in the same scenes, the stamp kept.
        Run(trip * 10.0);
        // The reference turns null when its object is destroyed, which lets the test see that the
        // first run's level is gone and not just replaced as the current one.
        engine::Ref<Level> first(Cur());
        Levels()->UnloadOldLevel();
        EXPECT_EQ(Cur(), nullptr);
        EXPECT_FALSE(UIManager::IsShowLayer(hud));
        // CurLevelIdx survives the unloading, which is what lets a retry load the same level
        // without being told which one it was.
        Levels()->LoadShipAndLevel(Levels()->CurLevelIdx);
        ASSERT_NE(Cur(), nullptr);
        EXPECT_EQ(first.get(), nullptr);
        EXPECT_TRUE(Cur()->IsStart);
        // The first run lasted 10 or 20 seconds, so a timer below 1 can only belong to a fresh
        // run.
        EXPECT_LT(Cur()->timer, 1.0f);
        EXPECT_EQ(AppData::Instance()->outLineTime, stamped);
        // A single navigation object and a single level root show that the retry neither loaded
        // the scenes a second time nor left the old run behind.
        EXPECT_EQ(Named("Nav"), 1u);
        EXPECT_EQ(Named("Level9_1"), 1u);

        Run(5.0);
        bool back = false;
        Levels()->UnloadOldLevel();
        Levels()->LoadGameScene([&back] { back = true; });
        ASSERT_TRUE(FramesUntil([&back] { return back; })) << trip;
        EXPECT_FALSE(Levels()->IsInLevelScene);
        EXPECT_EQ(engine::SceneManager::GetSceneByName("Level"), nullptr);
        EXPECT_NE(engine::SceneManager::GetSceneByName("Game"), nullptr);
        // The time away is 15 s for the first trip and 25 s for the second. It spans the retry,
        // since the stamp was kept, and leaves out the 100 s at the station. A total carried over
        // from trip to trip would read 40.
        EXPECT_NEAR(Levels()->LevelGameSceneTotalTime(), trip * 10.0 + 5.0, 0.5) << trip;
    }
}

}  // namespace
}  // namespace exploration_test

namespace exploration_test {
namespace {

// Checks the camera against a ship that stands still, so any movement comes from the stick values
// set by hand.
class CameraFollowTest : public LevelFixture {};

TEST_F(CameraFollowTest, SnapsOverTheShipLeadsAlongTheStickAndRestsOverItWhenReleased) {
    Template(7, R"({"starCount": 1})", 1);
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    ship->transform()->SetPosition({50, 0, -20});
    RiskShipManager::Instance()->CurShip = ship;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    auto* follow = cam->AddComponent<CameraFollow>();
    // The camera is registered before the level loads, because loading is what snaps it over the
    // ship and starts the shake.
    Levels()->CameraFollow = follow;
    Levels()->LoadShipAndLevel(Idx(9, 7));
    EXPECT_EQ(cam->transform()->position(), glm::vec3(50, 280, -20));
    EXPECT_FLOAT_EQ(follow->shakeTime, 0.3f);

    // Full speed along +x: 100 ahead, 280 + 280 x 0.3 high.
    RiskGlobal::slideDir = {1, 0};
    RiskGlobal::addSpeed = 1;
    // The camera eases towards its goal, so it gets 20 s to settle and the checks allow half a
    // unit.
    Run(20);
    EXPECT_NEAR(cam->transform()->position().x, 150, 0.5);
    EXPECT_NEAR(cam->transform()->position().y, 364, 0.5);
    EXPECT_NEAR(cam->transform()->position().z, -20, 0.01);

    // The direction stays at +x and only the speed drops to zero. That is enough to bring the
    // camera back, so both the lead and the extra height depend on the speed.
    RiskGlobal::addSpeed = 0;
    Run(20);
    EXPECT_NEAR(cam->transform()->position().x, 50, 0.5);
    EXPECT_NEAR(cam->transform()->position().y, 280, 0.5);

    // A stopped level holds the camera where it is.
    Cur()->LevelFail();
    // In a running level this speed would pull the camera ahead again, so its staying put is due
    // to the stopped level.
    RiskGlobal::addSpeed = 1;
    const glm::vec3 held = cam->transform()->position();
    Run(2);
    EXPECT_EQ(cam->transform()->position(), held);
    // The ship manager is shared between tests, so the reference to this test's ship is dropped.
    RiskShipManager::Instance()->CurShip.reset();
}

}  // namespace
}  // namespace exploration_test

namespace exploration_test {
namespace {

// Stands in for the platform SDK and keeps the name and JSON text of each level report, in the
// order they were made.
class RecordingSdk : public BaseSdk {
public:
    std::vector<std::pair<std::string, std::string>> reports;
    void DoStatisticsLevel(const std::string& level, const std::string& status) override { reports.emplace_back(level, status); }
};

class LevelReportTest : public LevelFixture {};

TEST_F(LevelReportTest, ARunIsReportedAtItsStartAndAtItsResultWithItsDuration) {
    auto sdk = std::make_shared<RecordingSdk>();
    // The recorder has to be in place before the level loads, since loading sends the first
    // report.
    SDKControl::Instance()->baseSdk = sdk;
    Template(1, R"({"starCount": 1})", 1);
    Levels()->LoadShipAndLevel(Idx(9, 1));
    Run(2.5, 0.25f);
    // Both outcomes are reported by direct calls with no time in between, so they carry the same
    // duration of 2.5 s, written as 2500 milliseconds. A loss has status -1, a win 1 and the start
    // 0.
    Levels()->LevelStatisticsOver("9_1", false);
    Levels()->LevelStatisticsOver("9_1", true);
    ASSERT_EQ(sdk->reports.size(), 3u);
    for (const auto& r : sdk->reports) EXPECT_EQ(r.first, "um_plus_game_level");
    EXPECT_EQ(sdk->reports[0].second,
              R"({"game_level":"9_1","game_status":"0","game_duration":"0","game_user_level":"0"})");
    EXPECT_EQ(sdk->reports[1].second,
              R"({"game_level":"9_1","game_status":"-1","game_duration":"2500","game_user_level":"0"})");
    EXPECT_EQ(sdk->reports[2].second,
              R"({"game_level":"9_1","game_status":"1","game_duration":"2500","game_user_level":"0"})");
}

}  // namespace
}  // namespace exploration_test

namespace exploration_test {
namespace {

class LevelEntryTest : public LevelFixture {};

TEST_F(LevelEntryTest, ALevelWithoutItsTemplateOrSceneLeavesTheStationAsItIs) {
    Template(1, R"({"starCount": 1})", 1);
    // Templates of 9_2 and 1_0 are missing; the scene "Level" is missing at first.
    const std::pair<LevelIdx, bool> cases[] = {{Idx(9, 1), false}, {Idx(9, 2), true}};
    for (const auto& [idx, withScene] : cases) {
        if (withScene) Scenes(1);
        const DateTime before = AppData::Instance()->outLineTime;
        // The log is emptied so that the last line checked below comes from this attempt.
        engine::Log::ClearLines();
        Levels()->LoadLevelScene(idx);
        EXPECT_FALSE(Levels()->IsInLevelScene) << idx.ToString();
        EXPECT_EQ(AppData::Instance()->outLineTime, before);
        ASSERT_FALSE(engine::Log::Lines().empty());
        EXPECT_NE(engine::Log::Lines().back().text.find("cannot be entered"), std::string::npos);
    }
    // By now the scene "Level" exists, so the guide level is refused for its missing template.
    Levels()->LoadGuideLevelScene();
    EXPECT_FALSE(Levels()->IsInLevelScene);
    // A few frames give a load that was wrongly started the time to show up.
    Frames(3);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Level"), nullptr);
}

}  // namespace
}  // namespace exploration_test
