/*
 * Plays the fight from the spaceman's side. An event naming a pirate, or a hit from one, gives the
 * battle state its target, and the state machine then moves the spaceman into battle. It leaves
 * again when the target has no health left or when the spaceman dies. Entering battle shows only
 * after a few frames, while death is visible as soon as the hit returns.
 */
#include "DefenseFixture.h"

#include "game/core/EventManager.h"
#include "game/core/TimeManager.h"
#include "game/hangar/BattleState.h"
#include "game/station/roles/SpacemanStates.h"

using namespace game;
using defense_test::DefenseFixture;

namespace {

// Puts the scene into an assault. InBattle asks the state machine for its current state, because
// the BattleState component is on a spaceman even while it idles.
class BattleTest : public DefenseFixture {
protected:
    void SetUp() override {
        DefenseFixture::SetUp();
        EnemyManager::Instance()->isInAssaultEvent = true;
    }
    static bool InBattle(SpaceMan* man) { return dynamic_cast<BattleState*>(man->FsmSystem()->NowState()) != nullptr; }
};

}  // namespace

TEST_F(BattleTest, APressSendsTheSpacemenAfterThePirateUntilNoneIsLeft) {
    SpaceMan* man = AddSpaceman(0, {0, 10, 0});
    // At 30 units the pirate is beyond the spaceman's attack distance of 4, so the spaceman has to
    // fly before it can shoot.
    Enemy* pirate = AddPirate({0, 10, 30}, 60);
    pirate->Info->moveSpeed = 0;
    EventManager::Instance()->TriggerEvent("AssignEnemy", pirate);
    Frames(2);
    ASSERT_TRUE(InBattle(man));
    auto* battle = man->GetComponent<BattleState>();
    EXPECT_EQ(battle->enemy.get(), pirate);
    // It flies in and shoots on its attack clip: 30 a shot against 60.
    ASSERT_TRUE(FramesUntil([&] { return pirate->Info->blood <= 0; }, 1500));
    ASSERT_TRUE(FramesUntil([&] { return !InBattle(man); }, 50));
    EXPECT_TRUE(dynamic_cast<IdleState*>(man->FsmSystem()->NowState()));
    EXPECT_FALSE(man->isReadyBattle);
}

TEST_F(BattleTest, AHitSpacemanTurnsOnItsAttackerAndAKilledOneKeepsItsDeathTime) {
    SpaceMan* man = AddSpaceman(0, {0, 10, 0});
    Enemy* pirate = AddPirate({0, 10, 30}, 500, 40);
    pirate->Info->moveSpeed = 0;
    auto* battle = man->GetComponent<BattleState>();
    // The hit takes 40 of 100 health and also makes the attacker the target, with no event needed.
    ASSERT_TRUE(battle->BeAttacked(pirate->transform()));
    EXPECT_FLOAT_EQ(man->Info->blood, 60);
    Frames(2);
    EXPECT_TRUE(InBattle(man));
    EXPECT_EQ(battle->enemy.get(), pirate);
    // Hit above the health: dead, with the clock's ticks; later hits are ignored.
    pirate->Info->atk = 100;
    // Read before the hit so that the recorded time of death can only be equal or later.
    const int64_t before = TimeManager::Instance()->CurNetTime().Ticks();
    ASSERT_TRUE(battle->BeAttacked(pirate->transform()));
    EXPECT_FLOAT_EQ(man->Info->blood, 0);
    EXPECT_GE(man->Info->dieTime, before);
    EXPECT_TRUE(dynamic_cast<DieState*>(man->FsmSystem()->NowState()));
    EXPECT_FALSE(battle->BeAttacked(pirate->transform()));
    // A dead spaceman ignores a press.
    EventManager::Instance()->TriggerEvent("AssignEnemy", pirate);
    Frames(2);
    EXPECT_FALSE(InBattle(man));
}

TEST_F(BattleTest, AShotWithoutABulletTemplateIsSkippedWithALogLine) {
    SpaceMan* man = AddSpaceman(0, {0, 10, 0});
    // 3 units is inside the attack distance, so range cannot be the reason that no damage arrives.
    Enemy* pirate = AddPirate({0, 10, 3}, 500);
    auto* battle = man->GetComponent<BattleState>();
    ASSERT_TRUE(battle->bulletTemplate);  // ours, loaded at creation
    battle->bulletTemplate = nullptr;
    battle->Atk(pirate->transform());
    EXPECT_TRUE(Logged("the shot is skipped"));
    Frames(5);
    EXPECT_FLOAT_EQ(pirate->Info->blood, 500);
}
