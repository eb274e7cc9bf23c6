/*
 * Gives event pages a countdown, button wiring, argument readers and shortcuts for tips and
 * statistics. Show starts a timer if Awake found a time text; the timer calls UpdateTimeText with
 * its progress and OnTimeUp at the end. The timer's name in timeId links StarCountdown to
 * ClearCountdown, which OnDisable calls so that a page gone from view is not called back.
 */
#include "game/exploration/GalaxyEventContent.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/AppData.h"
#include "game/core/TimeManager.h"
#include "game/operations/SDKControl.h"
#include "game/ui/CommonDlgs.h"
#include "game/ui/UIManager.h"

namespace game {

void GalaxyEventContent::Awake() {
    engine::Transform* t = transform()->Find("TimeText");
    // Stays null without the child or its Text component, and Show then starts no countdown.
    timeText = engine::Ref<engine::Text>(t ? t->gameObject()->GetComponent<engine::Text>() : nullptr);
}

void GalaxyEventContent::OnDisable() { ClearCountdown(); }

void GalaxyEventContent::Show(const std::any& /*info*/) {
    if (timeText) StarCountdown();
}

void GalaxyEventContent::StarCountdown() {
    auto timer = TimeManager::Instance()->BeginTimer(countdownTimer, Callback<void()>(this, &GalaxyEventContent::OnTimeUp));
    // Both callbacks go through virtual methods, so a derived page can change the text or the
    // ending alone.
    timer->SetUpdate(Callback<void(float)>(this, &GalaxyEventContent::UpdateTimeText));
    timeId = timer->timerName;
}

void GalaxyEventContent::UpdateTimeText(float rate) { WriteTimeText(rate, "剩余答题时间："); }

void GalaxyEventContent::WriteTimeText(float rate, const std::string& prefix) {
    engine::Text* text = timeText.get();
    if (!text) return;
    // The rate is the share of time already used: with 30 seconds, 0 writes 30, 1 writes 0, and
    // 0.25 leaves 22.5, written as 22.
    const int32_t left = engine::Mathf::RoundToInt(countdownTimer - countdownTimer * rate);
    text->SetText(prefix + std::to_string(left) + "S");
}

void GalaxyEventContent::ClearCountdown() {
    // The manager may already be gone when a page is disabled during shutdown; the id is forgotten
    // either way, so a second call does nothing.
    if (!timeId.empty() && TimeManager::HasInstance()) TimeManager::Instance()->ClearTimer(timeId);
    timeId.clear();
}

void GalaxyEventContent::WireButtons(std::function<void(engine::Button*)> onClick) {
    for (engine::Button* button : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        // The listener keeps a Ref rather than the raw pointer and checks it on each click, so a
        // destroyed button is not passed on.
        engine::Ref<engine::Button> self(button);
        button->onClick().AddListener(this, [self, onClick] {
            if (engine::Button* b = self.get()) onClick(b);
        });
    }
}

// Only an exact int32_t is accepted, since any_cast does not convert between integer types.
int32_t GalaxyEventContent::IdOf(const std::any& info) { return info.has_value() ? std::any_cast<int32_t>(info) : -1; }

bool GalaxyEventContent::FlagOf(const std::any& info) { return info.has_value() ? std::any_cast<bool>(info) : true; }

void GalaxyEventContent::SendStarStatistic(const std::string& suffix, const std::string& value) {
    SDKControl::Instance()->DoStatisticsEvent("Star_" + AppData::Instance()->curSelectBall + suffix, value);
}

void GalaxyEventContent::ShowTip(const std::string& content, std::function<void(bool)> callBack) {
    LittleTipDlg::LittleTipArgs tip;
    tip.title = "提示";
    tip.content = content;
    tip.getBtnText = "好的";
    tip.callBack = std::move(callBack);
    UIManager::Instance()->ShowLayer<LittleTipDlg>(tip);
}

void GalaxyEventContent::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("countdownTimer", countdownTimer);
}

}  // namespace game
