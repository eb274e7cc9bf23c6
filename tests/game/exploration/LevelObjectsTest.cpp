// The level's own objects: ore pickups and what they tell the level, traps,
// the ore rock, and the dark star's phases.
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/UserData.h"
#include "game/exploration/DarkStar.h"
#include "game/core/PoolManager.h"
#include "game/exploration/MetalMine.h"
#include "game/exploration/MeteoriteMine.h"
#include "game/exploration/MeteoriteTrap.h"
#include "game/exploration/TorpedoTrap.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

// Builds small levels in code, places one kind of object in each, and checks what happens when the
// ship comes near, a shot lands or time passes. Helpers assemble the level root, its children and
// the ship; a test then sets the object's fields, in most cases initialises the level, and moves
// the ship by setting its position. Results are read from shared state such as the user data,
// RiskGlobal, the events and the object pool, as well as from the objects left in the scene.
class LevelObjectsTest : public LevelFixture {
protected:
    // Holds one entry per CollectMine event, in order, so a pickup credited twice would show up as
    // a second entry.
    std::vector<std::pair<ResEnum, int32_t>> collected;

    void SetUp() override {
        LevelFixture::SetUp();
        EventManager::Instance()->AddEvent("CollectMine", this,
                                           [this](ResEnum kind, int32_t count) { collected.emplace_back(kind, count); });
    }
    // A level root with its data, not yet started.
    static Level* MakeLevel(LevelMode mode, int32_t collectTotal) {
        // The data component is attached and filled before Level is added, so the level finds its
        // settings on its own object. The level is not registered with LevelManager here; a test
        // that needs that sets CurLevel itself.
        engine::GameObject* root = engine::GameObject::Create("Level9_1");
        auto* data = root->AddComponent<LevelData>();
        data->levelMode = mode;
        data->timer = 100;
        data->collectTotalCount = collectTotal;
        data->mapLength = 1000;
        return root->AddComponent<Level>();
    }
    // Parents a new object to the level and adds T last, after any collider, so T finds the
    // collider already in place. A trigger radius of 0 means no collider at all, and the caller
    // may add a solid one instead.
    template <class T>
    static T* Child(Level* level, const std::string& name, glm::vec3 pos, float trigger = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(level->transform(), false);
        go->transform()->SetPosition(pos);
        if (trigger > 0) {
            auto* sphere = go->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(trigger);
            sphere->SetIsTrigger(true);
        }
        return go->AddComponent<T>();
    }
    // The ship's body: a kinematic rigidbody with two tagged colliders, so
    // that one touch can come twice in one step.
    static engine::GameObject* MakeShip(glm::vec3 pos) {
        engine::GameObject* ship = engine::GameObject::Create("RiskShip");
        ship->SetTag("Ship");
        ship->transform()->SetPosition(pos);
        ship->AddComponent<engine::Rigidbody>()->isKinematic = true;
        ship->AddComponent<engine::SphereCollider>()->SetRadius(10);
        engine::GameObject* hull = Node(ship->transform(), "Hull");
        hull->SetTag("Ship");
        hull->AddComponent<engine::SphereCollider>()->SetRadius(6);
        // Registered as the current ship, so code that asks the manager for the ship gets this
        // object, not just code that meets its colliders.
        RiskShipManager::Instance()->CurShip = engine::Ref<engine::GameObject>(ship);
        return ship;
    }
    // A shipped template, copied into the test's install folder.
    void Shipped(const std::string& path) {
        std::ifstream in(fs::path(STATION_SOURCE_DIR) / "data/resources" / (path + ".prefab.json"));
        Write(install / "Resources" / (path + ".prefab.json"), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Makes a target that can be shot: a tagged child with a solid collider of radius 5 and its
    // own blood. The blood is set after T has been added, so call this before the level's Init.
    template <class T>
    static T* WithBlood(Level* level, const std::string& name, glm::vec3 pos, int32_t blood) {
        auto* obj = Child<T>(level, name, pos);
        obj->gameObject()->SetTag("ShipAttackObj");
        obj->gameObject()->template AddComponent<engine::SphereCollider>()->SetRadius(5);
        obj->gameObject()->template AddComponent<MonsterProprety>()->blood = blood;
        return obj;
    }
};

TEST_F(LevelObjectsTest, AnOrePickupCreditsItsMaterialOnceAndOpensTheWormholeOfAnOreQuotaLevel) {
    // The quota of 12 equals the first ore's content, so that single pickup fills it while the
    // second ore stays untouched.
    Level* level = MakeLevel(LevelMode::Limit, 12);
    auto* ore = Child<MetalMine>(level, "Ore", {0, 0, 0}, 8);
    ore->metalCount = 12;
    Child<MetalMine>(level, "Ore2", {300, 0, 0}, 8)->metalCount = 2;
    level->Init();
    EXPECT_EQ(level->GetMetalMineCount(), 2);
    const int32_t before = UserData::Instance()->converterMaterial;
    // About 283 units from the first ore and 224 from the second, far beyond the touching distance
    // of 18 (ship 10 plus trigger 8), so nothing may be collected yet.
    engine::GameObject* ship = MakeShip({200, 0, 200});
    Frames(2);
    EXPECT_TRUE(collected.empty());
    ship->transform()->SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(UserData::Instance()->converterMaterial, before + 12);
    // Exactly one event, although both the ship and its hull collider overlap the trigger.
    EXPECT_EQ(collected, (std::vector<std::pair<ResEnum, int32_t>>{{ResEnum::ConverterMaterial, 12}}));
    EXPECT_EQ(level->collectMineCount, 12);
    // Counts pickups, not material: one ore taken gives 1 here, while collectMineCount rises by
    // the 12 it held.
    EXPECT_EQ(level->levelProgress->metalCount, 1);
    EXPECT_EQ(Named("Ore"), 0u);
    EXPECT_EQ(Named("Wormhole"), 1u);
}

TEST_F(LevelObjectsTest, ATorpedoTrapExplodesOnceAndHurtsTheShipOnlyInsideItsBlast) {
    enum class How { Bomb, Contact, Bullets };
    struct Case {
        How how;
        float distance;
        int32_t damage;  // what the ship takes, 0 for nothing
    };
    // The blast radius of 10 is exclusive: a ship at 9.9 takes 25, a ship at exactly 10 takes
    // nothing. The other two cases change only what sets the trap off.
    for (const Case& c : {Case{How::Bomb, 9.9f, 25}, Case{How::Bomb, 10, 0}, Case{How::Contact, 9, 25},
                          Case{How::Bullets, 9.9f, 25}}) {
        Level* level = MakeLevel(LevelMode::Normal, 0);
        auto* trap = WithBlood<TorpedoTrap>(level, "Torpedo", {0, 0, 0}, 30);
        trap->attack = 25;
        trap->bombArea = 10;
        engine::GameObject* ship = MakeShip({0, 0, 200});
        // Reads as null once the trap is destroyed. In the contact case frames have passed before
        // the check below, so a raw pointer could dangle there.
        engine::Ref<TorpedoTrap> ref(trap);
        std::vector<int32_t> taken;
        EventManager::Instance()->AddEvent("EventByBulletAttack", ship, [&taken](int32_t d) { taken.push_back(d); });
        level->Init();
        Frame();
        if (c.how == How::Contact) {
            // The colliders reach 10 and 5, so at distance 9 they overlap, and the ship is also
            // inside the blast radius.
            ship->transform()->SetPosition({0, 0, c.distance});
            Frames(2);
        } else {
            // Placed, not flown there: no step runs before the blast.
            ship->transform()->SetPosition({c.distance, 0, 0});
            if (c.how == How::Bomb) trap->Bomb();
            // Of 30 blood the first hit of 20 leaves 10 and the second uses it up. The check
            // before each hit shows that the first one alone sets off no blast.
            for (int i = 0; c.how == How::Bullets && i < 2; ++i) {
                EXPECT_TRUE(taken.empty());
                trap->Hurt(20);
            }
        }
        EXPECT_EQ(taken, c.damage ? std::vector<int32_t>{c.damage} : std::vector<int32_t>{}) << c.distance;
        // Later hits and touches change nothing; the trap goes with its clip
        // (at the end of the frame without one).
        if (TorpedoTrap* alive = ref.get()) {
            EXPECT_TRUE(alive->isBomb);
            alive->Hurt(20);
            alive->Bomb();
        }
        EXPECT_EQ(taken.size(), c.damage ? 1u : 0u);
        Frame();
        EXPECT_EQ(Named("Torpedo"), 0u);
        // Level and ship are removed at once, so the next case does not meet their colliders or
        // count their objects.
        engine::Object::DestroyImmediate(level->gameObject());
        engine::Object::DestroyImmediate(ship);
    }
}

TEST_F(LevelObjectsTest, AShotDownRockDropsItsOreAroundItselfAndGoesWithItsBurst) {
    Shipped("Prefabs/Level/Goods/MetalMine");
    Shipped("Prefabs/Level/Env/MeteoriteBombEffect");
    Level* level = MakeLevel(LevelMode::Normal, 0);
    auto* rock = WithBlood<MeteoriteMine>(level, "Rock", {100, 5, -50}, 10);
    // Two entries mean two ores, holding 3 and 5. The level counts them at Init, while they are
    // still inside the rock.
    rock->metalArr = {3, 5};
    auto* collider = rock->GetComponent<engine::SphereCollider>();
    // MakeLevel leaves the current level unset, so it is registered here before the rock can
    // break.
    Levels()->CurLevel = engine::Ref<Level>(level);
    level->Init();
    EXPECT_EQ(level->GetMetalMineCount(), 2);
    rock->Hurt(4);
    EXPECT_EQ(rock->proprety->blood, 6);
    EXPECT_TRUE(level->GetComponentsInChildren<MetalMine>().empty());
    // 10 blood less 4 leaves 6, so this hit breaks the rock exactly at zero.
    rock->Hurt(6);
    rock->Hurt(6);  // already broken: ignored
    std::vector<int32_t> counts;
    for (MetalMine* ore : level->GetComponentsInChildren<MetalMine>()) {
        counts.push_back(ore->metalCount);
        const glm::vec3 p = ore->transform()->position();
        // Measured on the ground plane only: the ores scatter up to 20 units around the rock but
        // keep its height of 5.
        EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(100, -50)), 20.0f);
        EXPECT_FLOAT_EQ(p.y, 5);
        EXPECT_EQ(ore->transform()->localScale(), glm::vec3(1));
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 5}));
    EXPECT_FALSE(collider->enabled());
    // Fetched before the next frame, because the rock that holds this reference is gone after it.
    engine::GameObject* burst = rock->bombEffect.get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform()->position(), glm::vec3(100, 5, -50));
    Frame();
    EXPECT_EQ(Named("Rock"), 0u);
    // The burst is not destroyed with the rock but handed back to the pool, where one instance now
    // waits under its sign.
    const auto* pooled = PoolManager::Instance()->Pooled(MeteoriteTrap::BombEffectSign);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->size(), 1u);
}

TEST_F(LevelObjectsTest, ASlowingMeteoriteSlowsTheShipItHitsOnceAndBreaks) {
    Level* level = MakeLevel(LevelMode::Normal, 0);
    auto* trap = Child<MeteoriteTrap>(level, "Meteorite", {0, 0, 0});
    trap->gameObject()->SetTag("MeteoriteTrap");
    trap->gameObject()->AddComponent<engine::SphereCollider>()->SetRadius(5);
    trap->reduceSpeed = 0.3f;
    level->Init();
    RiskGlobal::addSpeed = 1;
    engine::GameObject* ship = MakeShip({0, 0, 100});
    Frame();
    EXPECT_FLOAT_EQ(RiskGlobal::addSpeed, 1);
    // From 100 to 8 units, inside the touching distance of 15 (ship 10 plus rock 5).
    ship->transform()->SetPosition({0, 0, 8});
    Frames(2);
    // One reduction of 0.3 from 1. If the ship's second collider counted as well, the value would
    // fall below 0.7.
    EXPECT_FLOAT_EQ(RiskGlobal::addSpeed, 0.7f);
    EXPECT_EQ(Named("Meteorite"), 0u);
}

TEST_F(LevelObjectsTest, ADarkStarIsShownForItsShowTimeAndHiddenForItsHideTimeInTurn) {
    Level* level = MakeLevel(LevelMode::Normal, 0);
    engine::GameObject* go = engine::GameObject::Create("Dark");
    go->transform()->SetParent(level->transform(), false);
    auto* data = go->AddComponent<DarkStarData>();
    data->showTime = 5;
    data->hideTime = 3;
    auto* star = go->AddComponent<DarkStar>();
    // The star is started directly; the level around it is never initialised in this test.
    star->Init();
    struct Case {
        double at;  // seconds since the start
        bool shown;
    };
    double now = 0;
    // One cycle lasts 5 + 3 = 8 seconds: shown until 5, hidden until 8, shown again until 13. Each
    // sample lies half a second or more away from a switch, so frame steps cannot tip the result.
    for (const Case& c : {Case{4.5, true}, Case{5.5, false}, Case{7.5, false}, Case{8.5, true}, Case{12.5, true},
                          Case{13.5, false}}) {
        // Run takes a duration, so the time already spent is subtracted: from 4.5 to 5.5 it runs 1
        // second.
        Run(c.at - now);
        now = c.at;
        EXPECT_EQ(star->isShow, c.shown) << c.at;
    }
}

}  // namespace
}  // namespace exploration_test
