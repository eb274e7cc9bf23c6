/*
 * Runs pirate waves against the station and checks the numbers behind them. The manager sizes a
 * wave from the living turrets and the war score, the records in RoleData become pirates, and the
 * pirates act through their state machines. Kills and retreats are counted in RoleData until the
 * wave ends in the result dialog, whose score feeds the difficulty of later waves. Tests that need
 * only the fight set isInAssaultEvent by hand instead of starting a wave.
 */
#include "DefenseFixture.h"

#include "engine/ui/Graphic.h"
#include "game/core/AppData.h"
#include "game/hangar/BloodText.h"
#include "game/hangar/EnemyStates.h"
#include "game/hangar/WarBullets.h"
#include "game/hangar/WarDlg.h"
#include "game/hangar/WarResultDlg.h"
#include "game/station/RoleManager.h"
#include "game/station/SpaceMan.h"

using namespace game;
using defense_test::DefenseFixture;

namespace {

// Adds the enemy manager, a loader for the war overlay and a reader for the floating numbers to
// the defense scene.
class AssaultTest : public DefenseFixture {
protected:
    EnemyManager* manager = nullptr;
    void SetUp() override {
        DefenseFixture::SetUp();
        manager = EnemyManager::Instance();
    }
    // The overlay as a wave brings it.
    WarDlg* LoadWarDlg() {
        ui->ShowLayer<WarDlg>();
        // The layer is not there right after the request, so frames run until it is. A test that
        // needs the floating numbers has to call this before the first hit.
        EXPECT_TRUE(FramesUntil([this] { return ui->GetLayer<WarDlg>() != nullptr; }));
        return ui->GetLayer<WarDlg>();
    }
    // Collects the texts of the numbers now on screen; those handed back to the pool are left out.
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (auto* b : engine::World::Get().FindObjectsOfType<BloodText>(false))
            if (b->text) out.push_back(b->text->text());
        return out;
    }
};

}  // namespace

TEST_F(AssaultTest, AFreshRunIsIdleAndNothingStartsAWave) {
    EXPECT_FALSE(manager->isInAssaultEvent);
    AddAccumulator(0);
    AddTurret(0);
    Run(30);
    EXPECT_FALSE(manager->isInAssaultEvent);
    EXPECT_TRUE(manager->enemyList.empty());
    // Resetting a manager that never ran a wave must leave both flags down.
    manager->ResetManager();
    EXPECT_FALSE(manager->isInAssaultEvent);
    EXPECT_FALSE(manager->isShowWarResultDlg);
}

TEST_F(AssaultTest, TheWaveFollowsTheTurretsHealthAndFirePower) {
    // No turret: 2 to 4 pirates of attack 1 and health 1.
    for (int i = 0; i < 20; ++i) {
        // The count is random, so twenty draws check its bounds rather than one value.
        const int32_t n = manager->GetInitEnemyCount();
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 4);
    }
    RoleData::Instance()->initEnemyNum = 3;
    EXPECT_EQ(manager->CalculateEnemyAtk(), 1);
    EXPECT_EQ(manager->CalculateEnemyBlood(), 1);

    const float health[] = {1000, 800, 600};
    const int32_t attack[] = {20, 20, 15};
    for (int i = 0; i < 3; ++i) {
        // The three living turrets add up to 1000 + 800 + 600 = 2400 health and 20 + 20 + 15 = 55
        // attack. They also raise the size of the wave from 2 to 4 up to 5 to 7.
        auto info = AddTurret(0, {static_cast<float>(i * 10), 10, 0})->Info();
        info->blood = info->totalBlood = health[i];
        info->attack = attack[i];
    }
    // A destroyed turret counts for nothing.
    AddTurret(0)->Info()->blood = 0;
    for (int i = 0; i < 20; ++i) {
        const int32_t n = manager->GetInitEnemyCount();
        EXPECT_GE(n, 5);
        EXPECT_LE(n, 7);
    }
    // Both formulas divide by this number, so it is set before they are called. Pirate attack
    // comes from the turrets' health and pirate health from their attack. The divisions drop
    // fractions step by step: 55 / 6 is cut to 9 before the multiplication, giving 270 and not
    // 275.
    RoleData::Instance()->initEnemyNum = 6;
    EXPECT_EQ(manager->CalculateEnemyAtk(), 13);    // 2400 / 6 = 400, / 30 = 13
    EXPECT_EQ(manager->CalculateEnemyBlood(), 270);  // 55 / 6 = 9, x 30

    // From 100 up the rate is 0.1 plus 0.1 for each full 25 points: 200 gives 0.1 + 4 x 0.1 = 0.5,
    // and 124 still gives 0.1. From -100 down the steps are 50 wide: -1000 gives -(0.1 + 18 x 0.1)
    // = -1.9. Scores of 99 and -99 leave it at 0.
    struct Case {
        int32_t score;
        float rate;
    } rates[] = {{124, 0.1f}, {125, 0.2f}, {200, 0.5f}, {99, 0}, {-99, 0}, {-100, -0.1f}, {-150, -0.2f}, {-1000, -1.9f}};
    for (const auto& c : rates) {
        RoleData::Instance()->warScore = c.score;
        EXPECT_NEAR(manager->GetWarDifficultyRate(), c.rate, 1e-5f) << c.score;
    }
    // At -1.9 both fall to their minimum.
    EXPECT_EQ(manager->CalculateEnemyAtk(), 1);
    EXPECT_EQ(manager->CalculateEnemyBlood(), 1);
}

TEST_F(AssaultTest, RecordsAreAllOfKindZeroAndTakeTheSpawnPointsInTurn) {
    // The spawn points have to be set before the records are made, because the records take their
    // positions from them.
    manager->SetSpawnPosList();
    manager->CreatEnemyInfoList(4);
    // A reference, not a copy: the check after the second call sees the same list emptied, so a
    // new wave replaces the old records instead of adding to them.
    const auto& list = RoleData::Instance()->enemyInfoList;
    ASSERT_EQ(list.size(), 4u);
    // There are three points, so the fourth record starts over at the first.
    const glm::vec3 expected[] = {{100, 10, 80}, {105, 10, 70}, {90, 10, 85}, {100, 10, 80}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i]->id, 0);
        EXPECT_EQ(list[i]->name, "星际海盗");
        EXPECT_EQ(list[i]->spawnPos, expected[i]) << i;
        EXPECT_EQ(list[i]->worldPos, expected[i]) << i;
    }
    manager->CreatEnemyInfoList(0);
    EXPECT_TRUE(list.empty());
}

TEST_F(AssaultTest, TheScoreFollowsTheStreaks) {
    // A streak opens with 40 and each further result of the same kind adds 11 more than the one
    // before: 40, then +51, +62 and +73 make 226. A change of side starts again from zero, so the
    // win after -153 gives 40 and not -113.
    struct Step {
        bool win;
        int32_t score;
    } run[] = {{true, 40}, {true, 91}, {true, 153}, {true, 226}, {false, -40}, {false, -91}, {false, -153}, {true, 40}};
    for (const auto& s : run) {
        WarResultDlg::SaveWarData(s.win);
        EXPECT_EQ(RoleData::Instance()->warScore, s.score);
    }
    EXPECT_EQ(RoleData::Instance()->continueWin, 1);
    EXPECT_EQ(RoleData::Instance()->continueFail, 0);
}

TEST_F(AssaultTest, AliveListsAreNewListsOfThePiratesWithHealth) {
    Enemy* a = AddPirate({0, 10, 50});
    Enemy* b = AddPirate({0, 10, 60});
    // A pirate without health stays in enemyList until it is removed, which is why the manager's
    // list still counts two below.
    b->Info->blood = 0;
    std::vector<Enemy*> alive = manager->GetAliveEnemyList();
    EXPECT_EQ(alive, std::vector<Enemy*>{a});
    // Emptying the returned list must not reach the manager's own.
    alive.clear();
    EXPECT_EQ(manager->enemyList.size(), 2u);
    // Removing twice changes nothing the second time.
    manager->RemoveEnemyFromList(a);
    manager->RemoveEnemyFromList(a);
    EXPECT_EQ(manager->enemyList.size(), 1u);
}

TEST_F(AssaultTest, ShotsFlyFiftyUnitsASecondAndNumbersShowTruncated) {
    EnemyManager::Instance()->isInAssaultEvent = true;
    LoadWarDlg();
    Turret* t = AddTurret(2, {0, 10, 0});
    Enemy* pirate = AddPirate({0, 12, 100}, 500);
    // Standing still keeps the flight distance, and with it the two seconds, exact.
    pirate->Info->moveSpeed = 0;
    // From the muzzle (0, 12, 0) to the hit point 100 units away: 2 s.
    t->Atk(pirate->transform());
    pirate->transform()->SetPosition({0, 12, 30});  // the shot keeps to where it was aimed
    // The checks at 1.9 and 2.1 seconds enclose the moment of impact. The hit takes 27 from 500.
    Run(1.9);
    EXPECT_FLOAT_EQ(pirate->Info->blood, 500);
    Run(0.2);
    EXPECT_FLOAT_EQ(pirate->Info->blood, 473);

    // Fractions are cut toward zero, so -12.7 shows -12. The sign and the colour follow the number
    // as shown: 0.4 is positive but becomes "0", without a plus and not green.
    struct Case {
        float num;
        const char* text;
        bool green;
    } cases[] = {{-12.7f, "-12", false}, {5, "+5", true}, {0.4f, "0", false}};
    for (const auto& c : cases) {
        RoleManager::Instance()->ShowBloodText(c.num, t->transform());
        bool found = false;
        for (auto* b : engine::World::Get().FindObjectsOfType<BloodText>(false))
            if (b->text && b->text->text() == c.text) {
                found = true;
                EXPECT_EQ(b->text->color().g == 1 && b->text->color().r == 0, c.green) << c.text;
            }
        EXPECT_TRUE(found) << c.text;
    }
    // Back to the pool after 1.5 s.
    Run(1.6);
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(AssaultTest, NumbersWaitForTheWarOverlay) {
    Turret* t = AddTurret(0);
    // No war overlay was loaded in this test, so the call has to cope without one and shows
    // nothing.
    RoleManager::Instance()->ShowBloodText(-5, t->transform());
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(AssaultTest, ASpacemanAtExactlyTheAttackDistanceIsAttackedABuildingOnlyBelowIt) {
    manager->isInAssaultEvent = true;
    AddTurret(0, {0, 10, 0});
    // A pirate 3 units from the turret (its attack distance) keeps flying.
    Enemy* pirate = AddPirate({0, 10, 3});
    pirate->Info->moveSpeed = 0;
    Frames(3);
    EXPECT_TRUE(dynamic_cast<EnemyFindAtkBuildState*>(pirate->FsmSystem()->NowState()));
    // 2.9 is below the attack distance of 3, and now the pirate leaves its search for the attack
    // state.
    pirate->transform()->SetPosition({0, 10, 2.9f});
    Frames(2);
    auto* atk = dynamic_cast<EnemyAtkState*>(pirate->FsmSystem()->NowState());
    ASSERT_TRUE(atk);
    EXPECT_EQ(atk->atkArgs->targetType, WarUnitEnum::AtkBuild);

    // A spaceman at exactly the distance comes before the turret.
    Enemy* second = AddPirate({40, 10, 40});
    second->Info->moveSpeed = 0;
    // The gap is 43 - 40 = 3, the same distance that was not enough for the turret above. Making
    // the two comparisons alike would fail one half of this test.
    SpaceMan* man = AddSpaceman(0, {40, 10, 43});
    Frames(2);
    auto* onMan = dynamic_cast<EnemyAtkState*>(second->FsmSystem()->NowState());
    ASSERT_TRUE(onMan);
    EXPECT_EQ(onMan->atkArgs->target.get(), man->transform());
    EXPECT_EQ(onMan->atkArgs->targetType, WarUnitEnum::Spaceman);
}

TEST_F(AssaultTest, OneRetreatAmongKillsIsALoss) {
    manager->isInAssaultEvent = true;
    RoleData* data = RoleData::Instance();
    // No turret and no accumulator: the pirates fly home.
    Enemy* gone = AddPirate({5, 10, 5});
    // Home is one unit away, so this pirate retreats within a few frames, while the other has too
    // far to fly to get away before it is shot.
    gone->Info->spawnPos = {5, 10, 6};
    Enemy* killed = AddPirate({50, 10, 50});
    killed->Info->spawnPos = {90, 10, 90};
    // The wave is over once defeats and retreats together reach this number, here one of each.
    data->initEnemyNum = 2;
    killed->Info->blood = 1;
    // Added after the pirates and far from both, it serves as the attacker; with 1 health left its
    // hit kills.
    Turret* t = AddTurret(0, {200, 10, 200});
    killed->BeAttacked(t->transform());
    EXPECT_EQ(data->defeatEnemyNum, 1);
    ASSERT_TRUE(FramesUntil([&] { return data->retreatEnemyNum == 1; }, 200));
    EXPECT_FALSE(gone->gameObject()->activeSelf());
    ASSERT_TRUE(FramesUntil([this] { return ui->IsShowLayer<WarResultDlg>(); }, 400));
    EXPECT_EQ(TextAt(ui->GetLayer<WarResultDlg>()->transform(), "Bg/TitleText"), "防御失败");
    EXPECT_EQ(data->warScore, -40);
}

TEST_F(AssaultTest, ASavedWaveComesBackWithItsLivingPiratesOnly) {
    AddTurret(0);
    RoleData* data = RoleData::Instance();
    data->initEnemyNum = 3;
    data->defeatEnemyNum = 1;
    // The record with no health stands for the pirate already counted as defeated, and loading
    // drops it from the list.
    for (float blood : {0.0f, 40.0f, 25.0f}) {
        auto info = std::make_shared<EnemyInfo>();
        info->blood = blood;
        info->totalBlood = 50;
        info->moveSpeed = 3.5f;
        info->atkDistance = 3;
        info->spawnPos = {100, 10, 80};
        info->worldPos = {20, 10, static_cast<float>(blood)};
        data->enemyInfoList.push_back(info);
    }
    manager->SetSpawnPosList();
    manager->LoadEnemyData();
    EXPECT_TRUE(manager->isInAssaultEvent);
    ASSERT_EQ(data->enemyInfoList.size(), 2u);
    // Pirates and black holes appear over several frames. The three holes match the number of
    // spawn points, not the number of pirates left.
    ASSERT_TRUE(FramesUntil([this] { return manager->enemyList.size() == 2 && manager->blackHoleList.size() == 3; }));
    // Made from the last record to the first.
    EXPECT_EQ(manager->enemyList[0]->Info->blood, 25);
    EXPECT_EQ(manager->enemyList[1]->Info->blood, 40);
    // The counters keep their saved values: 3 at the start is 1 defeated plus the 2 restored, so
    // the wave can still add up to its end.
    EXPECT_EQ(data->initEnemyNum, 3);
    EXPECT_EQ(data->defeatEnemyNum, 1);
}
