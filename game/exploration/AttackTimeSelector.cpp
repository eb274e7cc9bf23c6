/*
 * Gates an ordered run of child tasks on a monster's attack cooldown: OnStart resolves the
 * monster, and CanExecute decides whether another child may run.
 */
#include "game/exploration/AttackTimeSelector.h"

#include "game/exploration/BaseMonster.h"

namespace game {

BT_REGISTER_TASK(AttackTimeSelector);

using engine::bt::TaskStatus;

void AttackTimeSelector::VisitFields(engine::Visitor& v) { v("target", target); }

void AttackTimeSelector::OnStart() {
    OrderedComposite::OnStart();
    monster = MonsterOf(*this, target, "target");
}

bool AttackTimeSelector::CanExecute() {
    const BaseMonster* m = monster.get();
    // With three children and a cooldown of 0, indexes 0 to 2 may run; a child that raises it
    // above 0 ends the run early. Without a monster none runs.
    return m && m->curAttackTime <= 0 && mIndex < static_cast<int32_t>(children().size());
}

TaskStatus AttackTimeSelector::OverrideStatus(TaskStatus lastChildStatus) {
    return lastChildStatus == TaskStatus::Inactive ? TaskStatus::Success : lastChildStatus;
}

}  // namespace game
