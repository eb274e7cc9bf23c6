#pragma once
// The question encounter met on the galaxy map: a stranger asks for help,
// one question with four choices against the clock, and the result, each a
// page of this dialog. Nothing in the game opens its first step; the pages
// open the later ones by showing the dialog again while it is open.
//
//   UIManager::Instance()->ShowLayer<QuestionDlg>(QuestionDlg::QuestionArgs{QuestionDlg::QuestionStep::AnswerStep, 1042});

#include <any>
#include <cstdint>

#include "game/exploration/BaseQuestionContent.h"
#include "game/exploration/GalaxyStepDlg.h"

namespace game {

class QuestionDlg : public GalaxyStepDlg<BaseQuestionContent> {
public:
    enum class QuestionStep : int32_t { SelectStep = 0, TipStep = 1, AnswerStep = 2, ResultStep = 3 };
    struct QuestionArgs {
        QuestionStep step = QuestionStep::SelectStep;
        // The page's argument: the question id (int32_t) or the outcome (bool).
        std::any args;
    };

    // None, a bare QuestionStep or QuestionArgs.
    void OnShow(const std::any& arg) override;
};

}  // namespace game
