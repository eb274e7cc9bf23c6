/*
 * Keeps the question id it was shown with and opens the question dialog at its answer step when
 * the confirm button is pressed. Awake wires the buttons to OnClick, and Show sets the id that a
 * press passes on.
 */
#include "game/exploration/TipQuestionContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/exploration/QuestionDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(TipQuestionContent);

void TipQuestionContent::Awake() {
    BaseQuestionContent::Awake();
    WireButtons([this](engine::Button* btn) { OnClick(btn); });
}

void TipQuestionContent::Show(const std::any& info) {
    BaseQuestionContent::Show(info);
    questionId = IdOf(info);
}

void TipQuestionContent::OnClick(engine::Button* btn) {
    if (!btn || btn->gameObject()->name() != "ConfirmBtn") return;
    UIManager::Instance()->ShowLayer<QuestionDlg>(
        QuestionDlg::QuestionArgs{QuestionDlg::QuestionStep::AnswerStep, questionId});
}

}  // namespace game
