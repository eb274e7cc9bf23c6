#pragma once
// The level map's top bar: the map's stars, the stamina and the sweep
// tickets, with add buttons for the last two. The map, the result, the
// in-level HUD and the control layer have their own headers, included here
// for the callers of the level dialogs.

#include "engine/core/Object.h"
#include "game/exploration/LevelMap.h"
#include "game/exploration/LevelResult.h"
#include "game/exploration/LevelTypes.h"
#include "game/exploration/LevelWarLayer.h"
#include "game/exploration/RiskLayer.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class LevelTopLayer : public BaseLayer {
public:
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::Text> staminaText;
    engine::Ref<engine::Text> sweepTicketText;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    void OnDestroy() override;
    // The level map calls it each time it opens.
    void UpdateStar();
    // Both follow their events while the bar is hidden too.
    void OnUpdateStamina();
    void OnUpdateSweepTicket();
    void OnAddStaminaBtClick();
    void OnAddSweepBtClick();

private:
    bool mBound = false;
};

}  // namespace game
