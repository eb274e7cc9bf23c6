#pragma once
// A monster tree's composite: it runs its children in order, whatever their
// results, while the monster's attack is ready, and ends after its last
// child or once the attack child has set the cooldown.

#include "engine/bt/Composites.h"

namespace game {

class BaseMonster;

class AttackTimeSelector : public engine::bt::OrderedComposite {
public:
    // The monster's own object.
    engine::bt::SharedGameObject target;
    engine::Ref<BaseMonster> monster;

    void VisitFields(engine::Visitor& v) override;
    void OnStart() override;
    bool CanExecute() override;
    // The last child's result; success when none ran.
    engine::bt::TaskStatus OverrideStatus(engine::bt::TaskStatus lastChildStatus) override;
};

}  // namespace game
