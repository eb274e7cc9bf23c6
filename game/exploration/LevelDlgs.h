#pragma once
// The level map, its top bar and the in-level HUD; so far each shows its
// template and closes.

#include "game/ui/ClosableDlg.h"

namespace game {

class LevelMap : public ClosableDlg {};
class LevelTopLayer : public ClosableDlg {};
class LevelWarLayer : public ClosableDlg {};

}  // namespace game
