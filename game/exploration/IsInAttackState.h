#pragma once
// A monster tree's condition: it fails while an attack window runs.

#include "game/exploration/MonsterCondition.h"

namespace game {

class IsInAttackState : public MonsterCondition {
public:
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game
