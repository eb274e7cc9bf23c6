/*
 * Registers the condition as a task for behaviour trees; its fixed result sits in the header.
 */
#include "game/exploration/CheckAttackDistance.h"

namespace game {

BT_REGISTER_TASK(CheckAttackDistance);

}  // namespace game
