#pragma once
// A tip before the question; its confirm button asks the question.

#include <cstdint>

#include "game/exploration/BaseQuestionContent.h"

namespace game {

class TipQuestionContent : public BaseQuestionContent {
public:
    int32_t questionId = -1;

    void Awake() override;
    // The question's id, or none for a random one.
    void Show(const std::any& info) override;
    // Only "ConfirmBtn" acts.
    void OnClick(engine::Button* btn);
};

}  // namespace game
