#pragma once
// The level map's top bar; so far it shows its template and closes. The map,
// the result, the in-level HUD and the control layer have their own headers,
// included here for the callers of the level dialogs.

#include "game/exploration/LevelMap.h"
#include "game/exploration/LevelResult.h"
#include "game/exploration/LevelTypes.h"
#include "game/exploration/LevelWarLayer.h"
#include "game/exploration/RiskLayer.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class LevelTopLayer : public ClosableDlg {};

}  // namespace game
