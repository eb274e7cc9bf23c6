#pragma once
// The numbers of a monster, a trap or an ore rock: a component on the
// object and on every spawner, whose record the spawned monsters take.

#include <cstdint>

#include "engine/core/Component.h"
#include "game/exploration/MonsterPool.h"

namespace game {

enum class MonsterAttackType : int32_t { Far = 0, Near = 1 };

class MonsterProprety : public engine::Behaviour {
public:
    MonsterType type = MonsterType::StudMonster;
    MonsterAttackType attackType = MonsterAttackType::Far;
    int32_t blood = 100;
    // Full health: the blood at Init.
    int32_t totalBlood = 0;
    int32_t atk = 0;
    float attackTime = 0;
    float attackOnceTime = 0;
    float lockRange = 0;
    float skillTriggerRange = 0;
    float attackRange = 0;
    float seekSpeed = 0;
    float seeKRotateSpeed = 0;
    float attackRotateSpeed = 0;
    float wanderSpeed = 0;
    float searchnAngle = 0;

    void VisitFields(engine::Visitor& v) override;
};

// Marks a monster of a level; it has no behaviour of its own.
class RiskMonster : public engine::Behaviour {};

}  // namespace game
