#pragma once
// Makes monsters during a run: a batch every batchInterval seconds, the
// batch's monsters monsterInterval seconds apart, at the spawner and below
// it, each with the numbers of the spawner's own MonsterProprety. Stopping
// the level ends running batches before their next monster.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/exploration/LevelMonsterSpawnData.h"
#include "game/exploration/LevelObjects.h"

namespace game {

class BaseMonster;
class BaseShipAttackObj;

class LevelMonsterSpawn : public engine::Behaviour, public ILevelObj {
public:
    engine::Ref<LevelMonsterSpawnData> spawnData;
    bool isStartAction = false;
    // Seconds since the last batch.
    float timer = 0;
    // Batches started.
    int32_t monsterBatchIdx = 0;
    std::vector<engine::Ref<BaseShipAttackObj>> monsterList;
    bool isAllBatchCreat = false;

    void Init() override;
    void StartAction() override { isStartAction = true; }
    void StopAction() override { isStartAction = false; }
    void Update() override;

    void CheckCreatMonster();
    engine::Routine CreatOneBatchMonsters();
    // Starts the batches again when the last monster made has gone (nothing
    // calls it: a spawner makes its batches once, an endless one forever).
    void OnKillMonster(BaseMonster* monster);
};

}  // namespace game
