#pragma once
// The spaceman's battle state; the station defense fills it in. Until then a
// battle step enters it and the spaceman stands.

#include "game/station/roles/FSMSystem.h"

namespace game {

class BattleState : public BaseFSMState {};

}  // namespace game
