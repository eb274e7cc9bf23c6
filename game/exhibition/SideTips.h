#pragma once
// The main screen's side tips of the alien raids and of props; they are
// refreshed by the raids and the props once those exist.

#include "game/ui/BaseChangeTip.h"

namespace game {

class AlienShowTip : public BaseChangeTip {};
class ShowPropTip : public BaseChangeTip {};

}  // namespace game
