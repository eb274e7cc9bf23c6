#pragma once
// The level map's top bar, the in-level HUD and the stick layer; so far
// each shows its template and closes, and the HUD keeps what the level
// controller reads and feeds. The map and the result have their own files.

#include "engine/core/Transform.h"
#include "game/exploration/LevelMap.h"
#include "game/exploration/LevelResult.h"
#include "game/exploration/LevelTypes.h"
#include "game/ui/ClosableDlg.h"

namespace game {

class LevelTopLayer : public ClosableDlg {};

class LevelWarLayer : public ClosableDlg {
public:
    // The hull share the HUD shows; the run's result keeps it.
    float hpRate = 1;

    // A target's bar with the run's value of that kind.
    virtual void UpdateTargetUI(LevelTargetEnum /*kind*/, float /*value*/) {}
    virtual void CheckTimeTargetComplete(int32_t /*seconds*/) {}
    // The little map marks the exit wormhole.
    virtual void ShowWormhole(engine::Transform* /*wormhole*/) {}
};

// The stick layer of a level run.
class RiskLayer : public ClosableDlg {};

}  // namespace game
