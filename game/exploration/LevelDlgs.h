#pragma once
// The level map, its top bar and the result dialog; so far each shows its
// template and closes. The in-level HUD and the control layer have their own
// headers, included here for the callers of the level dialogs.

#include "game/exploration/LevelTypes.h"
#include "game/exploration/LevelWarLayer.h"
#include "game/exploration/RiskLayer.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class LevelMap : public ClosableDlg {
public:
    // The map stars of the current chapter won so far and to be won; both 0
    // before the guide level is done.
    virtual int32_t GetCurStarNum() { return 0; }
    virtual int32_t GetMaxStarNum() { return 0; }
};
class LevelTopLayer : public ClosableDlg {};

// The result of a level run.
class LevelResult : public ClosableDlg {};

}  // namespace game
