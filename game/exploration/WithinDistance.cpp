/*
 * Searches for the first object in range on each tick and hands it to the tree through
 * returnedObject. OnStart finds the monster whose attack state OnUpdate checks; without a monster
 * or its property the cooldown rule is skipped and the range test alone decides.
 */
#include "game/exploration/WithinDistance.h"

#include "game/exploration/BaseMonster.h"

namespace game {

BT_REGISTER_TASK(WithinDistance);

using engine::bt::TaskStatus;

void WithinDistance::VisitFields(engine::Visitor& v) {
    engine::bt::WithinDistance::VisitFields(v);
    v("selfObject", selfObject);
}

void WithinDistance::OnStart() {
    engine::bt::WithinDistance::OnStart();
    monster = MonsterOf(*this, selfObject, "selfObject");
}

TaskStatus WithinDistance::OnUpdate() {
    if (!gameObject()) return TaskStatus::Failure;
    Collect(magnitude.Value());
    const BaseMonster* m = monster.get();
    const MonsterProprety* p = m ? m->proprety.get() : nullptr;
    const bool nearOnCooldown = p && p->attackType == MonsterAttackType::Near && m->curAttackTime > 0;
    for (const auto& r : mObjects) {
        engine::GameObject* c = r.get();
        // An object exactly at the limit counts as out of range.
        if (!c || SqrDistance(c) >= mSqrMagnitude) continue;
        // Comes before the line of sight test, and returnedObject keeps its former value.
        if (nearOnCooldown) return TaskStatus::Failure;
        if (lineOfSight.Value() && !LineOfSight(c)) continue;
        returnedObject.SetValue(c);
        return TaskStatus::Success;
    }
    return TaskStatus::Failure;
}

}  // namespace game
