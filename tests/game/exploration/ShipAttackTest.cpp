// The ship's own attack on the shipped ship, bullet and spark templates:
// what it locks on to, how often it fires, what its bullets do, and the
// burns that attack objects carry.
#include <set>

#include "engine/core/ClassRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolManager.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/BaseShipAttackObj.h"
#include "game/exploration/BulletManager.h"
#include "game/exploration/LockAttackObj.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/ShipAttack.h"
#include "game/exploration/ShipBullet1.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {

// An attack object that keeps the hits it takes, with their times.
class HitRecorder : public game::BaseShipAttackObj {
public:
    std::vector<std::pair<double, int32_t>> hits;
    void Hurt(int32_t attack) override {
        BaseShipAttackObj::Hurt(attack);
        hits.emplace_back(engine::Time::timeAsDouble(), attack);
    }
};
ENGINE_REGISTER_CLASS(HitRecorder);

// A monster that counts its deaths.
class DeathCounter : public game::BaseMonster {
public:
    int32_t deaths = 0;
    void Die() override {
        ++deaths;
        BaseMonster::Die();
    }
};
ENGINE_REGISTER_CLASS(DeathCounter);


namespace {

constexpr float kStep = 1.0f / 16;  // exact in binary, so timers land on whole steps

class ShipAttackTest : public LevelFixture {
protected:
    ShipAttack* attack = nullptr;
    // What a wingman keeps from the target announcements.
    engine::Ref<engine::Transform> wingmanTarget;
    std::vector<std::string> heard;
    // Bullets seen in flight, to count launches.
    std::map<ShipBullet1*, float> flying;

    void SetUp() override {
        LevelFixture::SetUp();
        for (const char* dir : {"Prefabs/Level/Ship", "Prefabs/Level/Bullet", "Prefabs/Level/Spark",
                                "Prefabs/Level/DeBuffEffect", "Meshes/Level"}) {
            fs::create_directories((install / "Resources" / dir).parent_path());
            fs::copy(fs::path(STATION_INSTALL_DIR) / "Resources" / dir, install / "Resources" / dir,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        Template(8, R"({"starCount": 1, "shipPos": [0, 0, 0]})", 0);
        // Subscribed as the wingman does: the handler with a target first.
        EventManager* em = EventManager::Instance();
        em->AddEvent("SetShipAttackTarget", this, [this](engine::Transform* t) {
            heard.push_back("set " + t->gameObject()->name());
            wingmanTarget = t;
        });
        em->AddEvent("SetShipAttackTarget", this, [this] {
            heard.push_back("clear");
            wingmanTarget = nullptr;
        });
        Levels()->LoadShipAndLevel(Idx(9, 8));
        // The ship grows in at its start wormhole, and its ranges with it.
        RiskShipManager::Instance()->ShowShip();
        Run(0.6, kStep);
        engine::GameObject* ship = RiskShipManager::Instance()->CurShip.get();
        ASSERT_NE(ship, nullptr);
        attack = ship->GetComponent<ShipAttack>();
        ASSERT_NE(attack, nullptr);
        ASSERT_TRUE(Levels()->IsLevelStart());
    }

    // A shootable object of radius 12 at `pos` (a 1/16 s frame moves a ship bullet 18.75).
    template <class T = BaseShipAttackObj>
    T* Target(const std::string& name, glm::vec3 pos, const char* tag = "Monster", int32_t blood = 100) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::SphereCollider>()->SetRadius(12);
        go->AddComponent<MonsterProprety>()->blood = blood;
        T* obj = go->AddComponent<T>();
        obj->Init();
        return obj;
    }
    // Objects of that name, switched off or not.
    static size_t Count(const std::string& name) {
        size_t n = 0;
        for (auto* t : engine::World::Get().FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name() == name) ++n;
        return n;
    }
    static void Move(BaseShipAttackObj* obj, glm::vec3 pos) { obj->transform()->SetPosition(pos); }
    engine::Transform* Locked() const { return attack->ColliderObj(); }
    // One frame; answers the bullets launched in it.
    int32_t Step() {
        engine::World::Get().Step(kStep);
        int32_t launched = 0;
        for (ShipBullet1* b : engine::World::Get().FindObjectsOfType<ShipBullet1>(true)) {
            auto it = flying.find(b);
            if (b->isLaunch && (it == flying.end() || b->timer < it->second)) ++launched;
            flying[b] = b->isLaunch ? b->timer : 1e9f;
        }
        EXPECT_EQ(wingmanTarget.get(), Locked()) << "the wingman follows the ship's target";
        return launched;
    }
    std::vector<int32_t> Volleys(int frames) {
        std::vector<int32_t> out;
        for (int i = 0; i < frames; ++i) out.push_back(Step());
        return out;
    }
};

TEST_F(ShipAttackTest, TheNearQueueComesFirstAndALeavingTargetIsDroppedAtOnce) {
    auto* far = Target("Far", {0, 0, 100});
    Step();
    EXPECT_EQ(Locked(), far->transform());
    EXPECT_TRUE(far->isInFarAttackQueue);
    EXPECT_FALSE(far->isInRecentAttackQueue);

    // Something closer than the far target enters the near range: the lock moves to it.
    auto* near = Target("Near", {0, 0, 200});
    Step();
    heard.clear();
    Move(near, {30, 0, 30});
    Step();
    EXPECT_EQ(Locked(), near->transform());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "set Near");
    EXPECT_TRUE(near->isInRecentAttackQueue);

    // Out of the near range but inside the far one: it leaves the near queue
    // and, being the nearest of the far queue, is taken again in the same frame.
    Move(near, {0, 0, 90});
    Step();
    EXPECT_TRUE(attack->attackRecentQueue.empty());
    EXPECT_FALSE(near->isInRecentAttackQueue);
    EXPECT_EQ(attack->attackFarQueue.size(), 2u);
    EXPECT_EQ(Locked(), near->transform());

    // Out of both: no target, announced without an argument on every frame.
    Move(near, {0, 0, 400});
    Move(far, {0, 0, -400});
    Step();
    Step();
    EXPECT_EQ(Locked(), nullptr);
    EXPECT_TRUE(attack->attackFarQueue.empty());
    heard.clear();
    Step();
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"clear", "clear"}));
}

TEST_F(ShipAttackTest, TheReticleOpensOverTheTargetAndHidesTheFrameAfterItIsSwitchedOff) {
    // The control layer's reticle, as the shipped layer has it, arriving after the ship.
    engine::GameObject* lock = engine::GameObject::Create("Lock");
    lock->AddComponent<engine::RectTransform>();
    lock->transform()->SetParent(stick->transform(), false);
    auto* reticle = lock->AddComponent<LockAttackObj>();
    reticle->lockImg = lock->AddComponent<engine::Image>();
    lock->SetActive(false);
    auto* target = Target("Target", {0, 0, 40});
    Step();
    ASSERT_EQ(Locked(), target->transform());
    EXPECT_TRUE(reticle->gameObject()->activeSelf());
    EXPECT_EQ(reticle->attackObj.get(), target->transform());
    EXPECT_GT(reticle->transform()->localScale().x, 2.0f);
    Run(0.6, kStep);
    EXPECT_FLOAT_EQ(reticle->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(reticle->lockImg->color().a, 1.0f);
    target->gameObject()->SetActive(false);
    engine::World::Get().Step(kStep);
    EXPECT_FALSE(reticle->gameObject()->activeSelf());
}

TEST_F(ShipAttackTest, TheNearestEntryWinsTiesGoToTheEarlierAndVanishedEntriesGo) {
    struct Case {
        const char* what;
        std::vector<float> distances;  // < 0: the entry has vanished
        int chosen;                    // index into distances, -1 none
        size_t left;                   // entries left in the queue
    };
    const Case cases[] = {
        {"nearest", {80, 40, 60}, 1, 3},
        {"tie", {50, 50, 70}, 0, 3},
        {"vanished first: swept", {-1, 80, -1, 40}, 3, 2},
        {"vanished later: skipped", {40, -1, 40}, 0, 3},
        {"all vanished", {-1, -1}, -1, 0},
    };
    for (const Case& c : cases) {
        ShipAttack::Queue list;
        std::vector<engine::Ref<engine::GameObject>> made;
        for (size_t i = 0; i < c.distances.size(); ++i) {
            engine::GameObject* go = engine::GameObject::Create("E" + std::to_string(i));
            go->transform()->SetPosition({0, 0, std::abs(c.distances[i])});
            list.emplace_back(go->transform());
            made.emplace_back(go);
        }
        for (size_t i = 0; i < c.distances.size(); ++i)
            if (c.distances[i] < 0) engine::Object::DestroyImmediate(made[i].get());
        engine::Transform* got = attack->GainRecentObj(list);
        engine::Transform* want = c.chosen < 0 ? nullptr : made[static_cast<size_t>(c.chosen)]->transform();
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(list.size(), c.left) << c.what;
        for (auto& go : made)
            if (go) engine::Object::DestroyImmediate(go.get());
    }
}

TEST_F(ShipAttackTest, AVolleyPerMuzzleEveryAttackSpeedWhileThereIsATarget) {
    ASSERT_EQ(attack->weaponPointGroup->childCount(), 2);
    auto* target = Target<HitRecorder>("Target", {0, 0, 40});
    // 0.2 s between volleys: the timer passes it on every fourth 1/16 s frame.
    EXPECT_EQ(Volleys(8), (std::vector<int32_t>{0, 0, 0, 2, 0, 0, 0, 2}));
    Volleys(4);
    ASSERT_FALSE(target->hits.empty());
    EXPECT_EQ(target->hits.front().second, attack->shipProperty->attack);

    // The timer keeps its value while there is no target: two frames with a
    // target, a pause without one, and the next target is shot after two more.
    Volleys(2);
    attack->RemoveObj(target->transform());
    engine::Object::DestroyImmediate(target->gameObject());
    Volleys(6);
    EXPECT_EQ(Locked(), nullptr);
    auto* next = Target<HitRecorder>("Next", {0, 0, -40});
    EXPECT_EQ(Volleys(3), (std::vector<int32_t>{0, 2, 0}));
    // The ship turns onto its new target behind it.
    Volleys(40);
    EXPECT_GT(glm::dot(attack->transform()->forward(), glm::vec3(0, 0, -1)), 0.99f);
    EXPECT_FALSE(next->hits.empty());
}

TEST_F(ShipAttackTest, BoostedBulletsSparkAsPlainOnesAndStarsStopBulletsWithoutDamage) {
    attack->riskShip->IsAddAttack = true;
    auto* target = Target<HitRecorder>("Target", {0, 0, 40});
    for (int i = 0; i < 8 && target->hits.empty(); ++i) Step();
    ASSERT_FALSE(target->hits.empty());
    EXPECT_GE(Count("ShipBullet1AddAttack"), 2u);
    EXPECT_EQ(Count("ShipBullet1"), 0u);
    ASSERT_GE(Count("ShipBullet1Spark"), 1u);
    // The spark goes back to its pool half a second later, and the bullet to its own.
    attack->shipProperty->attackSpeed = 100;  // no more volleys
    Run(1.2, kStep);
    const auto* sparks = PoolManager::Instance()->Pooled("ShipBullet1Spark");
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->empty());
    EXPECT_FALSE((*sparks)[0]->activeSelf());
    const auto* bullets = PoolManager::Instance()->Pooled("ShipBullet1AddAttack");
    ASSERT_NE(bullets, nullptr);
    EXPECT_FALSE(bullets->empty());

    // A bullet into a star: a spark, the bullet gone, no hit on what lies behind.
    auto* star = Target<HitRecorder>("Star", {0, 0, 60}, "Star");
    engine::GameObject* go = BulletManager::Instance()->GetBullet(BulletType::ShipBullet1);
    ASSERT_NE(go, nullptr);
    BulletData shot;
    shot.pos = {0, 0, 45};
    shot.lookPos = {0, 0, 46};
    shot.speed = 100;
    shot.continueTime = 1;
    shot.damage = 20;
    target->hits.clear();
    Move(target, {0, 0, 80});
    attack->riskShip->IsAddAttack = false;
    go->GetComponent<ShipBullet1>()->Launch(shot);
    Run(0.5, kStep);
    EXPECT_TRUE(star->hits.empty());
    EXPECT_TRUE(target->hits.empty());
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(ShipAttackTest, AFiveHealthMonsterShotForTwentyDiesOnceLosesItsBurnAndTheShipTurnsToTheNext) {
    auto* weak = Target<DeathCounter>("Weak", {0, 0, 40}, "Monster", 5);
    auto* next = Target<HitRecorder>("Next", {0, 0, 100});
    weak->SetDeBuff({DeBuffEnum::Fire, 3, 10});
    for (int i = 0; i < 12 && weak->deaths == 0; ++i) Step();
    // Both bullets of the volley reach it; the second finds it dead.
    Volleys(2);
    EXPECT_EQ(weak->deaths, 1);
    EXPECT_EQ(weak->proprety->blood, -15);
    EXPECT_FALSE(weak->deBuffDict.at(DeBuffEnum::Fire)->isInDeBuff);
    EXPECT_EQ(Locked(), next->transform());
    EXPECT_EQ(attack->attackRecentQueue.size(), 0u);
    EXPECT_EQ(attack->attackFarQueue.size(), 1u);
    // No tick of the ended burn, no second death.
    Volleys(40);
    EXPECT_EQ(weak->proprety->blood, -15);
    EXPECT_EQ(weak->deaths, 1);
}

TEST_F(ShipAttackTest, ASpawnersNumbersReplaceSixFieldsAndLeaveTheFullHealthOfInit) {
    auto* obj = Target("Spawned", {0, 0, 500});
    engine::GameObject* spawner = engine::GameObject::Create("Spawner");
    auto* record = spawner->AddComponent<MonsterProprety>();
    record->atk = 7;
    record->blood = 300;
    record->lockRange = 50;
    record->attackTime = 2.5f;
    record->seekSpeed = 30;
    record->skillTriggerRange = 9;
    record->attackRange = 44;
    record->wanderSpeed = 12;
    obj->SetMonsterProperty(record);
    const MonsterProprety* p = obj->proprety.get();
    EXPECT_EQ(p->atk, 7);
    EXPECT_EQ(p->blood, 300);
    EXPECT_FLOAT_EQ(p->lockRange, 50);
    EXPECT_FLOAT_EQ(p->attackTime, 2.5f);
    EXPECT_FLOAT_EQ(p->seekSpeed, 30);
    EXPECT_FLOAT_EQ(p->skillTriggerRange, 9);
    EXPECT_FLOAT_EQ(p->attackRange, 0);
    EXPECT_FLOAT_EQ(p->wanderSpeed, 0);
    EXPECT_EQ(p->totalBlood, 100);
    // The base takes no health for a hit.
    obj->Hurt(20);
    EXPECT_EQ(p->blood, 300);
}

TEST_F(ShipAttackTest, ABurnTicksEachFullSecondAndARefreshExtendsItWithoutMovingTheTicks) {
    struct Case {
        double refreshAt;  // < 0: no refresh
        std::vector<double> tickTimes;
    };
    // 7.9 burns 7 each tick; 1.8 s of burn, restarted 0.5 s in: ticks at 1 and 2 s.
    const Case cases[] = {{-1, {1}}, {0.5, {1, 2}}};
    for (const Case& c : cases) {
        auto* obj = Target<HitRecorder>("Burning", {0, 0, 500}, "ShipAttackObj");
        const double start = engine::Time::timeAsDouble();
        DeBuffParams burn{DeBuffEnum::Fire, 7.9f, 1.8f};
        obj->SetDeBuff(burn);
        if (c.refreshAt >= 0) {
            Run(c.refreshAt, kStep);
            obj->SetDeBuff(burn);
        }
        Run(4, kStep);
        ASSERT_EQ(obj->hits.size(), c.tickTimes.size()) << c.refreshAt;
        for (size_t i = 0; i < c.tickTimes.size(); ++i) {
            EXPECT_NEAR(obj->hits[i].first - start, c.tickTimes[i], kStep + 1e-6) << c.refreshAt;
            EXPECT_EQ(obj->hits[i].second, 7);
        }
        EXPECT_EQ(obj->GetComponents<DeBuff>().size(), 1u);
        DeBuff* buff = obj->deBuffDict.at(DeBuffEnum::Fire).get();
        EXPECT_FALSE(buff->isInDeBuff);
        ASSERT_NE(buff->effect.get(), nullptr);
        EXPECT_FALSE(buff->effect->activeSelf());
        engine::Object::DestroyImmediate(obj->gameObject());
    }
}

}  // namespace
}  // namespace exploration_test
