#pragma once
// Base of the monster trees' conditions on the monster's numbers: the record
// of the monster in currMonster, read once, when the tree wakes.

#include "engine/bt/Task.h"

namespace game {

class MonsterProprety;

class MonsterCondition : public engine::bt::Conditional {
public:
    engine::bt::SharedGameObject currMonster;
    engine::Ref<MonsterProprety> proprety;

    void VisitFields(engine::Visitor& v) override;
    void OnAwake() override;
};

}  // namespace game
