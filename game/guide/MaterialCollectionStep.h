#pragma once
// The material-collection guide (main step 12), the second side guide: at
// technology level 5 it opens district 4, has the collector built and
// completed, follows the airship's first trip, the pile and the converter,
// then a turret built and completed. Its end forces the first raid and
// completes the whole tutorial. Like the hall guide it never starts on its
// own; once it has run (`isStartedMaterialCollectionGuide`) it shows
// nothing, though its records still follow the events. Sub-step 5 sits on
// the converter-material pile.

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/config/ConfigEnums.h"
#include "game/guide/GuideTargetStep.h"

namespace engine {
class Transform;
}

namespace game {

class MaterialCollectionStep : public GuideTargetStep {
public:
    static constexpr int32_t MineDistrict = 4;
    static constexpr const char* PileCameraObject = "no20";

    bool CheckTrigger() override { return false; }
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;

    // The build dialog on the turret.
    static void OpenBuildPanel();
    // The main screen hidden, then the build dialog on the collector.
    static void OpenBuildMetalDivertorPanel();
    // 1 s later, `action` once.
    engine::Routine StrtFirstStep(Action action);
    // The build dialog's build button refused because another build runs:
    // the overlay steps aside and the guided build (sub-step 2 or 10) is
    // offered again once no build runs.
    static void StepAsideUntilBuildsEnd(int32_t step);
    // What the guided build of sub-step 2 or 10 builds: the collector or a turret.
    static ArchitectureType GuidedBuildType(int32_t step);
    // The build dialog again on the guided build, and the sub-step started on it.
    static void OfferBuildAgain(int32_t step);
    // At each show of the main screen: a sub-step that only the one before
    // leads into (district 4's unlock, the build button, the pile, the
    // converter, the turret's lesson) starts again when an earlier run of
    // the game left it unfinished.
    static void OfferAfterRestart();
    // The completion button over an architecture of `type` (the one showing it first).
    static engine::Transform* CompleteButton(ArchitectureType type);
    // The mask's target of this sub-step: the wired or named one, else the
    // feature object the sub-step is about.
    engine::Transform* StepTarget() const;

private:
    // Sub-step 2 or 10: the mask on the build dialog's build button once it
    // is there, unless the build cannot be paid (then the guide steps aside).
    void PointAtGuidedBuild(int32_t step, int32_t talkId, float posY);
};

}  // namespace game
