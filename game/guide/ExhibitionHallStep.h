#pragma once
// The hall guide (main step 11), a side guide: it starts when the first booth
// counter is complete and the camera is back, hands out a free suit, has it
// shown on the booth and its first coins collected. It never starts on its
// own and chains its sub-steps from its own end hook; once the guide has run
// (`isStartedExhibitionHallGuide`) it stays quiet. Sub-step 7 sits on the
// booth's coin pile. A guide left unfinished goes on at the overlay's start
// after a relaunch; a quit does not count it done (`canStartExhibitionGuide`
// is set only at its end), so neither its suit nor its lesson is lost.

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/guide/GuideTargetStep.h"

namespace engine {
class Transform;
}

namespace game {

class ExhibitionHallStep : public GuideTargetStep {
public:
    static constexpr int32_t FreeGoodsId = 2100;

    // The sub-step a relaunch inside the guide goes on from.
    bool CheckTrigger() override;
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;

    // The free goods through the making collection, flying from `trans`;
    // refused with a notice when the warehouse has no room for it.
    static void AddShipClose(engine::Transform* trans);
    // The next frame, the start of (11, 3).
    engine::Routine ShowNextStep();
    // The exhibition list's button for the free goods, else the first row's
    // "展示" button; null when neither shows.
    static engine::Transform* FreeGoodsButton();
    // The first booth's "+" that shows.
    static engine::Transform* AddButton();
    // Ends the guide where it stands: records complete, overlay hidden, camera free.
    static void EndEarly();
    // Where a guide begun and left unfinished goes on: the first sub-step not
    // complete, those inside the exhibition dialog from the booth's "+", the
    // pile's from the talk before it; -1 when the guide has not begun or is done.
    static int32_t ResumeStep();
};

}  // namespace game
