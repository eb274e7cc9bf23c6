// Stars scanned by the ship's beam, the wipe of a left star, and what the
// wormhole and a copper pickup do when something flies in.
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/bt/SharedVariable.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AppData.h"
#include "game/core/GameMgr.h"
#include "game/exploration/BaseStar.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/ShipExplorer.h"
#include "game/exploration/ShipShieldGroup.h"
#include "game/exploration/ShipTrail.h"
#include "game/exploration/ShipWeaponGroup.h"
#include "game/exploration/StarProgressUnit.h"
#include "game/exploration/Wormhole.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

// Checks scanning by building a star and a scanner by hand, or by loading the shipped level, then
// running game time and reading the segments' timers and flags. The ship's position decides which
// segment fills, so the tests move the ship rather than aim the beam. Completion is observed from
// outside, through the StarExplored event that raises the explored counter. Timings rest on a
// segment needing 2 s of scanning and a 0.4 s pulse after it, so run lengths must change together
// with those values.
class StarScanTest : public LevelFixture {
protected:
    int32_t explored = 0;

    void SetUp() override {
        LevelFixture::SetUp();
        EventManager::Instance()->AddEvent("StarExplored", this, [this](BaseStar*) { ++explored; });
    }

    // A star at `pos` with four scan segments at its four sides, on the
    // scanning layer, each with its full look beside it.
    template <class Star = BlueStar, class Data = BlueStarData>
    Star* MakeStar(glm::vec3 pos, bool sphere = true) {
        // The data component and all four segments are in place before the star component is added
        // and initialised, because the star is expected to hold its four units once Init returns.
        engine::GameObject* go = engine::GameObject::Create("Star");
        go->SetTag("Star");
        go->transform()->SetPosition(pos);
        if (sphere) go->AddComponent<engine::SphereCollider>()->SetRadius(40);
        go->AddComponent<Data>();
        for (int i = 0; i < 4; ++i) {
            // Index i stands at 90 degrees times i, clockwise from +z seen from above: 0 at (0, 0,
            // 46), 1 at (46, 0, 0), 2 at (0, 0, -46), 3 at (-46, 0, 0). The tests pick ship
            // positions and unit indices from this table.
            const float a = glm::radians(90.0f * static_cast<float>(i));
            engine::GameObject* seg = Node(go->transform(), "Seg" + std::to_string(i));
            seg->transform()->SetLocalPosition({std::sin(a) * 46, 0, std::cos(a) * 46});
            seg->transform()->SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
            // The unit hangs under an "Empty" node of its own, which goes dark when the segment is
            // full. The fill object is a child of the segment instead, so it can stay visible
            // then.
            engine::GameObject* unit = Node(seg->transform(), "Empty/Unit");
            unit->SetLayer(11);
            auto* box = unit->AddComponent<engine::BoxCollider>();
            // The thin side points outwards after the segment's rotation, so the box spans 42 to
            // 50 from the centre and stays clear of the star's own sphere of radius 40.
            box->SetSize({20, 20, 8});
            box->SetIsTrigger(true);
            auto* u = unit->AddComponent<StarProgressUnit>();
            u->fillGo = Node(seg->transform(), "Fill");
        }
        auto* star = go->AddComponent<Star>();
        star->Init();
        return star;
    }
    // The ship's body with its scanner: a kinematic rigidbody, so its triggers count.
    ShipExplorer* MakeScanner(glm::vec3 pos) {
        engine::GameObject* ship = engine::GameObject::Create("Ship");
        ship->SetTag("Ship");
        ship->transform()->SetPosition(pos);
        ship->AddComponent<engine::Rigidbody>()->isKinematic = true;
        ship->AddComponent<engine::SphereCollider>()->SetRadius(10);
        // The scanner is a child of the ship, so a test that holds the scanner moves the ship
        // through its parent transform.
        engine::GameObject* scanner = Node(ship->transform(), "Explorer");
        auto* trigger = scanner->AddComponent<engine::SphereCollider>();
        // With the ship 80 from a star's centre, a reach of 70 covers the near segment at distance
        // 34 but not the neighbours, whose centres are about 92 away.
        trigger->SetRadius(70);
        trigger->SetIsTrigger(true);
        return scanner->AddComponent<ShipExplorer>();
    }
    // Relies on the star keeping its units in the order MakeStar created them.
    static StarProgressUnit* Unit(BaseStar* star, int i) { return star->starProgressUnitArr[static_cast<size_t>(i)].get(); }
};

TEST_F(StarScanTest, TheBeamFillsTheSegmentFacingTheShipAndTheStarIsExploredAfterTheLastPulse) {
    BaseStar* star = MakeStar({0, 0, 0});
    ASSERT_EQ(star->starProgressUnitArr.size(), 4u);
    ShipExplorer* scanner = MakeScanner({0, 0, -80});
    Run(1.0);
    EXPECT_TRUE(scanner->isOpenExplorer);
    // Half of the 2 s has passed, so the segment is timed but not yet full; 1.1 s more brings it
    // to 2.1 s.
    EXPECT_TRUE(star->isExploring);
    // Only the segment between ship and star gains time: 2 s each at speed 1.
    EXPECT_NEAR(Unit(star, 2)->curTime, 1.0f, 0.03f);
    EXPECT_FALSE(Unit(star, 2)->isExploreSuccess);
    for (int i : {0, 1, 3}) EXPECT_EQ(Unit(star, i)->curTime, 0) << i;
    Run(1.1);
    EXPECT_TRUE(Unit(star, 2)->isExploreSuccess);
    EXPECT_TRUE(Unit(star, 2)->fillGo->activeSelf());
    EXPECT_EQ(Unit(star, 0)->curTime, 0);  // the far side is behind the star's centre

    // Around the star, side by side.
    const glm::vec3 sides[] = {{80, 0, 0}, {0, 0, 80}, {-80, 0, 0}};
    // Matches the sides above: +x faces unit 1, +z unit 0 and -x unit 3. Unit 2 was filled from
    // the starting place at -z.
    const int units[] = {1, 0, 3};
    for (int k = 0; k < 3; ++k) {
        scanner->transform()->parent()->SetPosition(sides[k]);
        // The last stop ends just short of the 2 s, so the next 0.2 s brings the total to 2.18 s:
        // the segment is full, but its pulse, due to end near 2.4 s, is still running. Another 0.3
        // s passes that point.
        Run(k < 2 ? 2.1 : 1.98);
    }
    EXPECT_EQ(explored, 0);
    Run(0.2);
    ASSERT_TRUE(Unit(star, units[2])->isExploreSuccess);
    EXPECT_EQ(explored, 0);
    // The last segment's pulse ends 0.4 s after it filled; then the star is explored.
    Run(0.3);
    EXPECT_EQ(explored, 1);
    EXPECT_TRUE(star->IsExploringSuccess);
    // Four segments of 2 s each add up to 8 s of scanning on the star itself.
    EXPECT_GE(star->curExploreTime, 8.0f);
    Frame();
    EXPECT_FALSE(scanner->isOpenExplorer);
    // A segment that reports full again counts once.
    star->OnProgressUnitExplored(Unit(star, 0));
    EXPECT_EQ(explored, 1);
}

TEST_F(StarScanTest, ASecondStarMetWhileTheBeamIsOnTakesTheBeamWithoutReopeningIt) {
    // A minimal beam prefab with its two end points, written before the scanner is made so that
    // exploreLight can be loaded and compared later.
    Write(install / "Resources/Prefabs/Level/Ship/ExploreLight.prefab.json",
          R"({"root": {"name": "ExploreLight", "components": [{"class": "ExploreLight"}],
              "children": [{"name": "StartPoint"}, {"name": "EndPoint"}]}})");
    BaseStar* first = MakeStar({0, 0, 0});
    ShipExplorer* scanner = MakeScanner({0, 0, -80});
    Run(0.2);
    ASSERT_TRUE(scanner->isOpenExplorer);
    ExploreLight* beam = scanner->exploreLight.get();
    ASSERT_NE(beam, nullptr);
    // The ship at z = -80 now stands between two stars, 80 from the first and 100 from the second.
    // The second star's surface is 60 away, inside the reach of 70, while the first has never left
    // it.
    BaseStar* second = MakeStar({0, 0, -180});
    Run(0.2);
    EXPECT_EQ(scanner->baseStar.get(), second);
    EXPECT_TRUE(scanner->isOpenExplorer);
    // The same pointer as before the second star shows that the beam was kept, not replaced.
    EXPECT_EQ(scanner->exploreLight.get(), beam);
    EXPECT_TRUE(beam->isShow);
    // Losing the beam is not leaving: the first star is still within reach and keeps its exploring
    // flag.
    EXPECT_TRUE(first->isExploring);
}

TEST_F(StarScanTest, TheSixStepBarFillsOneStepACall) {
    engine::GameObject* go = engine::GameObject::Create("Bar");
    for (int i = 0; i < 7; ++i) {
        Node(go->transform(), "Fill/F" + std::to_string(i));
        Node(go->transform(), "UnFill/U" + std::to_string(i));
    }
    auto* bar = go->AddComponent<StarProgress>();
    bar->Init();
    EXPECT_FALSE(bar->fillGoArr[0]->activeSelf());
    struct Case {
        float progress;
        int32_t fillIdx;
    };
    // The cases run on one bar, so their order matters. Progress 0.5 of six steps means step 3,
    // reached over three calls and then held by the fourth. Progress 1 would mean step 6, yet a
    // single call moves the index just from 3 to 4.
    for (const Case& c : {Case{0.1f, 0}, Case{0.5f, 1}, Case{0.5f, 2}, Case{0.5f, 3}, Case{0.5f, 3}, Case{1, 4}}) {
        bar->UpdateProgress(c.progress);
        EXPECT_EQ(bar->fillIdx, c.fillIdx) << c.progress;
    }
    // At index 4, segment 2 is already passed and shows its filled look in place of the unfilled
    // one, while segment 4 is still to come.
    EXPECT_TRUE(bar->fillGoArr[2]->activeSelf());
    EXPECT_FALSE(bar->unFillGoArr[2]->activeSelf());
    EXPECT_FALSE(bar->fillGoArr[4]->activeSelf());
}

TEST_F(StarScanTest, ALeftStarKeepsItsProgressForTwentyNineSecondsAndLosesItAtThirty) {
    struct Case {
        double away;
        bool kept;
    };
    // The two cases stand on either side of the 30 s limit; the extra 0.05 s leaves room for the
    // frame in which the timer passes it.
    for (const Case& c : {Case{29, true}, Case{30.05, false}}) {
        BaseStar* star = MakeStar({0, 0, 0}, false);
        EXPECT_EQ(star->StarData->radius, 40);  // no sphere: the effect's default size
        // Drives star and unit by hand, with no scanner and no frame in between. The star's own
        // call is needed too, since its curExploreTime is checked after the wait.
        for (int i = 0; i < 110; ++i) {
            star->Exploring();
            Unit(star, 0)->Exploring(1);
        }
        // Lets the pulse of the filled segment finish before the star is left.
        Run(0.5);
        ASSERT_TRUE(Unit(star, 0)->isExploreSuccess);
        ASSERT_EQ(star->hasExploredUnitList.size(), 1u);
        star->ExitExplore();
        Run(c.away);
        EXPECT_EQ(Unit(star, 0)->isExploreSuccess, c.kept) << c.away;
        EXPECT_EQ(star->hasExploredUnitList.size(), c.kept ? 1u : 0u) << c.away;
        // Compares two truths: a kept star must have time left on it, a wiped one exactly zero.
        EXPECT_EQ(star->curExploreTime == 0, !c.kept) << c.away;
        // The scan node is off while the segment counts as full and comes back on with the wipe,
        // so the segment can be scanned again.
        EXPECT_EQ(Unit(star, 0)->transform()->parent()->gameObject()->activeSelf(), !c.kept) << c.away;
        // Removed at once, so the next case does not start with two stars in the same place.
        engine::Object::DestroyImmediate(star->gameObject());
    }
}

TEST_F(StarScanTest, AScannedStarPaysNothingAndABeeStarMakesNoMonsters) {
    auto* bee = MakeStar<BeeStar, BeeStarData>({0, 0, 0});
    BeeStarMonsterSpawnData entry;
    entry.spawnProgress = 0.5f;
    entry.spawnMonsterArr.push_back({MonsterType::StudMonster, 3});
    // Two equal entries share the threshold 0.5, so both are due at the same moment and the index
    // must still step through them one after the other.
    bee->beeStarData->monsterSpawnDataArr = {entry, entry};
    const int32_t magnesium = UserData::Instance()->magnesium;
    MakeScanner({0, 0, -80});
    // 1.5 s of a 2 s segment is 0.75, past the threshold of 0.5 with the segment still unfilled.
    Run(1.5);
    // Past half a segment's time the first entry is taken, one entry a frame.
    EXPECT_EQ(bee->creatMonsterIdx, 2);
    EXPECT_TRUE(engine::World::Get().FindObjectsOfType<BaseMonster>(true).empty());
    for (int i = 0; i < 4; ++i) Unit(bee, i)->Exploring(200);  // a fast scan: full in one step
    Run(0.5);
    EXPECT_EQ(explored, 1);
    EXPECT_EQ(UserData::Instance()->magnesium, magnesium);
}

TEST_F(StarScanTest, TheWormholeWinsOnceForTheShipAndNothingElseEntersIt) {
    Template(7, R"({"starCount": 1, "mapLength": 1000, "levelTarget": {"scanTime": 60}})", 1);
    Levels()->LoadShipAndLevel(Idx(9, 7));
    engine::GameObject* hole = engine::GameObject::Create("Wormhole");
    hole->transform()->SetPosition({30, 0, 40});
    auto* wormhole = hole->AddComponent<Wormhole>();
    engine::GameObject* monster = engine::GameObject::Create("Monster");
    monster->SetTag("Monster");
    // The handler is called directly, without physics, so the tag of the entering object is what
    // differs between this call and the ship's.
    wormhole->OnTriggerEnter(monster->AddComponent<engine::SphereCollider>());
    EXPECT_TRUE(Levels()->IsLevelStart());

    engine::GameObject* ship = engine::GameObject::Create("Ship");
    ship->SetTag("Ship");
    auto* body = ship->AddComponent<engine::SphereCollider>();
    size_t results = 0;
    EventManager::Instance()->AddEvent("StopLevel", this, [&] { ++results; });
    wormhole->OnTriggerEnter(body);
    // A repeated entry in the same frame must not stop the level a second time.
    wormhole->OnTriggerEnter(body);
    EXPECT_EQ(results, 1u);
    EXPECT_TRUE(Cur()->isWin);
    // Entering moves the ship from the origin onto the wormhole's centre.
    EXPECT_EQ(ship->transform()->position(), glm::vec3(30, 0, 40));
    // The wormhole is looked for after a frame has passed, not straight after the call.
    Frame();
    EXPECT_EQ(Named("Wormhole"), 0u);

    // A copper pickup: only the ship collects, and the store never goes below 0.
    struct Case {
        int32_t count;
        const char* who;
        int32_t after;
    };
    AppData::Instance()->copper = 3;
    // The store carries over from case to case: 3 stays 3 for the monster, 3 + 5 gives 8 for the
    // ship, and 8 - 20 would be -12 but is held at 0.
    for (const Case& c : {Case{5, "Monster", 3}, Case{5, "Ship", 8}, Case{-20, "Ship", 0}}) {
        engine::GameObject* pick = engine::GameObject::Create("Copper");
        auto* mine = pick->AddComponent<CopperMine>();
        mine->copperCount = c.count;
        engine::GameObject* other = engine::GameObject::Create("Other");
        other->SetTag(c.who);
        mine->OnTriggerEnter(other->AddComponent<engine::SphereCollider>());
        EXPECT_EQ(AppData::Instance()->copper, c.after) << c.who << " " << c.count;
        Frame();
    }
}

// The shipped level 1-1 over its own scene, templates and ship: one star
// circled, the wormhole at the start, the ship through it, the run won.
TEST_F(StarScanTest, TheShippedFirstLevelIsScannedAndLeftThroughItsWormhole) {
    const fs::path shipped(STATION_INSTALL_DIR);
    for (const char* part : {"Resources/Prefabs/Level", "Resources/Meshes/Level", "Resources/Animators"})
        fs::copy(shipped / part, install / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* scene : {"Level.json", "Navmesh1_1.json"}) fs::copy_file(shipped / "Scenes" / scene, dir / "Scenes" / scene);
    Levels()->LoadLevelSceneSimple(Idx(1, 1));
    // The scene is not ready when the load call returns, so frames run until a current level
    // exists.
    ASSERT_TRUE(FramesUntil([] { return Cur() != nullptr; }));
    ASSERT_NE(Levels()->CameraFollow.get(), nullptr);
    // Border walls on the border layer.
    EXPECT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 600, LevelMacros::MapBorderLayer));

    // The run's ship, made by the ship manager and shown as the loading cover ends.
    engine::GameObject* ship = RiskShipManager::Instance()->CurShip.get();
    ASSERT_NE(ship, nullptr);
    auto* riskShip = ship->GetComponent<RiskShip>();
    ASSERT_NE(riskShip, nullptr);
    RiskShipManager::Instance()->ShowShip();
    // Gives the ship time to finish growing in; its scale is checked right after.
    Run(0.6);
    EXPECT_EQ(ship->transform()->localScale(), glm::vec3(1, 1, 1));
    ASSERT_NE(riskShip->explorer.get(), nullptr);
    // Nothing equipped in the hangar: the ship flies bare.
    ASSERT_NE(riskShip->shieldGroup.get(), nullptr);
    EXPECT_EQ(riskShip->shieldGroup->transform()->childCount(), 0);
    ASSERT_NE(riskShip->WeaponGroup.get(), nullptr);
    EXPECT_TRUE(riskShip->WeaponGroup->weaponList.empty());
    ASSERT_NE(riskShip->shipTrail.get(), nullptr);
    EXPECT_FALSE(riskShip->shipTrail->addSpeedNode->gameObject()->activeSelf());
    EXPECT_EQ(ship->transform()->position(), glm::vec3(0, 0, -300));
    // Behaviour trees find the ship through this global variable, so it must refer to the same
    // object as the ship manager.
    auto* bt = engine::bt::GlobalVariables::GetVariable<engine::Ref<engine::GameObject>>("Ship");
    ASSERT_NE(bt, nullptr);
    EXPECT_EQ(bt->value.get(), ship);

    Level* level = Cur();
    ASSERT_EQ(level->StarArr.size(), 2u);
    BaseStar* star = level->StarArr[0].get();
    const glm::vec3 c = star->transform()->position();
    // The stops are offsets from the star's own position, one per side, each held 2.1 s to fill a
    // 2 s segment.
    for (const glm::vec3& side : {glm::vec3(0, 0, -85), glm::vec3(85, 0, 0), glm::vec3(0, 0, 85), glm::vec3(-85, 0, 0)}) {
        ship->transform()->SetPosition(c + side);
        Run(2.1);
    }
    // Covers the last segment's pulse, after which the star counts as explored.
    Run(0.5);
    EXPECT_EQ(explored, 1);
    EXPECT_TRUE(star->IsExploringSuccess);
    // One star opens the way out, at the ship's start.
    engine::Transform* hole = level->transform()->Find("Wormhole");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->position(), glm::vec3(0, 0, -300));
    ship->transform()->SetPosition({0, 0, -300});
    // The ship is placed on the wormhole by position alone, so a few frames must run for the
    // physics to report the entry.
    Frames(3);
    EXPECT_TRUE(level->isWin);
    EXPECT_FALSE(Levels()->IsLevelStart());
    // The result follows once the ship has shrunk into the end wormhole.
    EXPECT_FALSE(UIManager::IsShowLayer(result));
    Run(0.6);
    EXPECT_TRUE(UIManager::IsShowLayer(result));
}

}  // namespace
}  // namespace exploration_test
