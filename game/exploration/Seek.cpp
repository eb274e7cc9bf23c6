/*
 * Keeps re-aiming a chasing agent at its target until arrival coincides with a ready attack, which
 * is read from the monster that OnStart looks up.
 */
#include "game/exploration/Seek.h"

#include "game/exploration/BaseMonster.h"

namespace game {

BT_REGISTER_TASK(Seek);

using engine::bt::TaskStatus;

void Seek::VisitFields(engine::Visitor& v) {
    engine::bt::Seek::VisitFields(v);
    v("selfObject", selfObject);
    v("attackDistance", attackDistance);
}

void Seek::OnStart() {
    engine::bt::Seek::OnStart();
    monster = MonsterOf(*this, selfObject, "selfObject");
}

TaskStatus Seek::OnUpdate() {
    if (!mAgent) return TaskStatus::Failure;
    const BaseMonster* m = monster.get();
    // With no monster, arrival alone is enough.
    if (HasArrived() && (!m || m->curAttackTime <= 0)) return TaskStatus::Success;
    SetDestination(Target());
    return TaskStatus::Running;
}

}  // namespace game
