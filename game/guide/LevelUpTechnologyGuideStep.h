#pragma once
// The first technology upgrade (main step 6): the task bar's claim, the
// second district's unlock, the technology centre's upgrade from its task
// dialog and its completion, the level preview and the order button; the
// main screen's corner groups then stay. The completion sub-step's component
// sits under the technology centre's model and acts only for the centre
// still at level 1.

#include <cstdint>

#include "game/guide/GuideTargetStep.h"

namespace game {

class LevelUpTechnologyGuideStep : public GuideTargetStep {
public:
    static constexpr int32_t SecondDistrict = 2;

    void OnEventGuideSubStepStart(GuideMainStep main, int32_t step) override;
    void OnEventGuideSubStepOver(GuideMainStep main, int32_t step) override;

private:
    bool UnderCentreAtLevel1() const;
};

}  // namespace game
