// The mine area's batteries: which turrets fire, at what pace and damage, the
// pooled bullets, and what a turret under a build does.

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/architecture/ArchitectureKinds.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundManager.h"
#include "game/exhibition/BatteryAttact.h"
#include "game/exhibition/BatteryAttactMgr.h"
#include "game/exhibition/CollectionMgr.h"
#include "game/exhibition/EneryAttack.h"
#include "game/exhibition/EneryBullet.h"
#include "game/exhibition/VesionControl.h"
#include "engine/core/Log.h"
#include "tests/game/exhibition/HallFixture.h"

using namespace game;

namespace battery_test {

// Sets up a hall with two turrets and a raider for them to shoot at. A test calls Turrets before
// Raider, because the raider is placed relative to turret 25, and then starts the guns through the
// manager or fires one by hand.
class BatteryTest : public exhibition_test::HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        CopyShipped({"Prefabs/QmtTemp/TurretBullet0.prefab.json", "Prefabs/QmtTemp/TurretFire0.prefab.json",
                     "Prefabs/QmtTemp/TurretHit0.prefab.json"});
        // The shot sound is registered by hand so that the audio device has a clip to start and
        // the test can count it.
        SoundManager::Instance()->soundInfos.push_back(
            {"Battle_2", SoundType::SoundEffect, engine::AudioClip::Add("Battle_2", 1.0f)});
    }
    // The turrets 25 and 26 at these levels, the scene set up.
    void Turrets(int32_t l25, int32_t l26) {
        // The saved records come before the station that builds from them, and the battery manager
        // starts last, when the turrets it gathers are standing.
        ArchitectureTest::Saved(ArchitectureType::Turret, 25, DistrictType::LiveDistrict, l25);
        ArchitectureTest::Saved(ArchitectureType::Turret, 26, DistrictType::LiveDistrict, l26);
        Station(0, 0, 0);
        BatteryAttactMgr::Instance()->Init();
        Frames(2);
    }
    static TurretArchitecture* Turret(int32_t id) {
        return dynamic_cast<TurretArchitecture*>(Manager()->GetArchitectureData(ArchitectureType::Turret, id));
    }
    // Gives null once the gun's model has been destroyed, even while the map still has an entry
    // for the id.
    static BatteryAttact* Gun(int32_t id) { return BatteryAttactMgr::Instance()->mBatterDic[id].get(); }
    // A looting raider with this health, a little away from turret 25, big
    // enough that every aimed bullet touches it.
    static EneryAttack* Raider(float hp) {
        engine::GameObject* go = engine::GameObject::Create("Pirate");
        go->SetTag(EneryAttack::Tag);
        // Needs turret 25 to exist. The centre is 20 away and the sphere reaches 8, so a bullet
        // has at least some distance to fly before it touches.
        go->transform()->SetPosition(Turret(25)->transform()->position() + glm::vec3(20, 0, 0));
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(8);
        auto* raider = go->AddComponent<EneryAttack>();
        // It loots for longer than a test runs.
        auto row = std::make_shared<AlienEneryConfigData>();
        row->hp = hp;
        row->time = 1e6f;
        raider->mCfg = row;
        // The fields are filled directly, since no raid is run that would set them. The looting
        // flag and the manager's reference below make this raider the one the guns go for.
        raider->totalHp = raider->tempHp = hp;
        raider->mIsCollection = true;
        CollectionMgr::Instance()->alienEnery = engine::Ref<EneryAttack>(raider);
        return raider;
    }
    static size_t Flying() {
        size_t n = 0;
        // A bullet that waits in the pool also exists as an object; isLaunch tells the ones in
        // flight apart.
        for (auto* b : engine::World::Get().FindObjectsOfType<EneryBullet>(false)) n += b->isLaunch ? 1 : 0;
        return n;
    }
};

TEST_F(BatteryTest, OnlyBuiltTurretsFireAndTheFirstShotComesAtOnce) {
    Turrets(1, 0);
    ASSERT_NE(Gun(25), nullptr);
    EXPECT_TRUE(BatteryAttactMgr::Instance()->IsUnlockBattery());
    Raider(1000);
    // Sounds started during the set-up must not count towards the three shots below.
    engine::AudioDevice::ClearEvents();
    BatteryAttactMgr::Instance()->AllAttack();
    // No frame has run since AllAttack, so the first bullet leaves within the call and not after a
    // first interval.
    EXPECT_EQ(Flying(), 1u);
    EXPECT_TRUE(Gun(25)->IsFiring());
    EXPECT_FALSE(Gun(26) && Gun(26)->IsFiring());
    // Level 1: every 3 s, 10 a shot; only the first three shots are heard.
    Run(9.5);
    // Shots fall at 0, 3, 6 and 9 s. The run stops at 9.5 s, clear of the one due at 12.
    EXPECT_EQ(Gun(25)->hintInex, 4);
    EXPECT_EQ(engine::AudioDevice::CountStarted("Battle_2"), 3);
    EXPECT_EQ(BatteryAttactMgr::Instance()->TurretHurt(25), 10);
    EXPECT_EQ(BatteryAttactMgr::Instance()->TurretRate(25), 3);
    // An id without a turret answers zero damage.
    EXPECT_EQ(BatteryAttactMgr::Instance()->TurretHurt(99), 0);
    BatteryAttactMgr::Instance()->StopAllAttack();
    EXPECT_FALSE(Gun(25)->IsFiring());
}

TEST_F(BatteryTest, NoBuiltTurretArmsNoRaidAndFiresNothing) {
    Turrets(0, -1);
    EXPECT_FALSE(BatteryAttactMgr::Instance()->IsUnlockBattery());
    Raider(100);
    BatteryAttactMgr::Instance()->AllAttack();
    EXPECT_EQ(Flying(), 0u);
}

TEST_F(BatteryTest, AHundredHealthAgainstOneBatteryAtTenDiesOnTheTenthHit) {
    Turrets(1, 0);
    EneryAttack* raider = Raider(100);
    BatteryAttactMgr::Instance()->AllAttack();
    // The bullet touches the raider and shows the impact.
    Run(0.5);
    EXPECT_EQ(Flying(), 0u);
    EXPECT_TRUE(Gun(25)->effectHint);
    // Nine hits in 27 s less the flight of the tenth.
    Run(26.4);
    EXPECT_FLOAT_EQ(raider->totalHp, 10);
    EXPECT_TRUE(Gun(25)->IsFiring());
    Run(1);
    EXPECT_LE(raider->totalHp, 0);
    // Runs past 30 s, when an eleventh shot would be due. The count of 10 below shows that the gun
    // stopped with the raider's death.
    Run(4);
    EXPECT_FALSE(Gun(25)->IsFiring());
    EXPECT_EQ(Gun(25)->hintInex, 10);
}

TEST_F(BatteryTest, AStrayBulletGoesBackToThePoolAfterThreeSeconds) {
    Turrets(1, 0);
    Raider(1000);
    Gun(25)->Init(25);
    // Fired by hand without AllAttack, so this is the only bullet. It is aimed straight up while
    // the raider stands to the side, so nothing ends its flight early.
    Gun(25)->ShotBullet({}, Turret(25)->transform()->position() + glm::vec3(0, 50, 0), 10);
    ASSERT_EQ(Flying(), 1u);
    Run(2.9);
    EXPECT_EQ(Flying(), 1u);
    Run(0.2);
    EXPECT_EQ(Flying(), 0u);
    Frames(2);
    const auto* pooled = PoolManager::Instance()->Pooled(EneryBullet::PoolKey);
    ASSERT_NE(pooled, nullptr);
    ASSERT_EQ(pooled->size(), 1u);
    EXPECT_FALSE((*pooled)[0]->activeSelf());
    // The next shot reuses it.
    engine::GameObject* bullet = (*pooled)[0].get();
    Gun(25)->ShotBullet({}, Turret(25)->transform()->position() + glm::vec3(0, 50, 0), 10);
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_TRUE(bullet->GetComponent<EneryBullet>()->isLaunch);
}

TEST_F(BatteryTest, ATurretUnderABuildFiresNothingAndTheOthersFireAsUsual) {
    Turrets(1, 2);
    Raider(1000);
    BatteryAttact* old = Gun(25);
    ASSERT_NE(old, nullptr);
    // The upgrade swaps the model at once; the map still holds the old gun.
    Turret(25)->architectureInfo->isComplete = false;
    Turret(25)->UpperArchitectureModel();
    Frames(2);
    // The entry for 25 outlives its gun and reads as null, so AllAttack has to pass over it and
    // still reach gun 26.
    EXPECT_EQ(Gun(25), nullptr);
    BatteryAttactMgr::Instance()->AllAttack();
    ASSERT_NE(Gun(26), nullptr);
    EXPECT_TRUE(Gun(26)->IsFiring());
    EXPECT_EQ(Flying(), 1u);
    EXPECT_EQ(BatteryAttactMgr::Instance()->TurretHurt(26), 15);
    // Silences gun 26 first, so what fires after the completion comes from the second AllAttack.
    BatteryAttactMgr::Instance()->StopAllAttack();
    // The completed build renews the map with the new model's gun.
    Turret(25)->architectureInfo->isComplete = true;
    // The level is raised and its data reloaded before the completion step, which then registers
    // the gun of the finished model.
    Turret(25)->architectureInfo->level = 2;
    Turret(25)->UpdateUserData();
    Turret(25)->ClickCompleteBtnAfter();
    ASSERT_NE(Gun(25), nullptr);
    BatteryAttactMgr::Instance()->AllAttack();
    EXPECT_TRUE(Gun(25)->IsFiring());
}

}  // namespace battery_test

namespace battery_test {

TEST_F(BatteryTest, UnderTheVersionSwitchTheGunsOfBatteryObjFireFiveEveryHalfSecond) {
    // The group and its guns must stand before Turrets runs, because the manager's Init inside it
    // collects them. Each gun gets its ShootPos child before the component is added.
    engine::GameObject* group = engine::GameObject::Create("BatteryObj");
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* gun = engine::GameObject::Create("Gun" + std::to_string(i));
        gun->transform()->SetParent(group->transform());
        engine::GameObject::Create("ShootPos")->transform()->SetParent(gun->transform(), false);
        gun->AddComponent<BatteryAttact>();
    }
    // Also set ahead of Init, which fills tempDic under this switch. The keys and the Ids given to
    // the guns start at 1.
    VesionControl::Instance()->MaterialBagkey = true;
    Turrets(0, -1);
    BatteryAttactMgr* mgr = BatteryAttactMgr::Instance();
    ASSERT_EQ(mgr->tempDic.size(), 2u);
    ASSERT_TRUE(mgr->tempDic[1] && mgr->tempDic[2]);
    EXPECT_EQ(mgr->tempDic[1]->Id, 1);
    EXPECT_EQ(mgr->tempDic[2]->Id, 2);
    // Neither turret is built, so the answer can come only from the switch and the guns of the
    // group.
    EXPECT_TRUE(mgr->IsUnlockBattery());
    EXPECT_EQ(mgr->TurretHurt(25), 5);
    EXPECT_FLOAT_EQ(mgr->tempDic[1]->timeIntervl(), 0.5f);

    Raider(1000);
    mgr->AllAttack();
    EXPECT_EQ(engine::Log::Count("开始射击"), 2u);
    EXPECT_TRUE(mgr->tempDic[1]->IsFiring());
    // Stops between the fifth shot at 2 s and a sixth due at 2.5 s.
    Run(2.2);
    // Shots at 0, 0.5, 1, 1.5 and 2 s from each gun.
    EXPECT_EQ(mgr->tempDic[1]->hintInex, 5);
    EXPECT_EQ(mgr->tempDic[2]->hintInex, 5);
    mgr->StopAllAttack();
    EXPECT_FALSE(mgr->tempDic[1]->IsFiring());
    EXPECT_FALSE(mgr->tempDic[2]->IsFiring());

    // Off again, the turrets decide: turret 25 at level 0 arms nothing.
    VesionControl::Instance()->MaterialBagkey = false;
    // Init is not called again: the switch is read at the time of the question.
    EXPECT_FALSE(mgr->IsUnlockBattery());
}

}  // namespace battery_test
