/*
 * Covers the drifting crystals: how they are spawned, bounce, are tapped and collected, leave the
 * area, and come back from a save. The manager creates them under its group node, and AppData
 * keeps a matching saved entry for a live crystal, so the tests compare both counts. A tap posts a
 * job through the event system, while collection or the destroy wall ends the crystal's stay.
 * Prefabs are written to disk and assigned to the manager before anything is spawned.
 */
#include "MachineFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/core/AppData.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/core/UserData.h"
#include "game/station/buildings/Floating.h"
#include "game/station/roles/SpacemanTask.h"

using namespace game;
using station_test::MachineFixture;

namespace {

class FloatingTest : public MachineFixture {
protected:
    FloatingManager* manager = nullptr;
    std::vector<std::shared_ptr<SpacemanTask>> posted;
    // Ids of jobs taken back through DeleteSpacemanTask, to be compared with the id of the job
    // posted earlier.
    std::vector<int32_t> withdrawn;

    void SetUp() override {
        MachineFixture::SetUp();
        // Type, place and drift may depend on chance, so the seed is fixed to keep runs
        // repeatable.
        engine::Random::InitState(11);
        for (const char* n : {"Floating_1", "Floating_2"})
            Write(install / "Resources/Prefabs/Scene" / (std::string(n) + ".prefab.json"),
                  std::string(R"({"root": {"name": ")") + n +
                      R"(", "components": [{"class": "SphereCollider"}, {"class": "Rigidbody", "fields": {"isKinematic": true}}],
                          "children": [{"name": "dianzhong", "active": false}]}})");
        engine::GameObject* go = engine::GameObject::Create("FloatingManager");
        Node(go->transform(), "FloatingGroup");
        engine::GameObject* points = Node(go->transform(), "FloatingPoint");
        for (int i = 0; i < 5; ++i) Node(points->transform(), "P" + std::to_string(i))->transform()->SetPosition({i * 10.0f, 8, 0});
        manager = go->AddComponent<FloatingManager>();
        manager->floatingGroup = engine::Ref<engine::Transform>(go->transform()->Find("FloatingGroup"));
        // Only Metal1 and Metal2 get a model. Metal3 is left out of the table, which the restore
        // test relies on for a type that must be skipped.
        manager->floatingDic[FloatingType::Metal1] = engine::Resources::Load<engine::PrefabAsset>("Prefabs/Scene/Floating_1");
        manager->floatingDic[FloatingType::Metal2] = engine::Resources::Load<engine::PrefabAsset>("Prefabs/Scene/Floating_2");
        auto* em = EventManager::Instance();
        em->AddEvent("SpacemanTask", ui, [this](std::shared_ptr<SpacemanTask> t) { posted.push_back(t); });
        em->AddEvent("DeleteSpacemanTask", ui, [this](int32_t id) { withdrawn.push_back(id); });
    }
    int32_t Live() const { return manager->floatingGroup->childCount(); }
    // Passes null through, because CreateFloating returns null when the limit is reached.
    static BaseFloating* Crystal(engine::GameObject* go) { return go ? go->GetComponent<BaseFloating>() : nullptr; }
};

}  // namespace

TEST_F(FloatingTest, ABounceReversesAtEightTenthsAndASlowCrystalGoesOnAtThree) {
    struct Case {
        glm::vec3 before, after;
    } cases[] = {
        {{10, 0, 0}, {-8, 0, 0}},
        {{6, 0, 8}, {-4.8f, 0, -6.4f}},
        // 5 becomes 4: at most 4 goes on at exactly 3.
        {{3, 0, 4}, {-1.8f, 0, -2.4f}},
        {{0, 0, 1}, {0, 0, -3}},
        {{0.5f, 0, -0.5f}, {-3 / std::sqrt(2.0f), 0, 3 / std::sqrt(2.0f)}},
    };
    for (const auto& c : cases) {
        // The direction is reversed and the speed cut to 0.8. For (6, 0, 8) the speed 10 becomes
        // 8, giving (-4.8, 0, -6.4). A result of 4 or less is set to 3, so a slow crystal such as
        // (0, 0, 1) leaves faster than it came.
        const glm::vec3 v = BaseFloating::Bounce(c.before);
        EXPECT_NEAR(v.x, c.after.x, 1e-4f) << c.before.x << "," << c.before.z;
        EXPECT_NEAR(v.z, c.after.z, 1e-4f) << c.before.x << "," << c.before.z;
        EXPECT_FLOAT_EQ(v.y, 0);
    }
}

TEST_F(FloatingTest, TwentyCrystalsStopTheSpawnerAndACollectionMakesRoomForOne) {
    // Five attempts more than the limit of 20; the surplus calls must add neither a crystal nor a
    // saved entry.
    for (int i = 0; i < 25; ++i) manager->CreateFloating();
    EXPECT_EQ(Live(), 20);
    // Passing true does not get around the limit either.
    EXPECT_EQ(manager->CreateFloating(true), nullptr);
    EXPECT_EQ(AppData::Instance()->floatingInfos.size(), 20u);
    // Types: five chances in eight of the small one, all of the two kinds.
    for (engine::Transform* t : manager->floatingGroup->Children()) {
        const FloatingType type = Crystal(t->gameObject())->floatingType;
        EXPECT_TRUE(type == FloatingType::Metal1 || type == FloatingType::Metal2);
    }
    BaseFloating* first = Crystal(manager->GetFloating());
    ASSERT_TRUE(first);
    // Collecting has to remove both the live crystal and its saved entry, or the two counts would
    // drift apart and the freed place could not be filled.
    first->OnCollectOver();
    Frame();
    EXPECT_EQ(Live(), 19);
    EXPECT_EQ(AppData::Instance()->floatingInfos.size(), 19u);
    manager->CreateFloating();
    EXPECT_EQ(Live(), 20);
    // A crystal back from its pool is saved again.
    EXPECT_EQ(AppData::Instance()->floatingInfos.size(), 20u);
}

TEST_F(FloatingTest, ACollectionCreditsTheGoodsStoresMetalOnceATap) {
    AppData* app = AppData::Instance();
    const int32_t converter = UserData::Instance()->converterMaterial;
    struct Case {
        FloatingType type;
        int32_t metal;
    } cases[] = {{FloatingType::Metal1, 10}, {FloatingType::Metal2, 50}};
    for (const auto& c : cases) {
        engine::GameObject* go = manager->CreateFloating(true);
        BaseFloating* crystal = Crystal(go);
        ASSERT_TRUE(crystal);
        // The spawner picks the type by chance, so it is overwritten here to know which reward to
        // expect: 10 for Metal1 and 50 for Metal2.
        crystal->floatingType = c.type;
        crystal->OnPlayerClick();
        // The first tap marks the crystal as clicked, and this one must then be ignored.
        // Collection clears the mark again.
        crystal->OnPlayerClick();
        ASSERT_EQ(posted.size(), 1u) << "a second tap posts nothing";
        EXPECT_EQ(posted[0]->priority, PriorityEnum::Common);
        EXPECT_EQ(posted[0]->needStamina, 1);
        EXPECT_EQ(crystal->taskId, posted[0]->id);
        EXPECT_TRUE(crystal->clickGo->activeSelf());
        const int32_t before = app->metal, count = app->collectMetal;
        crystal->OnCollectOver();
        EXPECT_EQ(app->metal - before, c.metal);
        EXPECT_EQ(app->collectMetal - count, 1);
        EXPECT_FALSE(crystal->isClicked);
        // The list is emptied so that the check for exactly one job holds in the next round as
        // well.
        posted.clear();
        Frame();
    }
    // The spar of the goods store, not the wallet's converter material.
    EXPECT_EQ(UserData::Instance()->converterMaterial, converter);
    EXPECT_TRUE(engine::Log::Contains("点击漂浮晶石"));
    EXPECT_TRUE(engine::Log::Contains("点击拾取晶石1"));
}

TEST_F(FloatingTest, AWallBouncesTheCrystalAndTheDestroyWallShrinksItAndWithdrawsItsJob) {
    BaseFloating* crystal = Crystal(manager->CreateFloating(true));
    ASSERT_TRUE(crystal);
    crystal->velocity = {1, 0, 0};
    engine::GameObject* wall = engine::GameObject::Create("WallEast");
    auto* wallBox = wall->AddComponent<engine::BoxCollider>();
    crystal->OnTriggerEnter(wallBox);
    // Speed 1 falls to 0.8, which is under the limit of 4, so the crystal goes back at 3.
    EXPECT_FLOAT_EQ(crystal->velocity.x, -3);
    crystal->OnPlayerClick();
    ASSERT_EQ(posted.size(), 1u);
    engine::GameObject* destroy = engine::GameObject::Create("DestroyWall");
    crystal->OnTriggerEnter(destroy->AddComponent<engine::BoxCollider>());
    // It keeps drifting while it shrinks.
    Frames(25, 0.02f);
    // Half a second of shrinking has passed: the crystal still moves and its job still stands. The
    // next 30 frames bring the total to 1.1 s, after which it has stopped, its job is withdrawn
    // and its saved entry is gone.
    EXPECT_TRUE(crystal->isCanMove);
    EXPECT_TRUE(withdrawn.empty());
    Frames(30, 0.02f);
    ASSERT_EQ(withdrawn.size(), 1u);
    EXPECT_EQ(withdrawn[0], posted[0]->id);
    EXPECT_FALSE(crystal->isCanMove);
    EXPECT_TRUE(AppData::Instance()->floatingInfos.empty());
}

TEST_F(FloatingTest, RestoredCrystalsDriftOnFromWhereTheyWereSaved) {
    // A reference to the live list, so the checks below see what RestoreFloatings leaves in it:
    // three entries go in and two remain.
    auto& saved = AppData::Instance()->floatingInfos;
    saved = {std::make_shared<FloatingsInfo>(FloatingsInfo{FloatingType::Metal2, {12, 8, 30}, ""}),
             std::make_shared<FloatingsInfo>(FloatingsInfo{FloatingType::Metal1, {-7, 8, 4}, ""}),
             // A type without a model is skipped.
             std::make_shared<FloatingsInfo>(FloatingsInfo{FloatingType::Metal3, {0, 8, 0}, ""})};
    manager->RestoreFloatings();
    ASSERT_EQ(Live(), 2);
    ASSERT_EQ(saved.size(), 2u);
    const glm::vec3 places[] = {{12, 8, 30}, {-7, 8, 4}};
    const FloatingType types[] = {FloatingType::Metal2, FloatingType::Metal1};
    for (int i = 0; i < 2; ++i) {
        BaseFloating* crystal = Crystal(manager->floatingGroup->GetChild(i)->gameObject());
        ASSERT_TRUE(crystal);
        EXPECT_EQ(crystal->floatingType, types[i]);
        EXPECT_EQ(crystal->transform()->localPosition(), places[i]);
        EXPECT_EQ(crystal->transform()->localScale(), glm::vec3(2));
        EXPECT_TRUE(crystal->isCanMove);
        EXPECT_EQ(saved[i]->pos, places[i]);
    }
    Frame(0.5f);
    BaseFloating* crystal = Crystal(manager->floatingGroup->GetChild(0)->gameObject());
    // One frame of half a second moves the crystal by half its speed, in whatever direction it was
    // given.
    EXPECT_NEAR(glm::length(crystal->transform()->localPosition() - places[0]), glm::length(crystal->velocity) * 0.5f, 1e-3f);
    // The saved position follows the drift, so a save made at this moment would restore the
    // crystal where it now is.
    EXPECT_EQ(saved[0]->pos, crystal->transform()->localPosition());
}

TEST_F(FloatingTest, CarriedThingsComeFromOnePoolPerKindAndNeedTheirModel) {
    // A crystal added at run time carries Metal.
    BaseFloating* crystal = Crystal(manager->CreateFloating(false));
    ASSERT_TRUE(crystal);
    EXPECT_EQ(crystal->thingEnum, CollectThingEnum::Metal);
    EXPECT_TRUE(BaseCollectThing::sPrefabDict.count(CollectThingEnum::Metal));
    // The model is not loaded (no asset index here): nothing to hold.
    EXPECT_EQ(crystal->GetCollectThing(), nullptr);
    // The model table is static and shared by all collectable things, so filling it here serves
    // the second crystal below too.
    BaseCollectThing::sPrefabDict[CollectThingEnum::Metal] =
        engine::Resources::Load<engine::PrefabAsset>("Prefabs/Scene/Floating_1");
    engine::GameObject* carried = crystal->GetCollectThing();
    ASSERT_TRUE(carried);
    // Returned under the name of its kind, which is the key another Metal carrier uses to ask the
    // pool.
    PoolManager::Instance()->PushItem(BaseCollectThing::PoolName(CollectThingEnum::Metal), carried);
    Frame();
    // Another thing of the same kind takes the pooled copy back.
    BaseFloating* other = Crystal(manager->CreateFloating(false));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetCollectThing(), carried);
    EXPECT_EQ(BaseCollectThing::PoolName(CollectThingEnum::Maize), "Maize");
    // A value outside the known kinds gives an empty name instead of failing.
    EXPECT_EQ(BaseCollectThing::PoolName(static_cast<CollectThingEnum>(9)), "");
}
