#pragma once
// The star eel: a silly wave of its own look (it reads a silly wave's record).

#include "game/exploration/SillyWaveMonster.h"

namespace game {

class StartEelMonster : public SillyWaveMonster {};

}  // namespace game
