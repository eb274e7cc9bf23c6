#pragma once
// The first order (main step 4): the customer's order bubble and the order
// dialog's complete button; the player then plays freely.

#include <cstdint>

#include "game/guide/GuideTargetStep.h"

namespace game {

class FirstOrderGuide : public GuideTargetStep {
public:
    // Sub-step 0 when a customer already stands at the desk at the start.
    bool CheckTrigger() override;
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;
};

}  // namespace game
