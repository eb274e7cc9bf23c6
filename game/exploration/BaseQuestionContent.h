#pragma once
// The base of the question dialog's pages: the shared countdown, shown and
// logged when it starts, and what a missed question does when it runs out.

#include "game/exploration/GalaxyEventContent.h"

namespace game {

class BaseQuestionContent : public GalaxyEventContent {
public:
    static constexpr const char* CompleteEvent = "QuestionEventComplete";

    void StarCountdown() override;
    void OnTimeUp() override;
};

}  // namespace game
