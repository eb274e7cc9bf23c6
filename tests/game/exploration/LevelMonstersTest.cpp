// A level's spawner: what it makes the level lists and counts, and the
// level's stop ends it.
#include "engine/assets/Asset.h"
#include "game/exploration/LevelMonsterSpawn.h"
#include "game/exploration/MonsterPool.h"
#include "tests/game/exploration/LevelFixture.h"

namespace exploration_test {
namespace {

// Loads a level from a template written on the spot, lets its spawner work over simulated time,
// and follows the level's monster list and kill count until the level fails. The monster template
// goes into the shared pool before the load, since the spawner refers to its monster only by type.
class LevelMonstersTest : public LevelFixture {};

TEST_F(LevelMonstersTest, SpawnedMonstersAreListedCountedWhenKilledAndStopWithTheLevel) {
    auto asset = std::make_shared<engine::PrefabAsset>();
    asset->prefab = engine::Prefab::Parse(R"({"root": {"name": "TurtleMonster", "active": false, "tag": "Monster",
        "components": [{"class": "SphereCollider"}, {"class": "MonsterProprety"}, {"class": "BaseMonster"}]}})",
                                          "turtle");
    // Filed under the same type that the spawner's MonsterProprety names below.
    MonsterPool::Instance()->monsterDic[MonsterType::TurtleMonster] = asset;
    Write(install / "Resources/Prefabs/Level/Level9_7.prefab.json", R"({"root": {"name": "Level9_7",
        "components": [{"class": "Level"}, {"class": "LevelData", "fields": {"starCount": 1, "levelTarget": {"monsterCount": 2}}}],
        "children": [{"name": "Spawner", "position": [30, 0, 40], "components": [
            {"class": "LevelMonsterSpawnData", "fields": {"monsterInterval": 1, "monsterCount": 3, "monsterBatch": 1, "batchInterval": 1}},
            {"class": "MonsterProprety", "fields": {"type": "TurtleMonster", "blood": 20}},
            {"class": "LevelMonsterSpawn"}]}]}})");
    Levels()->LoadShipAndLevel(Idx(9, 7));
    Level* level = Cur();
    ASSERT_NE(level, nullptr);
    // At an interval of 1 second, 2.5 seconds yield two of the three monsters, so one is still due
    // when the level fails.
    Run(2.5);
    ASSERT_EQ(level->MonsterList.size(), 2u);

    BaseMonster* first = level->MonsterList[0].get();
    first->Hurt(20);
    // The 20 damage equals the monster's whole blood. RemoveSelf is sent directly, so count and
    // list are checked with no frame in between.
    first->gameObject()->SendMessage("RemoveSelf");
    EXPECT_EQ(level->GetLevelResult().monsterCount, 1);
    EXPECT_EQ(level->MonsterList.size(), 1u);

    // The stop ends the batch before its third monster.
    level->LevelFail();
    Run(3.0);
    EXPECT_EQ(level->MonsterList.size(), 1u);
    // The spawner's own list keeps the killed monster, so 2 here means that no third one came
    // during the extra 3 seconds.
    EXPECT_EQ(level->transform()->Find("Spawner")->GetComponent<LevelMonsterSpawn>()->monsterList.size(), 2u);
}

}  // namespace
}  // namespace exploration_test
