#pragma once
// Blueprints (main step 8): the making dialog, paper chips, a blueprint's
// unlock, the got-paper dialog, the goods details and the star-up.

#include "game/guide/GuideTargetStep.h"

namespace game {

class UnlockPaperGuide : public GuideTargetStep {
public:
    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;
};

}  // namespace game
