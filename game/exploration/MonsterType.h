#pragma once
// The monster kinds. A kind's value name is the pool key of its objects and
// the first part of its death effect's name.

#include <cstdint>

#include "engine/core/Fields.h"

namespace game {

enum class MonsterType : int32_t {
    StudMonster = 0,
    TurtleMonster = 1,
    ElectricEelMonster = 2,
    FireBrainMonster = 3,
    BoomMonster = 4,
    SillyWaveMonster = 5,
    FleaMonster = 6,
    MagicStartMonster = 7,
    StartEelMonster = 8,
};

// "StudMonster" for StudMonster; empty outside the kinds.
const char* MonsterTypeName(MonsterType type);

// Stored by the kinds' names.
void VisitMonsterType(engine::Visitor& v, const char* key, MonsterType& type);

}  // namespace game
