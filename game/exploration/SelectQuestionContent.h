#pragma once
// The first step of a question encounter: a stranger asks for help, with ten
// seconds to step forward or to walk on; a teaching page runs no clock.

#include <cstdint>

#include "game/exploration/BaseQuestionContent.h"

namespace game {

class SelectQuestionContent : public BaseQuestionContent {
public:
    int32_t questionId = -1;
    bool isTeach = false;

    void Awake() override;
    // The question's id, or none for a random one.
    void Show(const std::any& info) override;
    void StarCountdown() override;
    void UpdateTimeText(float rate) override;
    // "ConfirmBtn" asks the question, "CancelBtn" lets it go.
    void OnClick(engine::Button* btn);

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
