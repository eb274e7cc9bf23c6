#pragma once
// The main screen's side tip of the alien raids, refreshed by the raids once
// those exist; the hall's display tip is here too for its callers.

#include "game/exhibition/ShowPropTip.h"
#include "game/ui/BaseChangeTip.h"

namespace game {

class AlienShowTip : public BaseChangeTip {};

}  // namespace game
