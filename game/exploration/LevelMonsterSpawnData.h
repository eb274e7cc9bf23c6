#pragma once
// A spawner's timing, set in the level's template.

#include <cstdint>

#include "engine/core/Component.h"
#include "game/exploration/MonsterType.h"

namespace game {

class LevelMonsterSpawnData : public engine::Behaviour {
public:
    // Not read: the spawner's MonsterProprety names the kind.
    MonsterType monsterType = MonsterType::StudMonster;
    // Seconds between two monsters of a batch.
    float monsterInterval = 0;
    // Monsters per batch.
    int32_t monsterCount = 0;
    // Batches; -1 keeps making them.
    int32_t monsterBatch = 0;
    // Seconds before each batch.
    float batchInterval = 0;
    // Start the batches again once every monster made is killed.
    bool isBatchOverContinue = false;

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
