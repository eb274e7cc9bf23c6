/*
 * Succeeds once the monster's blood is at 0 or below, or while LevelResult is shown; otherwise it
 * fails. A missing property does not count as dead.
 */
#include "game/exploration/IntComparson.h"

#include "game/exploration/LevelResult.h"
#include "game/exploration/MonsterProprety.h"
#include "game/ui/UIManager.h"

namespace game {

BT_REGISTER_TASK(IntComparson);

using engine::bt::TaskStatus;

TaskStatus IntComparson::OnUpdate() {
    const MonsterProprety* p = proprety.get();
    if (p && p->blood <= 0) return TaskStatus::Success;
    const bool resultUp = UIManager::HasInstance() && UIManager::Instance()->IsShowLayer<LevelResult>();
    return resultUp ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace game
