/*
 * Runs a spawner's timed batches while the level is started. Update drives CheckCreatMonster,
 * which counts the seconds and starts one coroutine per batch; the coroutine makes the monsters,
 * readies them and announces them by event. Both sides share spawnData and isStartAction, so
 * clearing the flag halts the timer and ends running batches.
 */
#include "game/exploration/LevelMonsterSpawn.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/Level.h"
#include "game/exploration/LevelManager.h"

namespace game {

ENGINE_REGISTER_CLASS(LevelMonsterSpawnData);
ENGINE_REGISTER_CLASS(LevelMonsterSpawn);

void LevelMonsterSpawnData::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    VisitMonsterType(v, "monsterType", monsterType);
    v("monsterInterval", monsterInterval);
    v("monsterCount", monsterCount);
    v("monsterBatch", monsterBatch);
    v("batchInterval", batchInterval);
    v("isBatchOverContinue", isBatchOverContinue);
}

void LevelMonsterSpawn::Init() {
    spawnData = GetComponent<LevelMonsterSpawnData>();
    monsterList.clear();
}

void LevelMonsterSpawn::Update() {
    if (spawnData && isStartAction) CheckCreatMonster();
}

void LevelMonsterSpawn::CheckCreatMonster() {
    const LevelMonsterSpawnData& data = *spawnData;
    // A limit of 0 makes no batch at all, and -1 never stops here.
    if (data.monsterBatch != -1 && monsterBatchIdx >= data.monsterBatch) return;
    timer += engine::Time::deltaTime();
    // The first batch waits a full interval too: with batchInterval 10 and monsterBatch 2, batches
    // start at about 10 and 20 seconds.
    if (timer < data.batchInterval) return;
    // The batch runs on its own, so a long one overlaps the next: 5 monsters 3 seconds apart take
    // 12 seconds against a batchInterval of 10.
    StartCoroutine(CreatOneBatchMonsters());
    ++monsterBatchIdx;
    if (data.monsterBatch == -1 || monsterBatchIdx >= data.monsterBatch) isAllBatchCreat = true;
    timer = 0;
}

engine::Routine LevelMonsterSpawn::CreatOneBatchMonsters() {
    // spawnData is tested on every pass because the spawner's state can change during the wait
    // below.
    for (int32_t i = 0; spawnData && i < spawnData->monsterCount; ++i) {
        if (!isStartAction) co_return;
        MonsterProprety* record = GetComponent<MonsterProprety>();
        engine::GameObject* go =
            record ? LevelManager::Instance()->CreatMonster(*record, transform()->position()) : nullptr;
        if (go) {
            go->transform()->SetParent(transform(), true);
            if (auto* obj = go->GetComponent<BaseShipAttackObj>()) {
                // Init and the record's numbers come before StartAction, so the monster acts only
                // once it is set up.
                obj->Init();
                obj->SetMonsterProperty(record);
                if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetInteger("PlayInt", 3);
                obj->StartAction();
                monsterList.emplace_back(obj);
                // The level lists it and the little map marks it.
                if (auto* monster = dynamic_cast<BaseMonster*>(obj))
                    EventManager::Instance()->TriggerEvent(LevelEventKey::MonsterCreat, monster);
            }
        }
        co_yield engine::WaitForSeconds(spawnData ? spawnData->monsterInterval : 0);
    }
}

void LevelMonsterSpawn::OnKillMonster(BaseMonster* monster) {
    auto it = std::find_if(monsterList.begin(), monsterList.end(),
                           [monster](const engine::Ref<BaseShipAttackObj>& m) { return m.get() == monster; });
    if (it == monsterList.end()) return;
    monsterList.erase(it);
    if (!monsterList.empty() || !isAllBatchCreat || !spawnData) return;
    // Setting the index back to 0 lets CheckCreatMonster pass its limit again.
    if (spawnData->isBatchOverContinue || spawnData->monsterBatch == -1) {
        isAllBatchCreat = false;
        monsterBatchIdx = 0;
    }
}

}  // namespace game
