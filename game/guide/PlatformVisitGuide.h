#pragma once
// The opening tour (main step 0): the camera flies over the station in three
// moves with the main screen hidden, two talks introduce the game, and the
// main screen is shown.

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/guide/GuideTargetStep.h"

namespace game {

class PlatformVisitGuide : public GuideTargetStep {
public:
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;

private:
    static engine::Routine MoveAfter(float wait);
};

}  // namespace game
