/*
 * Succeeds when attackOnceTime has run down to 0 or below, and also when there is no property.
 */
#include "game/exploration/IsInAttackState.h"

#include "game/exploration/MonsterProprety.h"

namespace game {

BT_REGISTER_TASK(IsInAttackState);

using engine::bt::TaskStatus;

TaskStatus IsInAttackState::OnUpdate() {
    const MonsterProprety* p = proprety.get();
    return p && p->attackOnceTime > 0 ? TaskStatus::Failure : TaskStatus::Success;
}

}  // namespace game
