// The monster kinds on their shipped templates: what each attack, contact
// and animation call does with the monster's numbers.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "game/core/EventManager.h"
#include "game/exploration/BaseBullet.h"
#include "game/exploration/BaseShield.h"
#include "game/exploration/BoomMonster.h"
#include "game/exploration/ElectricEelMonster.h"
#include "game/exploration/FireBrainMonster.h"
#include "game/exploration/FleaMonster.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelMonsterSpawn.h"
#include "game/exploration/RiskGlobal.h"
#include "game/exploration/RiskShipManager.h"
#include "game/exploration/SillyWaveMonster.h"
#include "game/exploration/StudMonster.h"
#include "game/exploration/TurtleMonster.h"

namespace exploration_test {

using namespace game;

class MonsterKindsTest : public ::testing::Test {
protected:
    engine::GameObject* ship = nullptr;
    std::vector<std::pair<float, int32_t>> bumps;

    void SetUp() override {
        engine::World::Get().Reset();
        engine::Statics::ResetAll();
        engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
        engine::bt::BehaviorGraphs::SetFolder(std::string(STATION_INSTALL_DIR) + "/Resources");
        engine::bt::BehaviorGraphs::ClearCache();
        engine::Random::InitState(3);
        ship = engine::GameObject::Create("Ship");
        ship->SetTag("Ship");
        ship->AddComponent<engine::SphereCollider>();
        ship->transform()->SetPosition({0, 0, -100});
        RiskShipManager::Instance()->CurShip = ship;
        EventManager::Instance()->AddEvent(RiskEvent::EventByRebound, this,
                                           [this](float speed, int32_t damage) { bumps.emplace_back(speed, damage); });
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::Statics::ResetAll();
    }

    // A monster made from its template (pooled kinds) and woken as a spawner would.
    template <class T>
    T* Make(const char* kind) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(std::string("Prefabs/Monster/") + kind);
        EXPECT_TRUE(asset && asset->prefab) << kind;
        engine::GameObject* go = engine::Instantiate(*asset->prefab);
        go->SetActive(true);
        T* monster = go->GetComponent<T>();
        EXPECT_NE(monster, nullptr) << kind;
        monster->Init();
        monster->StartAction();
        return monster;
    }
    static void Step(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) engine::World::Get().Step(0.02f);
    }
    // The bullets in flight.
    static std::vector<BulletData> Bullets() {
        std::vector<BulletData> out;
        for (BaseBullet* b : engine::World::Get().FindObjectsOfType<BaseBullet>(false))
            if (b->isLaunch && b->gameObject()->activeInHierarchy()) out.push_back(b->bulletData);
        return out;
    }
    static engine::Collision Contact(engine::GameObject* other) {
        engine::Collision c;
        c.collider = other->GetComponent<engine::Collider>();
        return c;
    }
};

// A boom monster refuses an attack while cooling down; an eel starts its
// attack and cooldown again on every request, and one whose cooldown is
// shorter than its 2 s window keeps the window open after the cooldown.
TEST_F(MonsterKindsTest, BoomCoolsDownWhereAnEelRestarts) {
    auto* boom = Make<BoomMonster>("BoomMonster");
    boom->proprety->attackTime = 3;
    boom->Attack();
    EXPECT_FLOAT_EQ(boom->curAttackTime, 3);
    Step(1);
    boom->Attack();
    EXPECT_NEAR(boom->curAttackTime, 2, 0.03);
    EXPECT_NEAR(boom->proprety->attackOnceTime, 2, 0.03);

    auto* eel = Make<ElectricEelMonster>("ElectricEelMonster");
    eel->proprety->attackTime = 3;
    eel->Attack();
    Step(1);
    eel->Attack();
    EXPECT_FLOAT_EQ(eel->curAttackTime, 3);
    EXPECT_FLOAT_EQ(eel->proprety->attackOnceTime, 2);

    eel->proprety->attackTime = 1.5f;
    eel->Attack();
    Step(4);
    EXPECT_LE(eel->curAttackTime, 0);
    EXPECT_NEAR(eel->proprety->attackOnceTime, 0.5, 0.03);
}

// The boom monster's spikes deal 20 whatever its atk; leaving the level it
// bursts into four or five along its muzzles.
TEST_F(MonsterKindsTest, BoomSpikesDealTwentyAndBurstOnRemoval) {
    auto* boom = Make<BoomMonster>("BoomMonster");
    boom->proprety->atk = 3;
    boom->LaunchBullet1();
    boom->LaunchBullet2();
    auto shots = Bullets();
    ASSERT_EQ(shots.size(), 2u);
    for (const BulletData& b : shots) {
        EXPECT_EQ(b.type, BulletType::BoomBullet);
        EXPECT_EQ(b.damage, BoomMonster::BulletDamage);
        EXPECT_FLOAT_EQ(b.continueTime, 1);
    }
    // The second spike flies along the monster's heading.
    const glm::vec3 ahead = shots[1].lookPos - shots[1].pos;
    EXPECT_NEAR(glm::dot(ahead, boom->transform()->forward()), 1, 1e-4);

    boom->RemoveSelf();
    const size_t burst = Bullets().size() - 2;
    EXPECT_TRUE(burst == 4 || burst == 5) << burst;
}

// Bumps of the stud: a fresh one has no speed yet, one in mid-charge hits
// at full speed and stops; with isTriggerDie it dies on a shield, which
// takes its atk while the ship takes none. A turtle pushes back off a shield.
TEST_F(MonsterKindsTest, StudAndTurtleBumps) {
    auto* stud = Make<StudMonster>("StudMonster");
    stud->proprety->atk = 7;
    stud->OnCollisionEnter(Contact(ship));
    ASSERT_EQ(bumps.size(), 1u);
    EXPECT_EQ(bumps[0], std::make_pair(0.0f, 7));

    stud->Attack();
    Step(1.9f);  // wound up for 1 s, then 0.7 s to full speed
    EXPECT_TRUE(stud->isUnderAttack);
    EXPECT_FLOAT_EQ(stud->curSpeed, 1);
    stud->OnCollisionEnter(Contact(ship));
    EXPECT_EQ(bumps.back(), std::make_pair(1.0f, 7));
    EXPECT_FLOAT_EQ(stud->recodeBumpTime, 0);
    Step(0.04f);
    EXPECT_FALSE(stud->isUnderAttack);

    engine::GameObject* shieldObj = engine::GameObject::Create("EnergyShield");
    auto* shield = shieldObj->AddComponent<BaseShield>();
    shield->totalBlood = shield->blood = 100;
    engine::GameObject* ring = engine::GameObject::Create("Ring");
    ring->SetTag("Shield");
    ring->AddComponent<engine::SphereCollider>();
    ring->transform()->SetParent(shieldObj->transform());
    ring->transform()->SetPosition({0, 0, -20});

    auto* diver = Make<StudMonster>("StudMonster");
    diver->proprety->atk = 12;
    diver->studProperty->isTriggerDie = true;
    bumps.clear();
    diver->OnCollisionEnter(Contact(ring));
    EXPECT_EQ(shield->blood, 88);
    EXPECT_TRUE(diver->isDie);
    ASSERT_EQ(bumps.size(), 1u);
    EXPECT_EQ(bumps[0], std::make_pair(1.0f, 0));

    auto* turtle = Make<TurtleMonster>("TurtleMonster");
    turtle->proprety->atk = 9;
    turtle->OnCollisionEnter(Contact(ring));
    EXPECT_EQ(shield->blood, 79);
    EXPECT_EQ(bumps.back(), std::make_pair(1.0f, 0));
    EXPECT_FLOAT_EQ(turtle->recodeReboundTime, 1);
    const glm::vec3 before = turtle->transform()->position();
    Step(0.2f);
    EXPECT_GT(glm::length(turtle->transform()->position() - before), 1);
}

// A fire brain shoots from its attack animation, and a second attack within
// its own cooldown changes nothing; a silly wave fires one bullet per point
// of its group, along each point.
TEST_F(MonsterKindsTest, FireBrainCooldownAndSillyWaveVolley) {
    auto* brain = Make<FireBrainMonster>("FireBrainMonster");
    brain->proprety->attackTime = 2;
    brain->Attack();
    Step(0.5f);
    auto shots = Bullets();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].type, BulletType::FireBrainBullet);
    EXPECT_EQ(shots[0].damage, brain->proprety->atk);
    const float left = brain->recodeAttackTime;
    brain->Attack();
    EXPECT_FLOAT_EQ(brain->recodeAttackTime, left);
    EXPECT_EQ(brain->curAttackTime, 0);
    Step(0.3f);
    EXPECT_EQ(Bullets().size(), 1u);

    engine::GameObject* go = engine::GameObject::Create("SillyWave");
    go->AddComponent<engine::SphereCollider>();
    auto* record = go->AddComponent<SillyWaveProperty>();
    record->atk = 6;
    record->bulletSpeed = 50;
    engine::GameObject* group = engine::GameObject::Create("BulletPointGroup");
    group->transform()->SetParent(go->transform());
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* p = engine::GameObject::Create("P" + std::to_string(i));
        p->transform()->SetParent(group->transform());
        p->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 90.0f * i, 0))));
    }
    auto* wave = go->AddComponent<SillyWaveMonster>();
    wave->Init();
    wave->LaunchBullet();
    shots = Bullets();
    ASSERT_EQ(shots.size(), 5u);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].type, BulletType::SillyWaveBullet);
        EXPECT_EQ(shots[i].damage, 6);
        EXPECT_FLOAT_EQ(shots[i].speed, 50);
        const glm::vec3 along = group->transform()->GetChild(static_cast<int32_t>(i - 1))->forward();
        EXPECT_NEAR(glm::dot(shots[i].lookPos - shots[i].pos, along), 1, 1e-4) << i;
    }
}

// Each killed monster counts once, also when the next one is made where a
// removed one was (its object goes at the end of the frame of its removal).
TEST_F(MonsterKindsTest, EveryKilledMonsterCountsOnce) {
    auto* level = engine::GameObject::Create("Level")->AddComponent<Level>();
    for (int32_t i = 0; i < 3; ++i) {
        auto* flea = engine::GameObject::Create("Flea")->AddComponent<FleaMonster>();
        level->OnKillMonster(flea);
        level->OnKillMonster(flea);
        engine::Object::Destroy(flea->gameObject());
        engine::World::Get().Step(0.02f);
        EXPECT_EQ(level->GetLevelResult().monsterCount, i + 1);
    }
}

// The shipped levels load whole: their monsters, spawners, traps and rocks
// take their data and wake without a complaint, and every monster's tree runs.
TEST_F(MonsterKindsTest, ShippedLevelsWakeTheirMonsters) {
    std::vector<std::string> levels = {"1_6_1", "1_12_1", "1_18_1"};
    for (int32_t small = 1; small <= 24; ++small) levels.push_back("1_" + std::to_string(small));
    for (const std::string& level : levels) {
        const std::string path = "Prefabs/Level/Level" + level;
        engine::Log::ClearLines();
        auto asset = engine::Resources::Load<engine::PrefabAsset>(path);
        ASSERT_TRUE(asset && asset->prefab) << path;
        engine::GameObject* go = engine::Instantiate(*asset->prefab);
        go->GetComponent<Level>()->Init();
        const size_t fighters =
            go->GetComponentsInChildren<BaseMonster>().size() + go->GetComponentsInChildren<LevelMonsterSpawn>().size();
        EXPECT_GE(fighters, 1u) << path;
        for (const engine::LogLine& line : engine::Log::Lines())
            EXPECT_LT(line.level, engine::LogLevel::Warn) << path << ": " << line.text;
        engine::Object::Destroy(go);
        engine::World::Get().Step(0.02f);
    }
    // The pooled kinds' trees wake on their first frame.
    engine::Log::ClearLines();
    for (const char* kind : {"StudMonster", "TurtleMonster", "FireBrainMonster", "ElectricEelMonster", "BoomMonster"}) {
        BaseMonster* monster = Make<BaseMonster>(kind);
        engine::World::Get().Step(0.02f);
        EXPECT_TRUE(monster->behaviorTree && monster->behaviorTree->IsRunning()) << kind;
    }
    for (const engine::LogLine& line : engine::Log::Lines()) EXPECT_LT(line.level, engine::LogLevel::Warn) << line.text;
}

}  // namespace exploration_test
