#pragma once
// The counter and workbench upgrades (main step 9, at technology level 3):
// the camera to the counter, its upgrade and completion, then the pan to the
// workbench, after which the step starts its own next sub-step. The
// completion sub-step's component sits under the counter's model and acts
// only for counter 21.

#include <cstdint>

#include "game/guide/GuideTargetStep.h"

namespace engine {
class Transform;
}

namespace game {

class BaseArchitecture;

class LevelUpCounterGuideStep : public GuideTargetStep {
public:
    static constexpr int32_t CounterId = 21;
    static constexpr int32_t WorkbenchId = 12;

    // The counter's tap again at the start while its upgrade is still to come.
    bool CheckTrigger() override;
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;

    static engine::Transform* Counter();
    static engine::Transform* Workbench();
    // What the upgrade of sub-step 2 or 6 upgrades: the counter or the workbench.
    static BaseArchitecture* GuidedArchitecture(int32_t step);
    // The camera to that architecture and its upgrade dialog again; the
    // dialog starts the sub-step when it has opened.
    static void OfferUpgradeAgain(int32_t step);
};

}  // namespace game
