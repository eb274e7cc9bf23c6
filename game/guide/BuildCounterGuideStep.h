#pragma once
// Building the front-desk counter (main step 1): the main screen's build
// button, the counter's build in the build dialog, its completion button and
// a closing talk; a customer already at the desk starts the next main step.

#include <cstdint>

#include "game/guide/GuideTargetStep.h"

namespace game {

class BuildCounterGuideStep : public GuideTargetStep {
public:
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;
};

}  // namespace game
