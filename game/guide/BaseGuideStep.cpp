/*
 * Keeps a tutorial step's progress record in line with the guide events and passes control from
 * one step to the next. InitData registers the four handlers and OnDestroy removes them; each
 * event reaches the handlers of other steps too, so IsMine filters by main step and sub-step. The
 * end of a sub-step marks the record, may end the main step, and with autoNext raises the next
 * start.
 */
#include "game/guide/BaseGuideStep.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameMgr.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseGuideStep);

namespace {

void SendGuideStatistics(const char* prefix, GuideMainStep main) {
    // The main step's number is appended to the prefix, so main step 1 sends Guide_Enter_Novice_1
    // on entry.
    GameMgr::Instance()->DoGameStatisticsEvent(prefix + std::to_string(static_cast<int32_t>(main)), "Num", "1");
}

}  // namespace

void BaseGuideStep::InitData() {
    // Awake calls this too, so an earlier call must not register the handlers a second time.
    if (isInit) return;
    // The flag is copied into the shared record, where it can be read without this component.
    StepData().isLastStep = isLastStep;
    EventManager* events = EventManager::Instance();
    events->AddEvent("EventGuideMainStepStart", this, &BaseGuideStep::OnEventGuideMainStepStart, EventOrderEnum::First);
    events->AddEvent("EventGuideSubStepStart", this, &BaseGuideStep::OnEventGuideSubStepStart, EventOrderEnum::First);
    events->AddEvent("EventGuideMainStepOver", this, &BaseGuideStep::OnEventGuideMainStepOver, EventOrderEnum::First);
    events->AddEvent("EventGuideSubStepOver", this, &BaseGuideStep::OnEventGuideSubStepOver, EventOrderEnum::First);
    isInit = true;
}

void BaseGuideStep::Awake() { InitData(); }

void BaseGuideStep::OnDestroy() {
    // A step that was never set up has no handlers to remove.
    if (!isInit) return;
    EventManager* events = EventManager::Instance();
    events->DelEvent("EventGuideMainStepStart", this, &BaseGuideStep::OnEventGuideMainStepStart);
    events->DelEvent("EventGuideSubStepStart", this, &BaseGuideStep::OnEventGuideSubStepStart);
    events->DelEvent("EventGuideMainStepOver", this, &BaseGuideStep::OnEventGuideMainStepOver);
    events->DelEvent("EventGuideSubStepOver", this, &BaseGuideStep::OnEventGuideSubStepOver);
}

bool BaseGuideStep::CheckTrigger() { return false; }

void BaseGuideStep::StartByItself() {
    EventManager* events = EventManager::Instance();
    // The main step's start goes out before its first sub-step's; for later sub-steps only the
    // second event is raised.
    if (stepIndex == 0) events->TriggerEvent("EventGuideMainStepStart", mainId, stepIndex);
    events->TriggerEvent("EventGuideSubStepStart", mainId, stepIndex);
}

GuideStepData& BaseGuideStep::StepData() { return GuideManager::Instance()->GetGuideStepData(mainId, stepIndex); }

bool BaseGuideStep::IsComplete() { return StepData().status == GuideStepData::GuideStepStatus::Complete; }

int32_t BaseGuideStep::CompareTo(const BaseGuideStep& other) const {
    // The main step outweighs the sub-step: a step (2, 0) compared with (1, 5) gives 1, the
    // reverse gives -1.
    if (other.mainId != mainId) return other.mainId < mainId ? 1 : -1;
    if (other.stepIndex != stepIndex) return other.stepIndex < stepIndex ? 1 : -1;
    return 0;
}

std::string BaseGuideStep::ToString() { return engine::WriteFields(*this).dump(); }

void BaseGuideStep::OnEventGuideMainStepStart(GuideMainStep, int32_t) {}
void BaseGuideStep::OnEventGuideMainStepOver(GuideMainStep, int32_t) {}

void BaseGuideStep::OnEventGuideSubStepStart(GuideMainStep main, int32_t step) {
    if (!IsMine(main, step)) return;
    StepData().status = GuideStepData::GuideStepStatus::Start;
    // Entry is reported once per start of the main step, at its first sub-step.
    if (step == 0) SendGuideStatistics("Guide_Enter_Novice_", main);
}

void BaseGuideStep::OnEventGuideSubStepOver(GuideMainStep main, int32_t step) {
    if (!IsMine(main, step)) return;
    // Marked complete before any follow-up event, so listeners to those events that call
    // IsComplete already see the new status.
    StepData().status = GuideStepData::GuideStepStatus::Complete;
    EventManager* events = EventManager::Instance();
    if (isLastStep) {
        events->TriggerEvent("EventGuideMainStepOver", mainId, stepIndex);
        SendGuideStatistics("Guide_Complete_Novice_", mainId);
    }
    if (!autoNext) return;
    // Chained without asking the gates: this step's end is the next one's start.
    if (isLastStep) {
        // Moves on by number: after the last sub-step of main step 1 comes main step 2, sub-step
        // 0. The enum's values must therefore follow the tutorial's order.
        events->TriggerEvent("EventGuideSubStepStart", static_cast<GuideMainStep>(static_cast<int32_t>(mainId) + 1), 0);
    } else {
        engine::Log::Info(std::string("OnEventGuideSubStepOver:") + GuideMainStepName(mainId) + "," +
                          std::to_string(stepIndex));
        events->TriggerEvent("EventGuideSubStepStart", mainId, stepIndex + 1);
    }
}

// isInit is left out because it describes the running object, not the template.
void BaseGuideStep::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("mainId", mainId);
    v("stepIndex", stepIndex);
    v("detail", detail);
    v("isLastStep", isLastStep);
    v("autoNext", autoNext);
    v("guid", guid);
}

}  // namespace game
