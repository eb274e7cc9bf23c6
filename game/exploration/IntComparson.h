#pragma once
// A monster tree's condition: the monster is dead or the level's result is up.

#include "game/exploration/MonsterCondition.h"

namespace game {

class IntComparson : public MonsterCondition {
public:
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game
