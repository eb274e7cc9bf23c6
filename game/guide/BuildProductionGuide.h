#pragma once
// The first production building (main step 7): district 3's unlock, the
// build list to the production units, the guided speed-up and the
// completion. The components of the sub-steps on the architecture itself
// sit under the production units' model and act only for id 17.

#include <cstdint>

#include "game/config/ConfigEnums.h"
#include "game/guide/GuideTargetStep.h"

namespace game {

class BuildProductionGuide : public GuideTargetStep {
public:
    static constexpr int32_t ProductionUnitsId = 17;
    static constexpr int32_t ThirdDistrict = 3;

    // Sub-step 0 at the start once main step 6 is done.
    bool CheckTrigger() override;
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;

    // The guided build was refused because another build runs: the overlay
    // steps aside (hidden, the camera free) and the build dialog comes back
    // with the sub-step once no build runs and the sub-step is still pending.
    static void StepAsideUntilBuildsEnd();

    // On the overlay: the finger at the centre, talk `talkId` typed in after
    // `delay` s, and a tap anywhere ends (main, step); `seeThrough` drops the dimming.
    static void CentreTalk(int32_t talkId, float posY, float delay, GuideMainStep main, int32_t step, bool seeThrough);

    // The architecture whose model carries `step` is of `type` and `id`.
    static bool IsUnder(const GuideTargetStep& step, ArchitectureType type, int32_t id);
};

}  // namespace game
