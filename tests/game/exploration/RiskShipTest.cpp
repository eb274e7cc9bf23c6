// The ship in a running level: stick steps, the border, rebounds, damage and props.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/exploration/RiskShip.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

// Puts a ship with the parts it needs into a started level and records two of its events: the
// destruction as a count, the pool as the list of shares sent. The tests call the ship directly or
// send it the events it listens to.
class RiskShipTest : public LevelFixture {
protected:
    RiskShip* ship = nullptr;
    int32_t destroyed = 0;
    std::vector<float> poolShares;

    void SetUp() override {
        LevelFixture::SetUp();
        Template(8, R"({"starCount": 1, "shipPos": [0, 0, 0]})", 1);
        Levels()->LoadShipAndLevel(Idx(9, 8));
        engine::GameObject* go = engine::GameObject::Create("Ship");
        engine::GameObject* body = engine::GameObject::Create("Body");
        // The body has to be the first child, because the border test reads the tilt from
        // GetChild(0).
        body->transform()->SetParent(go->transform(), false);
        body->AddComponent<Deflexion>();
        engine::GameObject* point = engine::GameObject::Create("WeaponPoint");
        point->transform()->SetParent(go->transform(), false);
        engine::GameObject* smoke = engine::GameObject::Create("Smoke");
        smoke->transform()->SetParent(go->transform(), false);
        ship = go->AddComponent<RiskShip>();
        ship->breakSmoke = smoke;
        EventManager::Instance()->AddEvent("ShipDestroy", this, [this] { ++destroyed; });
        EventManager::Instance()->AddEvent("EventUpdateShipAddBlood", this, [this](float s) { poolShares.push_back(s); });
        // A fresh ShipProperty has 80 blood and a speed of 75, and the numbers in the tests rest
        // on these.
        ship->Init(std::make_shared<ShipProperty>());
        Frame();
    }
    // Each call sends one stick event; a lasting push needs a call for every frame.
    void Stick(glm::vec2 dir, float slow = 1) { EventManager::Instance()->TriggerEvent("EventJoystick", dir, slow); }
    engine::GameObject* Smoke() const { return ship->breakSmoke.get(); }
};

// The pool takes the damage first and only the rest reaches the hull. With 10.5 in the pool a hit
// of 20 leaves 9.5, and the whole-number hull falls from 80 to 70, so the half point counts
// against the ship. A pool of exactly 20 spares the hull.
TEST_F(RiskShipTest, DamageGoesThroughThePoolThenTheHull) {
    struct Case {
        float pool;
        int32_t damage;
        float poolAfter;
        int32_t hullAfter;
    };
    const Case cases[] = {{30, 20, 10, 80}, {10.5f, 20, 0, 70}, {0, 20, 0, 60}, {20, 20, 0, 80}};
    for (const Case& c : cases) {
        // Hull and pool are set anew for each case, so the damage does not add up over the table.
        ship->shipProperty->blood = 80;
        ship->tempAddBlood = c.pool;
        poolShares.clear();
        ship->Hurt(c.damage);
        EXPECT_FLOAT_EQ(ship->tempAddBlood, c.poolAfter) << c.pool;
        EXPECT_EQ(ship->shipProperty->blood, c.hullAfter) << c.pool;
        if (c.pool > 0) {
            ASSERT_FALSE(poolShares.empty());
            // The share sent is the pool left over the 80 of the hull: 10 left gives 0.125.
            EXPECT_FLOAT_EQ(poolShares.back(), c.poolAfter / 80) << c.pool;
        } else {
            // Without a pool nothing about it changes, so no share is sent.
            EXPECT_TRUE(poolShares.empty());
        }
    }
}

// Both thresholds include their own value: 40 of 80 already smokes and 8 of 80 already alerts. The
// hits build on each other, so their order matters.
TEST_F(RiskShipTest, HalfTheHullSmokesTenPercentAlertsAndZeroDestroysOnce) {
    engine::GameObject* alert = engine::GameObject::Create("AlertBoxs");
    alert->transform()->SetParent(stick->transform(), false);
    alert->SetActive(false);
    EXPECT_FALSE(Smoke()->activeSelf());
    ship->Hurt(39);  // 41 of 80: above half
    EXPECT_FALSE(Smoke()->activeSelf());
    ship->Hurt(1);  // exactly half
    EXPECT_TRUE(Smoke()->activeSelf());
    ship->Hurt(32);  // 8 of 80: ten percent
    EXPECT_TRUE(alert->activeSelf());
    EXPECT_FLOAT_EQ(ship->GetBloodRate(), 0.1f);
    // The last hit arrives as a bullet event instead of a direct call, and takes exactly the 8
    // that are left.
    EventManager::Instance()->TriggerEvent("EventByBulletAttack", 8);
    EXPECT_EQ(ship->shipProperty->blood, 0);
    EXPECT_FALSE(ship->gameObject()->activeSelf());
    EXPECT_EQ(destroyed, 1);
    // The loss stops the level; later hits change nothing.
    EXPECT_FALSE(Levels()->IsLevelStart());
    ship->Hurt(5);
    EXPECT_EQ(ship->shipProperty->blood, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RiskShipTest, PropsBoostSpeedAttackAndAddAPool) {
    ship->shipProperty->attack = 25;
    ship->AddAttack(0.5f);
    // 25 raised by half is 37.5, cut to 37 because the attack is a whole number.
    EXPECT_EQ(ship->shipProperty->attack, 37);
    EXPECT_TRUE(ship->IsAddAttack);
    ship->AddMove(0.2f);
    ship->AddMove(0.2f);
    // The second boost works on the speed already raised: 75 becomes 90 and then 108, not 105.
    EXPECT_NEAR(ship->shipProperty->speed, 75 * 1.2f * 1.2f, 1e-3);
    ship->AddHp(0.25f);
    // A quarter of the 80 hull goes into the pool as 20 and leaves the hull itself alone.
    EXPECT_FLOAT_EQ(ship->tempAddBlood, 20);
    EXPECT_FLOAT_EQ(poolShares.back(), 0.25f);
}

TEST_F(RiskShipTest, TheStickRampsTheSpeedAndABorderWallStopsTheStep) {
    // The stick event does not stand for the drag: this flag is set apart from it, and the ramp
    // climbs while it is true and falls once it is false.
    RiskGlobal::iSDraging = true;
    for (int i = 0; i < 60; ++i) {
        Stick({0, 1});
        Frame();
    }
    EXPECT_FLOAT_EQ(RiskGlobal::addSpeed, 1);
    const glm::vec3 moved = ship->transform()->position();
    EXPECT_GT(moved.z, 10);
    EXPECT_NEAR(moved.x, 0, 1e-3);

    // A wall on the border layer 3 units ahead: no move, no turn, no tilt.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(12);
    // The wall's centre is 3.5 ahead and the box is 1 deep, which puts its near face 3 units from
    // the ship.
    wall->transform()->SetPosition(moved + glm::vec3(0, 0, 3.5f));
    wall->AddComponent<engine::BoxCollider>()->SetSize({50, 10, 1});
    Frame();
    const glm::quat turned = ship->transform()->rotation();
    const glm::quat tilt = ship->transform()->GetChild(0)->localRotation();
    Stick({0, 1});
    Frames(2);
    EXPECT_EQ(ship->transform()->position(), moved);
    EXPECT_EQ(ship->transform()->rotation(), turned);
    EXPECT_EQ(ship->transform()->GetChild(0)->localRotation(), tilt);

    // Off the stick the ramp falls back to standstill.
    RiskGlobal::iSDraging = false;
    // By 1.1 s after the release the ramp has to be back at exactly 0.
    Run(1.1);
    EXPECT_FLOAT_EQ(RiskGlobal::addSpeed, 0);
}

// The turn is judged while the stick event is handled, so isTurn is read before any frame runs;
// the loss of speed shows in the frame after it. The 0.14 of a half turn is 25.2 degrees.
TEST_F(RiskShipTest, ASharpTurnSetsIsTurnAndTheRampFallsWhileHeld) {
    RiskGlobal::iSDraging = true;
    RiskGlobal::addSpeed = 1;
    Stick({0, -1});  // a half turn: 0.14 of it in one 0.02 s step is above 20 degrees
    EXPECT_TRUE(ship->isTurn);
    Frame();
    EXPECT_LT(RiskGlobal::addSpeed, 1);
    // While the attack aims the ship, the stick moves it without turning it.
    RiskGlobal::isAttack = true;
    const glm::quat aimed = ship->transform()->rotation();
    // This would be a new direction for the ship, so the unchanged rotation and the cleared isTurn
    // both come from isAttack.
    Stick({-1, 0});
    EXPECT_FALSE(ship->isTurn);
    EXPECT_EQ(ship->transform()->rotation(), aimed);
}

TEST_F(RiskShipTest, AWallContactReboundsOnceUntilTheReboundEnds) {
    // The ship must be moving for a contact to rebound, as the end of this test shows.
    RiskGlobal::addSpeed = 1;
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetTag("Barrier");
    engine::Collision hit;
    hit.collider = wall->AddComponent<engine::BoxCollider>();
    engine::ContactPoint contact;
    contact.normal = {-1, 0, 0};
    hit.contacts.push_back(contact);
    // The collision is built by hand and handed to the callback, so no physics step decides when
    // the contact happens.
    ship->OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(ship->recodeReboundTime, 0.4f);
    EXPECT_FLOAT_EQ(ship->reboundSpeed, 0.3f);
    // The right-hand axis (+x) reflected about the wall's normal.
    EXPECT_NEAR(ship->direction.x, -1, 1e-5);
    const glm::vec3 first = ship->direction;
    // Ramp and normal are both changed, so a second rebound started here would show in the
    // direction.
    RiskGlobal::addSpeed = 0.5f;
    hit.contacts[0].normal = {0, 0, 1};
    ship->OnCollisionEnter(hit);
    EXPECT_EQ(ship->direction, first);
    EXPECT_FLOAT_EQ(ship->recodeReboundTime, 0.4f);
    // The push moves the ship and holds the ramp at 0.
    const glm::vec3 before = ship->transform()->position();
    Frame();
    EXPECT_LT(ship->transform()->position().x, before.x);
    EXPECT_FLOAT_EQ(RiskGlobal::addSpeed, 0);
    // At standstill a contact starts no rebound.
    Run(0.5);
    ship->OnCollisionEnter(hit);
    EXPECT_LE(ship->recodeReboundTime, 0);
}

}  // namespace
}  // namespace exploration_test
