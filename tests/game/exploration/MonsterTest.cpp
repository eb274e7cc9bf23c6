// Monsters: their numbers in the tree, hits and death, the spawners, the
// pool, the monsters' bullet and the monster trees' own tasks.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/bt/BasicTasks.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/PoolManager.h"
#include "game/exploration/AttackTimeSelector.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/BaseShield.h"
#include "game/exploration/LevelMonsterSpawn.h"
#include "game/exploration/MonsterBullet.h"
#include "game/exploration/MonsterPool.h"
#include "game/exploration/MonsterPropertyKinds.h"
#include "game/exploration/DelayedRecycle.h"
#include "game/exploration/Seek.h"
#include "game/exploration/WithinDistance.h"
#include "tests/game/core/CoreTestUtil.h"

namespace monster_test {

using namespace game;
using engine::bt::TaskStatus;
namespace fs = std::filesystem;

// A kind that counts what the base and the tree ask of it. Its attack sets
// the cooldown, as the real kinds' do; it reads a stud's record.
class ProbeMonster : public BaseMonster {
public:
    // Public counters let the tests see how often the base and the tree reached the overrides,
    // without reading a log.
    int32_t attacks = 0, deaths = 0;
    bool triggerDie = false;
    void Attack() override {
        ++attacks;
        // The cooldown comes from the record, so a test picks it through the attackTime in its
        // JSON; 0 leaves the monster ready to attack again at once.
        curAttackTime = proprety->attackTime;
    }
    // Counts before handing on to the base, so a Die that ran twice for one monster would show as
    // deaths == 2 while the base's own work still happens.
    void Die() override {
        ++deaths;
        BaseMonster::Die();
    }
    // A record that is not a StudProperty leaves triggerDie as it was, which for a new monster is
    // false. The spawner tests rely on this to tell whose record was taken.
    void SetAloneProperty(MonsterProprety* record) override {
        if (auto* stud = KindRecord<StudProperty>(record)) triggerDie = stud->isTriggerDie;
    }
};
// The templates name this class as a string in their JSON, so it must be registered before a
// prefab holding it can be made.
ENGINE_REGISTER_CLASS(ProbeMonster);

// An action that succeeds at once and counts its runs.
class TickCount : public engine::bt::Action {
public:
    // Static because the tree makes the task objects itself and the tests hold no pointer to them.
    // The count is shared by all nodes and carries over between trees, so it has to be set back to
    // 0 before each measurement.
    static inline int32_t runs = 0;
    TaskStatus OnUpdate() override {
        ++runs;
        return TaskStatus::Success;
    }
};
// Registered under its own name so that a graph file can ask for it with "class": "TickCount".
BT_REGISTER_TASK(TickCount);

// Sets up monsters from text alone: MonsterJson builds a template, Asset parses it, Make brings it
// to life, and WithTree adds a floor, a ship and a graph file around that. The two event lists
// record what the monsters announce on the way.
class MonsterTest : public core_test::CoreFixture {
protected:
    // The process id in the folder's name keeps test processes that run at the same time from
    // deleting each other's files.
    fs::path install;
    std::vector<BaseMonster*> created, killed;

    void SetUp() override {
        CoreFixture::SetUp();
        install = fs::temp_directory_path() / ("station_monsters_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise lend its files to
        // this run.
        fs::remove_all(install);
        engine::Resources::SetInstallFolder(install);
        engine::bt::BehaviorGraphs::SetFolder((install / "Resources").string());
        // Graphs and global variables outlive a single test, so both are emptied here; a "Ship"
        // set by one test must not reach the next.
        engine::bt::BehaviorGraphs::ClearCache();
        engine::bt::GlobalVariables::Clear();
        TickCount::runs = 0;
        EventManager::Instance()->AddEvent("MonsterCreat", this, [this](BaseMonster* m) { created.push_back(m); });
        EventManager::Instance()->AddEvent("MonsterBeKilled", this, [this](BaseMonster* m) { killed.push_back(m); });
    }
    void TearDown() override {
        CoreFixture::TearDown();
        fs::remove_all(install);
    }

    // The path is taken relative to the Resources folder. The stream is a temporary, so the file
    // is closed and complete when the statement ends and can be loaded right after.
    void Write(const std::string& resource, const std::string& text) {
        const fs::path file = install / "Resources" / resource;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A monster template: a collider, a stud's record, the probe kind, and a
    // tree when a graph is given (written as "<name>.json").
    static std::string MonsterJson(const std::string& record, const std::string& graph = "") {
        // Without a graph the monster gets neither a NavAgent nor a BehaviorTree, so nothing but
        // the test itself drives it.
        std::string tree =
            graph.empty()
                ? ""
                : R"(, {"class": "NavAgent"}, {"class": "BehaviorTree", "fields": {"graph": ")" + graph + R"("}})";
        // The template is inactive, so a copy can be placed before it is switched on. The record
        // stands ahead of the monster in the component list.
        return R"({"root": {"name": "ProbeMonster", "active": false, "tag": "Monster", "components": [
            {"class": "SphereCollider", "fields": {"radius": 1}},
            {"class": "StudProperty", "fields": )" +
               record + R"(}, {"class": "ProbeMonster"})" + tree + "]}}";
    }
    // Parses straight from the string, so the result can also go into the pool's dictionary
    // without a file on disk.
    static std::shared_ptr<engine::PrefabAsset> Asset(const std::string& json) {
        auto asset = std::make_shared<engine::PrefabAsset>();
        asset->prefab = engine::Prefab::Parse(json, "test monster");
        return asset;
    }
    // A monster made and set up as the level does, at pos.
    ProbeMonster* Make(const std::string& json, glm::vec3 pos = {0, 0, 0}) {
        engine::GameObject* go = engine::Instantiate(*Asset(json)->prefab);
        // The order matters: the position is set while the object is still off, then it is
        // switched on, and Init runs before StartAction.
        go->transform()->SetPosition(pos);
        go->SetActive(true);
        auto* m = go->GetComponent<ProbeMonster>();
        m->Init();
        m->StartAction();
        return m;
    }
    // A monster on a floor with a tree of the one node `node`; the ship at shipPos.
    ProbeMonster* WithTree(const std::string& node, const std::string& record, glm::vec3 shipPos) {
        auto* floor = engine::GameObject::Create("Floor")->AddComponent<engine::NavMeshSurface>();
        floor->boxes.push_back({glm::vec3(0, -0.5f, 0), glm::vec3(80, 1, 80)});
        // The box was pushed straight into the surface's field, so the surface has to be marked as
        // changed afterwards.
        floor->SetDirty();
        engine::GameObject* ship = engine::GameObject::Create("Ship");
        ship->SetTag("Ship");
        ship->transform()->SetPosition(shipPos);
        ship->AddComponent<engine::SphereCollider>()->SetRadius(1);
        // Nodes that name {"global": "Ship"} find the ship through this variable, so it is set
        // before the monster and its tree exist.
        engine::bt::GlobalVariables::SetVariableValue("Ship", ship);
        Write("Monster.json", R"({"variables": {"self": "GameObject"}, "root": )" + node + "}");
        // Each call writes its graph to the same Monster.json. In the tests that loop over cases,
        // a cached graph would run the first case's node again in place of the new one.
        engine::bt::BehaviorGraphs::ClearCache();
        return Make(MonsterJson(record, "Monster.json"));
    }
    static engine::bt::BehaviorTree* Tree(BaseMonster* m) { return m->behaviorTree.get(); }
};

TEST_F(MonsterTest, TheTreeGetsTheMonsterItsNumbersAndItsAttack) {
    ProbeMonster* m = WithTree(R"({"class": "TickCount"})",
                               R"({"blood": 40, "attackTime": 1.5, "lockRange": 30, "attackRange": 12, "seekSpeed": 8,
                                   "seeKRotateSpeed": 90, "attackRotateSpeed": 45, "wanderSpeed": 3, "searchnAngle": 60})",
                               {10, 0, 0});
    engine::bt::BehaviorTree* tree = Tree(m);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetVariable<engine::Ref<engine::GameObject>>("self")->value.get(), m->gameObject());
    // These pairs hold the tree's names, which differ from the record's: attackTime 1.5 arrives as
    // AttackSpeed, lockRange 30 as ViewDistance. The graph file declares just "self", so the
    // floats must come from the monster's setup.
    const std::pair<const char*, float> numbers[] = {
        {"SeekRotateSpeed", 90},   {"AttackSpeed", 1.5f}, {"ViewDistance", 30}, {"AttackDistance", 12},
        {"AttackRotateSpeed", 45}, {"WanderSpeed", 3},    {"SeekSpeed", 8},     {"SearchnAngle", 60}};
    for (const auto& [name, value] : numbers) {
        auto* var = tree->GetVariable<float>(name);
        ASSERT_NE(var, nullptr) << name;
        EXPECT_FLOAT_EQ(var->value, value) << name;
    }
    // The JSON gives no totalBlood; the full health is taken from the starting blood of 40.
    EXPECT_EQ(m->proprety->totalBlood, 40);
    tree->SendEvent("attack");
    EXPECT_EQ(m->attacks, 1);
    // The registry makes the game's own tasks under the engine's names.
    EXPECT_NE(dynamic_cast<game::Seek*>(engine::bt::TaskRegistry::Get().Create("Seek").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::WithinDistance*>(engine::bt::TaskRegistry::Get().Create("WithinDistance").get()),
              nullptr);
}

TEST_F(MonsterTest, AMonsterDiesOnceAndItsDeathAnimationRemovesIt) {
    // The effect's file must exist before RemoveSelf asks for it. Its root is called "Effect", yet
    // the object is looked up below as StudMonsterDieEffect, the name of the resource.
    Write("Prefabs/Level/MonsterDieEffect/StudMonsterDieEffect.prefab.json",
          R"({"root": {"name": "Effect", "components": [{"class": "RecycleDieEffect"}]}})");
    ProbeMonster* m = Make(MonsterJson(R"({"blood": 5})"), {3, 0, 4});
    m->Hurt(20);
    m->Hurt(20);  // a second bullet of the same frame
    // 5 - 20 = -15. The second hit is ignored; had it counted, the blood would be -35.
    EXPECT_EQ(m->proprety->blood, -15);
    EXPECT_EQ(m->deaths, 1);
    EXPECT_TRUE(m->isDie);
    EXPECT_FALSE(m->GetComponent<engine::Collider>()->enabled());
    // Dying does not announce the kill yet. The event comes with RemoveSelf, so a listener hears
    // of it only when the animation is over.
    EXPECT_TRUE(killed.empty());

    // The reference turns false once the monster is destroyed, which takes until the end of the
    // frame. The raw pointer m is therefore compared before Frames(1) and not used after it.
    engine::Ref<ProbeMonster> ref(m);
    m->gameObject()->SendMessage("RemoveSelf");  // as the death animation's last frame does
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], m);
    Frames(1);
    EXPECT_FALSE(ref);
    engine::GameObject* effect = nullptr;
    for (auto* t : engine::World::Get().FindObjectsOfType<engine::Transform>(false))
        if (t->gameObject()->name() == "StudMonsterDieEffect") effect = t->gameObject();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->position(), glm::vec3(3, 0, 4));
    // Long enough for the effect to put itself back; the pool then holds it under the resource's
    // name.
    Run(0.6);
    const auto* pooled = PoolManager::Instance()->Pooled("StudMonsterDieEffect");
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->size(), 1u);
}

struct SpawnCase {
    const char* name;
    int32_t batches;
    int32_t perBatch;
    double stopAt;                                // seconds after the start, 0 for never
    // Running totals, not monsters per step. The times must ascend, since the test runs the
    // difference from one to the next.
    std::vector<std::pair<double, size_t>> made;  // monsters made by these times
};

// Joins the monster fixture with a parameter, so each SpawnCase runs as a test of its own with a
// fresh world.
class SpawnerTest : public MonsterTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnerTest, BatchesComeEveryIntervalTheirMonstersApart) {
    const SpawnCase& c = GetParam();
    // The template has 10 blood and no isTriggerDie, while the spawner's record below has 60 and
    // true, so each number checked at the end shows where it came from.
    MonsterPool::Instance()->monsterDic[MonsterType::StudMonster] = Asset(MonsterJson(R"({"blood": 10})"));
    engine::GameObject* go = engine::GameObject::Create("Spawner");
    go->transform()->SetPosition({50, 0, 20});
    auto* data = go->AddComponent<LevelMonsterSpawnData>();
    data->batchInterval = 2;
    data->monsterInterval = 0.5f;
    data->monsterCount = c.perBatch;
    data->monsterBatch = c.batches;
    auto* record = go->AddComponent<StudProperty>();
    record->blood = 60;
    record->atk = 9;
    record->isTriggerDie = true;
    auto* spawner = go->AddComponent<LevelMonsterSpawn>();
    spawner->Init();
    spawner->StartAction();
    double at = 0;
    for (const auto& [time, count] : c.made) {
        // When the stop falls between two checks, the stretch is split in two. With stopAt 2.8 and
        // checks at 2.7 and 20, it runs 0.1 s, stops the spawner, then runs the other 17.2 s, in
        // which no monster may be added.
        if (c.stopAt > 0 && at < c.stopAt && time > c.stopAt) {
            Run(c.stopAt - at, 0.05f);
            spawner->StopAction();
            at = c.stopAt;
        }
        Run(time - at, 0.05f);
        at = time;
        EXPECT_EQ(spawner->monsterList.size(), count) << c.name << " at " << time << " s";
    }
    // The created event has to fire once for each monster in the spawner's list.
    EXPECT_EQ(created.size(), spawner->monsterList.size());
    for (auto& obj : spawner->monsterList) {
        auto* m = dynamic_cast<ProbeMonster*>(obj.get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->transform()->parent(), go->transform());
        EXPECT_EQ(m->transform()->position(), glm::vec3(50, 0, 20));
        // The spawner's numbers; the full health stays the template's.
        EXPECT_EQ(m->proprety->blood, 60);
        EXPECT_EQ(m->proprety->atk, 9);
        EXPECT_EQ(m->proprety->totalBlood, 10);
        // True can only have come from the spawner's StudProperty by way of SetAloneProperty.
        EXPECT_TRUE(m->triggerDie);
    }
}

// With 2 s between batches and 0.5 s between monsters, the first batch comes at about 2, 2.5 and 3
// s and the second starts at about 4 s: the interval runs from the start of a batch, not from its
// last monster. A batch count of -1 never runs out, giving 2 monsters by 5.2 s and 5 by 10.6 s.
// The checks keep clear of the exact moments because time moves in 0.05 s steps.
INSTANTIATE_TEST_SUITE_P(
    Spawners, SpawnerTest,
    ::testing::Values(SpawnCase{"two batches", 2, 3, 0, {{1.9, 0}, {2.2, 1}, {2.7, 2}, {3.9, 3}, {4.3, 4}, {20, 6}}},
                      SpawnCase{"stopped mid-batch", 2, 3, 2.8, {{2.7, 2}, {20, 2}}},
                      SpawnCase{"endless", -1, 1, 0, {{5.2, 2}, {10.6, 5}}}),
    [](const ::testing::TestParamInfo<SpawnCase>& i) {
        // GoogleTest does not accept spaces or hyphens in a test name, so "stopped mid-batch"
        // becomes "stopped_mid_batch".
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '-') ch = '_';
        return n;
    });

TEST_F(MonsterTest, AKindWithoutATemplateIsSkippedAndARecordOfAnotherKindGivesItsSharedNumbers) {
    EXPECT_EQ(MonsterPool::Instance()->AcquireMonster(MonsterType::FleaMonster, {0, 0, 0}), nullptr);
    EXPECT_TRUE(engine::Log::Contains("MonsterPool: no template for FleaMonster; no monster is made"));

    MonsterPool::Instance()->monsterDic[MonsterType::StudMonster] = Asset(MonsterJson(R"({"blood": 10})"));
    engine::GameObject* go = engine::GameObject::Create("Spawner");
    auto* data = go->AddComponent<LevelMonsterSpawnData>();
    data->batchInterval = 1;
    data->monsterCount = 1;
    data->monsterBatch = 2;
    auto* record = go->AddComponent<MonsterProprety>();
    record->type = MonsterType::FleaMonster;
    auto* spawner = go->AddComponent<LevelMonsterSpawn>();
    spawner->Init();
    spawner->StartAction();
    // Covers the first of the two batches. Its kind has no template, so the batch is used up
    // without a monster and the spawner carries on.
    Run(1.05, 0.05f);
    EXPECT_TRUE(spawner->monsterList.empty());

    // Changed while the spawner is running: the record is read when a batch is made, not once in
    // Init.
    record->type = MonsterType::StudMonster;
    record->blood = 33;
    // Emptied so that the message checked below must come from the second batch.
    engine::Log::ClearLines();
    Run(1.1, 0.05f);
    ASSERT_EQ(spawner->monsterList.size(), 1u);
    auto* m = dynamic_cast<ProbeMonster*>(spawner->monsterList[0].get());
    EXPECT_EQ(m->proprety->blood, 33);
    // A plain MonsterProprety holds no stud's field, so triggerDie keeps its default while the
    // shared blood of 33 is taken.
    EXPECT_FALSE(m->triggerDie);
    EXPECT_TRUE(engine::Log::Contains("is not a StudProperty; only the shared numbers are taken"));

    // A monster back in its pool comes out again where it is asked for, switched on.
    engine::GameObject* made = m->gameObject();
    MonsterPool::Instance()->RecycleMonster(made);
    Frames(1);
    EXPECT_FALSE(made->activeSelf());
    // The same pointer shows that the pooled object is used again rather than a new copy made from
    // the template.
    EXPECT_EQ(MonsterPool::Instance()->AcquireMonster(MonsterType::StudMonster, {7, 0, 8}), made);
    EXPECT_TRUE(made->activeSelf());
    EXPECT_EQ(made->transform()->position(), glm::vec3(7, 0, 8));
}

TEST_F(MonsterTest, SeekEndsOnArrivalOnlyOffCooldown) {
    ProbeMonster* m = WithTree(
        R"({"class": "Seek", "fields": {"target": {"global": "Ship"}, "selfObject": {"var": "self"}, "speed": 20, "arriveDistance": 1}})",
        "{}", {6, 0, 0});
    // Set before the first frame and large enough to last through the 2 s run. At speed 20 the 6
    // units take a fraction of that, so the monster arrives while still cooling down.
    m->curAttackTime = 5;
    Run(2.0, 1.0f / 30);
    EXPECT_LT(glm::distance(m->transform()->position(), glm::vec3(6, 0, 0)), 1.0f);
    EXPECT_TRUE(Tree(m)->IsRunning());  // reached, still following
    // With the cooldown gone, being within arriveDistance is enough for the task to succeed.
    m->curAttackTime = 0;
    Frames(2, 1.0f / 30);
    EXPECT_FALSE(Tree(m)->IsRunning());
    EXPECT_EQ(Tree(m)->ExecutionStatus(), TaskStatus::Success);
}

struct RangeCase {
    const char* attackType;
    float cooldown;
    float shipDistance;
    bool overlap;  // candidates from the sphere query instead of the ship variable
    TaskStatus want;
};

TEST_F(MonsterTest, WithinDistanceFailsForANearAttackerOnCooldown) {
    // The magnitude is 10, so a ship at 5 is in range and one at 15 is not. The first two cases
    // differ only in attack type: on cooldown at the same distance, Near fails and Far succeeds.
    const RangeCase cases[] = {
        {"Near", 1, 5, false, TaskStatus::Failure}, {"Far", 1, 5, false, TaskStatus::Success},
        {"Near", 0, 5, false, TaskStatus::Success}, {"Far", 0, 15, false, TaskStatus::Failure},
        {"Far", 0, 5, true, TaskStatus::Success},   {"Near", 1, 5, true, TaskStatus::Failure},
        {"Far", 0, 15, true, TaskStatus::Failure},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.attackType) + " cooldown " + std::to_string(c.cooldown) + " at " +
                     std::to_string(c.shipDistance) + (c.overlap ? " by the sphere query" : ""));
        // Leaving targetObject out of the node is what makes it search with the sphere query,
        // which finds the ship by its collider.
        const std::string target = c.overlap ? "" : R"("targetObject": {"global": "Ship"}, )";
        ProbeMonster* m = WithTree(R"({"class": "WithinDistance", "fields": {)" + target +
                                       R"("magnitude": 10, "selfObject": {"var": "self"}}})",
                                   std::string(R"({"attackType": ")") + c.attackType + "\"}", {c.shipDistance, 0, 0});
        m->curAttackTime = c.cooldown;
        Frames(1);
        EXPECT_EQ(Tree(m)->ExecutionStatus(), c.want);
        // Clears away this case's ship, floor and monster. A ship left behind at 5 would be found
        // by the sphere query of the last case, which expects none in range.
        engine::World::Get().Reset();
    }
}

TEST_F(MonsterTest, AttackTimeSelectorRunsItsChildrenWhileTheAttackIsReadyAndEndsAfterTheLast) {
    struct Case {
        float attackTime;  // the cooldown the attack child sets
        float cooldownAtStart;
        int32_t runs;  // of the counting children, one before and one after the attack
    };
    // In the first case the attack sets a cooldown of 0, so both counters run. In the second it
    // sets 5, which holds back the counter after it. In the third the monster starts on cooldown
    // and no child runs. The selector ends in Success each time.
    for (const Case& c : {Case{0, 0, 2}, Case{5, 0, 1}, Case{0, 3, 0}}) {
        SCOPED_TRACE("attackTime " + std::to_string(c.attackTime) + ", cooldown " + std::to_string(c.cooldownAtStart));
        TickCount::runs = 0;
        ProbeMonster* m =
            WithTree(R"({"class": "AttackTimeSelector", "fields": {"target": {"var": "self"}}, "children": [
                {"class": "TickCount"}, {"class": "SendEvent", "fields": {"eventName": "attack"}}, {"class": "TickCount"}]})",
                     "{\"attackTime\": " + std::to_string(c.attackTime) + "}", {10, 0, 0});
        m->curAttackTime = c.cooldownAtStart;
        Frames(1);
        EXPECT_EQ(TickCount::runs, c.runs);
        EXPECT_EQ(m->attacks, c.runs > 0 ? 1 : 0);
        EXPECT_FALSE(Tree(m)->IsRunning());
        EXPECT_EQ(Tree(m)->ExecutionStatus(), TaskStatus::Success);
        engine::World::Get().Reset();
    }
}

TEST_F(MonsterTest, MySelectorRepeatsItsChildOnceATickUntilAnAttackRuns) {
    ProbeMonster* m = WithTree(
        R"({"class": "MySelector", "fields": {"target": {"var": "self"}}, "children": [{"class": "TickCount"}]})", "{}",
        {10, 0, 0});
    Frames(5);
    // One run a frame: the child succeeds at once, but the selector waits for the next tick before
    // repeating it.
    EXPECT_EQ(TickCount::runs, 5);
    EXPECT_TRUE(Tree(m)->IsRunning());
    EXPECT_TRUE(engine::Log::Contains("monster.proprety.attackOnceTime   0"));
    // An open attack window ends the selector before its child runs again, so the count stays at
    // 5.
    m->proprety->attackOnceTime = 1;
    Frames(1);
    EXPECT_FALSE(Tree(m)->IsRunning());
    EXPECT_EQ(TickCount::runs, 5);
}

TEST_F(MonsterTest, TheConditionsReadTheMonstersRecord) {
    struct Case {
        const char* node;
        int32_t blood;
        float attackOnceTime;
        TaskStatus want;
    };
    // IntComparson succeeds at 0 blood and fails at 10. IsInAttackState succeeds when
    // attackOnceTime is 0 and fails while it is above 0, so in a tree it lets a branch go on
    // outside the attack window.
    const Case cases[] = {
        {"IntComparson", 10, 0, TaskStatus::Failure},           {"IntComparson", 0, 0, TaskStatus::Success},
        {"IsInAttackState", 10, 0.5f, TaskStatus::Failure},     {"IsInAttackState", 10, 0, TaskStatus::Success},
        {"CheckAttackDistance", 10, 0.5f, TaskStatus::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " blood " + std::to_string(c.blood));
        // CheckAttackDistance is given no currMonster; its result is checked without a monster to
        // read from.
        const bool reads = std::string(c.node) != "CheckAttackDistance";
        ProbeMonster* m = WithTree(std::string(R"({"class": ")") + c.node + "\"" +
                                       (reads ? R"(, "fields": {"currMonster": {"var": "self"}})" : "") + "}",
                                   "{}", {10, 0, 0});
        // Written straight into the record, past Hurt, so the monster has 0 blood without dying
        // and its tree still runs.
        m->proprety->blood = c.blood;
        m->proprety->attackOnceTime = c.attackOnceTime;
        Frames(1);
        EXPECT_EQ(Tree(m)->ExecutionStatus(), c.want);
        engine::World::Get().Reset();
    }
}

TEST_F(MonsterTest, AMonsterBulletHurtsTheShipAndStopsAtStarsButPassesOtherThings) {
    // As with the death effect, the spark is searched for under the resource's name and not under
    // its root's name "Spark".
    Write("Prefabs/Level/Spark/BoomBulletSpark.prefab.json", R"({"root": {"name": "Spark"}})");
    int32_t shipDamage = 0;
    EventManager::Instance()->AddEvent("EventByBulletAttack", this, [&shipDamage](int32_t d) { shipDamage += d; });
    struct Case {
        const char* tag;
        bool launched;
        int32_t damage;  // the ship (or the shield) takes
        bool stops;
    };
    // Ship and Shield take damage and stop the bullet only if it was launched. Barrier stops even
    // an unlaunched one, while a launched bullet passes a Monster.
    const Case cases[] = {{"Ship", true, 20, true},    {"Ship", false, 0, false}, {"Shield", true, 20, true},
                          {"Shield", false, 0, false}, {"Star", true, 0, true},   {"Barrier", false, 0, true},
                          {"Monster", true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.launched ? " launched" : ""));
        shipDamage = 0;
        // A shield's collider is a child of the shield.
        engine::GameObject* shieldObj = engine::GameObject::Create("Shield");
        auto* shield = shieldObj->AddComponent<BaseShield>();
        shield->blood = shield->totalBlood = 100;
        engine::GameObject* other = engine::GameObject::Create("Other");
        other->transform()->SetParent(shieldObj->transform(), false);
        other->SetTag(c.tag);
        auto* collider = other->AddComponent<engine::SphereCollider>();
        engine::GameObject* go = engine::GameObject::Create("BoomBullet");
        auto* bullet = go->AddComponent<MonsterBullet>();
        // An unlaunched bullet gets no data from Launch, yet the Barrier case expects a
        // BoomBulletSpark from it, so the type is set by hand.
        bullet->bulletData.type = BulletType::BoomBullet;
        if (c.launched) bullet->Launch({BulletType::BoomBullet, {0, 0, 5}, {0, 0, 6}, 10, 1, 20});
        // Called directly, so the result depends on the tag and not on positions or a physics
        // step.
        bullet->OnTriggerEnter(collider);
        // The sum covers both targets: 20 on the ship or 20 off the shield gives 20, and damage
        // dealt to both would show as 40.
        EXPECT_EQ(shipDamage + (100 - shield->blood), c.damage);
        EXPECT_EQ(!go->activeSelf(), c.stops);
        size_t sparks = 0;
        for (auto* t : engine::World::Get().FindObjectsOfType<engine::Transform>(false))
            if (t->gameObject()->name() == "BoomBulletSpark") ++sparks;
        EXPECT_EQ(sparks, c.stops ? 1u : 0u);
        // Removes the spark too, so the next case counts from zero.
        engine::World::Get().Reset();
    }
}

}  // namespace monster_test
