#pragma once
// The last step of a question encounter: thanks for a right answer, regret
// for a wrong one. Its button ends the encounter.

#include "game/exploration/BaseQuestionContent.h"

namespace game {

class ResultQuestionContent : public BaseQuestionContent {
public:
    engine::Ref<engine::Text> tipText;
    engine::Ref<engine::Text> content;
    bool isSuccess = true;

    void Awake() override;
    // Whether the answer was right; none counts as right.
    void Show(const std::any& info) override;
    void OnClick();
};

}  // namespace game
