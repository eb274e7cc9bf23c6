/*
 * Lets a monster tree's first child run only while the record's attackOnceTime is zero or less.
 * OnStart resolves the target to its monster, and CanExecute then reads that monster's record
 * afresh each time.
 */
#include "game/exploration/MySelector.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/exploration/BaseMonster.h"

namespace game {

BT_REGISTER_TASK(MySelector);

using engine::bt::TaskStatus;

void MySelector::VisitFields(engine::Visitor& v) { v("target", target); }

void MySelector::OnStart() { monster = MonsterOf(*this, target, "target"); }

bool MySelector::CanExecute() {
    const BaseMonster* m = monster.get();
    const MonsterProprety* p = m ? m->proprety.get() : nullptr;
    // Without a monster or record no child runs, and OverrideStatus then turns Inactive into
    // Success.
    if (!p) return false;
    char value[32];
    std::snprintf(value, sizeof value, "%g", static_cast<double>(p->attackOnceTime));
    engine::Log::Debug(std::string("monster.proprety.attackOnceTime   ") + value);
    return p->attackOnceTime <= 0;
}

TaskStatus MySelector::OverrideStatus(TaskStatus lastChildStatus) {
    return lastChildStatus == TaskStatus::Inactive ? TaskStatus::Success : lastChildStatus;
}

}  // namespace game
