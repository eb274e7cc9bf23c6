#pragma once
// The steel works (main step 5): a talk over the customer, the first
// district's unlock, the build dialog, the guided speed-up of the build, its
// completion and the first collection of steel. The components of the
// sub-steps on the architecture itself sit under the steel works' model and
// act only for the steel works.

#include <cstdint>

#include "game/guide/GuideTargetStep.h"

namespace game {

class BuildSteelGuideStep : public GuideTargetStep {
public:
    static constexpr int32_t SteelWorksId = 8;
    static constexpr int32_t FirstDistrict = 1;

    // Sub-step 0 when a tap on a customer's bubble would start it: after a
    // relaunch inside the lesson nothing else leads back to it.
    bool CheckTrigger() override;
    // Once a customer stands at the desk and the player is on the main
    // screen, points at its bubble, whose tap starts the lesson.
    void StartByItself() override;
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;

private:
    bool UnderSteelWorks() const;
};

}  // namespace game
