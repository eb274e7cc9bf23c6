#pragma once
// The first customer (main step 2): four talks introduce the shop, then the
// first blueprint and the steel resource are given.

#include <cstdint>

#include "game/guide/GuideTargetStep.h"

namespace game {

class FirstCustomerGuide : public GuideTargetStep {
public:
    static constexpr int32_t FirstPaper = 1100;

    // Sub-step 0 when a customer already stands at the desk at the start.
    bool CheckTrigger() override;
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
};

}  // namespace game
