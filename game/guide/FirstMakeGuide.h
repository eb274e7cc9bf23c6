#pragma once
// The first making (main step 3): the customer's order bubble, the go button
// of the ordered goods, the making seat and the speed-up dialog's guide button.

#include <cstdint>

#include "game/guide/GuideTargetStep.h"

namespace game {

class FirstMakeGuide : public GuideTargetStep {
public:
    // Sub-step 0 when a customer already stands at the desk at the start.
    bool CheckTrigger() override;
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;
};

}  // namespace game
