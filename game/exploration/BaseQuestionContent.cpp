/*
 * Starts a question page's countdown and closes the dialog as missed when the time runs out.
 * Listeners learn of the miss through CompleteEvent carrying false, raised once the dialog is
 * hidden and the tip is shown.
 */
#include "game/exploration/BaseQuestionContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/exploration/QuestionDlg.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseQuestionContent);

void BaseQuestionContent::StarCountdown() {
    if (engine::Text* text = timeText.get()) text->gameObject()->SetActive(true);
    engine::Log::Info("countdownTimer:" + UITool::FloatText(countdownTimer));
    GalaxyEventContent::StarCountdown();
}

void BaseQuestionContent::OnTimeUp() {
    // Emptied before anything else, so code reached from the event below finds no timer id left.
    timeId.clear();
    UIManager::Instance()->HideLayer<QuestionDlg>();
    GameMgr* mgr = GameMgr::Instance();
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy27);
    ShowTip(MissedText);
    EventManager::Instance()->TriggerEvent(CompleteEvent, false);
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy15);
}

}  // namespace game
