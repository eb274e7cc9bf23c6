#pragma once
// A monster tree's condition with no test of its own: it always succeeds.

#include "engine/bt/Task.h"

namespace game {

class CheckAttackDistance : public engine::bt::Conditional {
public:
    engine::bt::TaskStatus OnUpdate() override { return engine::bt::TaskStatus::Success; }
};

}  // namespace game
