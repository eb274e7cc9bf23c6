// The equipped wingman: which kind flies, how it takes the ship's target,
// its follow and heading, and the three kinds' fire.
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"
#include "engine/physics/Collider.h"
#include "game/exploration/BaseBullet.h"
#include "game/exploration/BaseShipAttackObj.h"
#include "game/exploration/BulletWeapon.h"
#include "game/exploration/FireWeapon.h"
#include "game/exploration/Level.h"
#include "game/exploration/RiskShip.h"
#include "game/exploration/ShipWeaponGroup.h"
#include "game/exploration/WaveWeapon.h"
#include "game/hangar/HangarRecords.h"
#include "tests/game/ui/HudFixture.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 32;  // exact in binary, so timers land on their marks

class WingmanTest : public ui_test::HudFixture {
protected:
    RiskShip* ship = nullptr;
    ShipWeaponGroup* group = nullptr;
    engine::Transform* target = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        Tables();
        const fs::path shipped = fs::path(STATION_INSTALL_DIR) / "Resources";
        for (const char* folder : {"Prefabs/Risk/ShipPart/Weapon", "BehaviorTrees/Wingman"}) {
            fs::create_directories(install / "Resources" / folder);
            fs::copy(shipped / folder, install / "Resources" / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        engine::bt::BehaviorGraphs::SetFolder((install / "Resources").string());
        for (const char* bullet : {"ShipBullet1", "WeaponBullet2"})
            Write(install / "Resources/Prefabs/Level/Bullet" / (std::string(bullet) + ".prefab.json"),
                  std::string(R"({"root": {"name": ")") + bullet + R"(", "components": [{"class": "ShipBullet1"}]}})");
        for (const char* sound : {"dagger_attack", "Wave_son", "Flame_ejector"})
            SoundManager::Instance()->soundInfos.push_back({sound, SoundType::SoundEffect, engine::AudioClip::Add(sound, 1.0f)});
        engine::GameObject* go = engine::GameObject::Create("Ship");
        go->transform()->SetPosition({100, 0, 50});
        go->transform()->SetRotation(engine::Mathf::LookRotation({1, 0, 0}));
        ship = go->AddComponent<RiskShip>();
        engine::GameObject* node = engine::GameObject::Create("WeaponGroup");
        node->transform()->SetParent(go->transform(), false);
        group = node->AddComponent<ShipWeaponGroup>();
        target = engine::GameObject::Create("Monster")->transform();
        target->SetPosition({100, 0, 300});
    }
    static void Equip(int32_t type, int32_t level = 0) {
        WeaponsData* data = WeaponsData::Instance();
        data->curSelect = static_cast<WeaponType>(type);
        if (type >= 0 && type < 6) data->GetWeaponProperty(static_cast<WeaponType>(type)).level = level;
    }
    static void Announce(engine::Transform* t) {
        if (t)
            EventManager::Instance()->TriggerEvent("SetShipAttackTarget", t);
        else
            EventManager::Instance()->TriggerEvent("SetShipAttackTarget");
    }
    // The shipped wingman of `kind` made by the group.
    template <class W>
    W* Make(const char* kind) {
        auto asset = engine::Resources::Load<engine::PrefabAsset>(std::string(ShipWeaponGroup::WeaponPath) + kind);
        EXPECT_TRUE(asset && asset->prefab) << kind;
        if (!asset || !asset->prefab) return nullptr;
        group->riskShip = ship;
        W* w = dynamic_cast<W*>(group->CreatOneWeapon(*asset, ShipWeaponGroup::FollowPos));
        EXPECT_NE(w, nullptr) << kind;
        return w;
    }
    // The settings the attack task of a running tree took from its wingman.
    template <class Task, class Data>
    static void Settings(BaseWeapon* w, const Data& data) {
        Task* task = w ? w->behaviorTree->FindTask<Task>() : nullptr;
        ASSERT_NE(task, nullptr);
        task->weaponData = data;
    }
    // Launched bullets in flight, oldest first.
    static std::vector<BaseBullet*> Flying() {
        std::vector<BaseBullet*> out;
        for (BaseBullet* b : engine::World::Get().FindObjectsOfType<BaseBullet>(false))
            if (b->isLaunch) out.push_back(b);
        return out;
    }
    static void Step(int frames) { Frames(frames, kDt); }
};

// Only the bullet, wave and flame wingmen fly; nothing equipped, the other
// kinds, a value outside the six and a level without a research row make
// none, the last two with a log line.
TEST_F(WingmanTest, TheEquippedKindFliesAtTheSceneRootBesideItsFollowPoint) {
    struct Case {
        int32_t type;
        int32_t level;
        const char* kind;
        const char* log;
    };
    const Case cases[] = {
        {-1, 0, nullptr, nullptr},
        {0, 0, "BulletWeapon", nullptr},
        {1, 0, "WaveWeapon", nullptr},
        {2, 0, "FireWeapon", nullptr},
        {3, 0, nullptr, nullptr},
        {5, 0, nullptr, nullptr},
        {9, 0, nullptr, "is no wingman kind"},
        {1, 500, nullptr, "no research row of WaveWeapon at level 500"},
    };
    for (const Case& c : cases) {
        engine::Log::ClearLines();
        Equip(c.type, c.level);
        group->Init(ship);
        if (!c.kind) {
            EXPECT_TRUE(group->weaponList.empty()) << c.type;
        } else {
            ASSERT_EQ(group->weaponList.size(), 1u) << c.type;
            BaseWeapon* w = group->weaponList[0].get();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->GetTypeName(), c.kind);
            EXPECT_EQ(w->transform()->parent(), nullptr) << "wingmen fly at the scene root";
            EXPECT_EQ(w->ship.get(), ship);
            engine::Transform* follow = w->followTransform.get();
            ASSERT_NE(follow, nullptr);
            EXPECT_EQ(follow->name(), "follow");
            EXPECT_EQ(follow->parent(), group->transform());
            EXPECT_EQ(follow->localPosition(), glm::vec3(-12, 0, 8));
            ASSERT_TRUE(w->behaviorTree);
            EXPECT_TRUE(w->behaviorTree->IsRunning()) << c.kind;
        }
        if (c.log) {
            EXPECT_TRUE(engine::Log::Contains(c.log)) << c.type;
        } else {
            EXPECT_FALSE(engine::Log::Contains("ShipWeaponGroup")) << c.type;
            EXPECT_FALSE(engine::Log::Contains("behaviour tree")) << c.type;
        }
        group->ClearAllWeapon();
        Frame();
        EXPECT_EQ(EventManager::Instance()->CallbackCount("SetShipAttackTarget"), 0u) << "a cleared wingman stops listening";
    }
}

// The wingman's target is always the ship's last announcement: with a
// target it takes it, without one it has none. It holds for a fresh bus,
// for a wingman made after an earlier one went, and with another listener
// of the target subscribed before it.
TEST_F(WingmanTest, TheWingmanTakesTheShipsAnnouncedTarget) {
    Equip(0);
    for (int round = 0; round < 3; ++round) {
        if (round == 2)
            EventManager::Instance()->AddEvent("SetShipAttackTarget", this, [](engine::Transform*) {});
        auto* w = Make<BulletWeapon>("BulletWeapon");
        ASSERT_NE(w, nullptr);
        Announce(target);
        EXPECT_EQ(w->attackTrans.get(), target) << round;
        Announce(nullptr);
        EXPECT_EQ(w->attackTrans.get(), nullptr) << round;
        Announce(target);
        EXPECT_EQ(w->attackTrans.get(), target) << round;
        group->ClearAllWeapon();
        Frame();
    }
}

// The wingman trails its follow point (a critically damped spring, about
// 0.2 s) and without a target flies the ship's heading; with one it faces it.
TEST_F(WingmanTest, ItTrailsTheFollowPointAndFacesTheTargetOrTheShipsHeading) {
    Equip(0);
    auto* w = Make<BulletWeapon>("BulletWeapon");
    ASSERT_NE(w, nullptr);
    const glm::vec3 start = w->followTransform->position();
    ship->transform()->SetPosition(ship->transform()->position() + glm::vec3(0, 0, 40));
    const glm::vec3 goal = w->followTransform->position();
    Step(4);
    const float early = glm::distance(w->transform()->position(), goal);
    EXPECT_GT(early, 1.0f) << "it lags behind";
    EXPECT_LT(early, glm::distance(start, goal));
    Step(64);
    EXPECT_LT(glm::distance(w->transform()->position(), goal), 0.1f);
    EXPECT_LT(glm::distance(w->transform()->forward(), ship->transform()->forward()), 1e-4f);
    Announce(target);
    Step(1);
    const glm::vec3 toTarget = glm::normalize(target->position() - w->transform()->position());
    EXPECT_LT(glm::distance(w->transform()->forward(), toTarget), 1e-3f);
    Announce(nullptr);
    Step(1);
    EXPECT_LT(glm::distance(w->transform()->forward(), ship->transform()->forward()), 1e-4f);
}

// A bullet wingman at 0.5 s fires two shots a second while it has a target;
// a target lost after 0.375 s and regained fires 0.125 s later, the time
// before the loss carried over. Each shot is a ship bullet along its
// heading at its speed, for its flight time, with its researched damage.
TEST_F(WingmanTest, BulletWingmanFiresOnItsIntervalWithTheTimeCarriedOver) {
    Equip(0, 2);  // research row property 16
    auto* w = Make<BulletWeapon>("BulletWeapon");
    Settings<BulletWeaponAttack>(w, BulletWeaponData{250, 0.5f, 10});
    Announce(target);
    Step(15);
    EXPECT_EQ(Flying().size(), 0u);
    Step(1);  // 0.5 s
    ASSERT_EQ(Flying().size(), 1u);
    Step(16);  // 1.0 s
    EXPECT_EQ(Flying().size(), 2u);
    EXPECT_EQ(engine::AudioDevice::CountStarted("dagger_attack"), 2);
    BaseBullet* shot = Flying().front();
    EXPECT_EQ(shot->bulletData.type, BulletType::ShipBullet1);
    EXPECT_EQ(shot->bulletData.damage, 16);
    EXPECT_FLOAT_EQ(shot->bulletData.speed, 250);
    EXPECT_FLOAT_EQ(shot->bulletData.continueTime, 10);
    Step(12);  // 0.375 s towards the next
    Announce(nullptr);
    Step(20);  // no target: the timer waits
    EXPECT_EQ(Flying().size(), 2u);
    Announce(target);
    Step(3);
    EXPECT_EQ(Flying().size(), 2u);
    Step(1);  // 0.125 s after the new target
    EXPECT_EQ(Flying().size(), 3u);
    const BaseBullet* last = Flying().back();
    EXPECT_LT(glm::distance(last->transform()->forward(), w->transform()->forward()), 1e-3f);
}

// A wave volley is three bullets of its own kind, at -25, 0 and +25 degrees
// about the wingman's heading, with its researched damage and one sound.
TEST_F(WingmanTest, WaveVolleyFansOutAtMinusZeroAndPlus25Degrees) {
    Equip(1);  // property 14
    auto* w = Make<WaveWeapon>("WaveWeapon");
    Settings<WaveWeaponAttack>(w, WaveWeaponData{200, 0.5f, 10});
    Announce(target);
    Step(16);
    const auto volley = Flying();
    ASSERT_EQ(volley.size(), 3u);
    const glm::vec3 heading = w->transform()->forward();
    std::vector<float> angles;
    for (const BaseBullet* b : volley) {
        EXPECT_EQ(b->bulletData.type, BulletType::WeaponBullet2);
        EXPECT_EQ(b->bulletData.damage, 14);
        const glm::vec3 f = b->transform()->forward();
        // Signed about the vertical: positive turns to the right (+x of a +z heading).
        angles.push_back(glm::degrees(std::atan2(glm::cross(heading, f).y, glm::dot(heading, f))));
    }
    std::sort(angles.begin(), angles.end());
    EXPECT_NEAR(angles[0], -25, 0.01f);
    EXPECT_NEAR(angles[1], 0, 0.01f);
    EXPECT_NEAR(angles[2], 25, 0.01f);
    EXPECT_EQ(engine::AudioDevice::CountStarted("Wave_son"), 1);
}

// The flame burns while there is a target; its looping sound starts once
// per target phase and stops when the target is gone.
TEST_F(WingmanTest, FlameBurnsWhileThereIsATargetWithOneSoundPerPhase) {
    Equip(2);
    auto* w = Make<FireWeapon>("FireWeapon");
    ASSERT_NE(w, nullptr);
    engine::Transform* flameAt = w->transform()->Find("fire_penhuo");
    ASSERT_NE(flameAt, nullptr);
    auto* flame = flameAt->gameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(flame, nullptr);
    Step(2);
    EXPECT_FALSE(flame->isPlaying());
    for (int phase = 1; phase <= 2; ++phase) {
        Announce(target);
        Step(10);
        EXPECT_TRUE(flame->isPlaying()) << phase;
        EXPECT_EQ(engine::AudioDevice::CountStarted("Flame_ejector"), phase);
        EXPECT_TRUE(engine::AudioDevice::IsSounding("Flame_ejector"));
        Announce(nullptr);
        Step(2);
        EXPECT_FALSE(flame->isPlaying()) << phase;
        EXPECT_FALSE(engine::AudioDevice::IsSounding("Flame_ejector"));
    }
}

// Every level sound ends with the level: the flame's loop goes silent when
// the level stops with a win or a loss, and when the wingman is taken away
// with the level while it still burns.
TEST_F(WingmanTest, TheFlamesLoopEndsWithTheLevelWhileItBurns) {
    Equip(2);
    auto* w = Make<FireWeapon>("FireWeapon");
    ASSERT_NE(w, nullptr);
    Announce(target);
    Step(10);
    ASSERT_TRUE(engine::AudioDevice::IsSounding("Flame_ejector"));
    engine::GameObject* levelRoot = engine::GameObject::Create("Level9_1");
    Level* level = levelRoot->AddComponent<Level>();
    level->StopLevel();
    EXPECT_FALSE(engine::AudioDevice::IsSounding("Flame_ejector"));
    // The target is still in front of it: the stopped level stays silent.
    Step(10);
    EXPECT_FALSE(engine::AudioDevice::IsSounding("Flame_ejector"));
    engine::Object::DestroyImmediate(w->gameObject());
    engine::Object::DestroyImmediate(levelRoot);

    auto* next = Make<FireWeapon>("FireWeapon");
    ASSERT_NE(next, nullptr);
    Announce(target);
    Step(10);
    ASSERT_TRUE(engine::AudioDevice::IsSounding("Flame_ejector"));
    // Left for the station while burning: the wingman goes, and so does its sound.
    engine::Object::DestroyImmediate(next->gameObject());
    Step(2);
    EXPECT_FALSE(engine::AudioDevice::IsSounding("Flame_ejector"));
}

// The flame's particles burn the attack object in front of the wingman at
// the flame wingman's researched attack (level 1: 23) for the template's
// burn time, one burn however many particles touch it.
TEST_F(WingmanTest, FlameParticlesBurnTheAttackObjectTheyTouch) {
    Equip(2, 1);
    auto* w = Make<FireWeapon>("FireWeapon");
    ASSERT_NE(w, nullptr);
    Step(1);
    const glm::vec3 at = w->transform()->position() + glm::vec3(0, 0, 30);
    target->SetPosition(at);
    target->gameObject()->SetTag("Monster");
    target->gameObject()->AddComponent<engine::SphereCollider>()->SetRadius(5);
    auto* monster = target->gameObject()->AddComponent<BaseShipAttackObj>();
    Announce(target);
    Step(8);
    ASSERT_EQ(monster->deBuffDict.count(DeBuffEnum::Fire), 1u);
    DeBuff* burn = monster->deBuffDict[DeBuffEnum::Fire].get();
    ASSERT_NE(burn, nullptr);
    EXPECT_TRUE(burn->isInDeBuff);
    EXPECT_FLOAT_EQ(burn->deBuffParams.attack, 23);
    EXPECT_FLOAT_EQ(burn->deBuffParams.continueTime, w->fireWeaponData.buffContinueTime);
    EXPECT_EQ(monster->GetComponents<DeBuff>().size(), 1u);
}

}  // namespace
