/*
 * Runs the opening page of a question encounter, in an ordinary and a teaching mode chosen by
 * isTeach. The flag has to be set before Show and StarCountdown, which both read it to leave out
 * the base class's part. Confirming leads to the answer step with the stored id, cancelling ends
 * the encounter.
 */
#include "game/exploration/SelectQuestionContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/exploration/QuestionDlg.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SelectQuestionContent);

void SelectQuestionContent::Awake() {
    BaseQuestionContent::Awake();
    WireButtons([this](engine::Button* btn) { OnClick(btn); });
}

void SelectQuestionContent::Show(const std::any& info) {
    if (isTeach) {
        if (engine::Text* text = timeText.get()) text->gameObject()->SetActive(false);
    } else {
        BaseQuestionContent::Show(info);
    }
    questionId = IdOf(info);
}

void SelectQuestionContent::StarCountdown() {
    countdownTimer = 10;
    if (!isTeach) BaseQuestionContent::StarCountdown();
}

void SelectQuestionContent::UpdateTimeText(float rate) { WriteTimeText(rate, "剩余思考时间："); }

void SelectQuestionContent::OnClick(engine::Button* btn) {
    if (!btn) return;
    const std::string& name = btn->gameObject()->name();
    GameMgr* mgr = GameMgr::Instance();
    if (name == "ConfirmBtn") {
        // Teaching ends with the confirm, so a later Show on this page takes the ordinary path.
        isTeach = false;
        UIManager::Instance()->ShowLayer<QuestionDlg>(
            QuestionDlg::QuestionArgs{QuestionDlg::QuestionStep::AnswerStep, questionId});
        SendStarStatistic("QA", "1");
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy28);
    } else if (name == "CancelBtn") {
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy27);
        // The encounter completes from the tip's callback, not at the click; the callback captures
        // nothing, so it does not depend on this page.
        ShowTip(MissedText, [](bool) { EventManager::Instance()->TriggerEvent(CompleteEvent, false); });
        UIManager::Instance()->HideLayer<QuestionDlg>();
        mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy33);
    }
}

void SelectQuestionContent::VisitFields(engine::Visitor& v) {
    BaseQuestionContent::VisitFields(v);
    v("isTeach", isTeach);
}

}  // namespace game
