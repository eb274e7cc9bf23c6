/*
 * Turns the outcome of a question encounter into reward and farewell texts, reports it to
 * statistics and hands it on. Show stores the flag in isSuccess and OnClick sends that same flag
 * with CompleteEvent, so a click before Show would send the initial true.
 */
#include "game/exploration/ResultQuestionContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"
#include "game/exploration/QuestionDlg.h"
#include "game/ui/Extension.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(ResultQuestionContent);

void ResultQuestionContent::Awake() {
    BaseQuestionContent::Awake();
    tipText = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(transform(), "TipText"));
    content = engine::Ref<engine::Text>(Extension::CsGetComponent<engine::Text>(transform(), "ContentText"));
    WireButtons([this](engine::Button*) { OnClick(); });
}

void ResultQuestionContent::Show(const std::any& info) {
    BaseQuestionContent::Show(info);
    isSuccess = FlagOf(info);
    engine::Text* tip = tipText.get();
    engine::Text* words = content.get();
    if (isSuccess) {
        if (tip) tip->SetText("获得奖励: 探索收益+30%");
        if (words) words->SetText("感谢你帮我解决困扰我很久的问题，作为回报请你务必收下！探索收益+30%");
    } else {
        if (tip) tip->SetText("获得奖励：无");
        if (words) words->SetText("很遗憾！不过没关系下次相遇的时候希望你能帮到我！");
    }
    // Counted per call of Show, under one of two keys, so showing the page twice reports the
    // outcome twice.
    SendStarStatistic(isSuccess ? "_QA_Complete" : "_QA_Fail", "1");
    GameMgr::Instance()->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy31);
}

void ResultQuestionContent::OnClick() {
    // The hide request goes out before the event, so CompleteEvent's listeners start after it.
    UIManager::Instance()->HideLayer<QuestionDlg>();
    EventManager::Instance()->TriggerEvent(CompleteEvent, isSuccess);
}

}  // namespace game
