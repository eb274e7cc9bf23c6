/*
 * Keeps the tutorial's progress as a list of records for main step and sub-step pairs, and answers
 * whether a step is done or due. Awake loads the list and its flags and mends what does not fit
 * together. The gates read the list, where the record flagged as last stands for its whole main
 * step. Losing focus or quitting stores it, and a quit out of focus first counts the allowed side
 * guides as done. With answerAsDone set, the gates treat steps as finished and those two events
 * store nothing.
 */
#include "game/guide/GuideManager.h"

#include "engine/core/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "game/core/EventManager.h"
#include "game/core/AutoSave.h"

namespace game {

// The tutorial's steps: a list of step records.
static const bool sStepsStored = [] {
    AutoSave::RegisterStored(GuideManager::SaveKey, [](const engine::Json& data, std::vector<std::string>& errors)
                                                        -> std::optional<engine::Json> {
        const std::string context = std::string("key \"") + GuideManager::SaveKey + "\"";
        if (!data.is_array()) {
            errors.push_back(context + ": expected a list of steps, got " + data.dump());
            return std::nullopt;
        }
        engine::Json out = engine::Json::array();
        for (size_t i = 0; i < data.size(); ++i) {
            GuideStepData step;
            // The loop goes on after a bad record, so that one import reports the errors of the
            // whole list, each with its index.
            auto one = CheckRecord(data[i], step, context + "[" + std::to_string(i) + "]", errors);
            if (one) out.push_back(std::move(*one));
        }
        // One bad record rejects the whole list: if it were left out, the gap would read as a
        // sub-step never done.
        if (!errors.empty()) return std::nullopt;
        std::vector<GuideStepData> steps;
        for (const auto& one : out) engine::ReadFields(one, steps.emplace_back());
        // The completion flag lives in the preferences, apart from this list, so an import can
        // bring two that disagree. A flag of 1 needs a finished platform visit in the list.
        // Without a preference reader the flag is null and the check does not apply.
        const engine::Json flag = ImportContext::preference ? ImportContext::preference("GuideIsAllComplete") : engine::Json();
        if (flag == 1 && !GuideManager::PlatformVisitDone(steps))
            errors.push_back(context + ": " + GuideManager::kPlatformVisitNote);
        if (!errors.empty()) return std::nullopt;
        return out;
    });
    // The variable is there so that its initialiser registers the check during static
    // initialisation.
    return true;
}();

ENGINE_REGISTER_CLASS(GuideManager);

namespace {

// Indexed by the value of GuideMainStep, so the names must keep the order of the enum, and
// kLastGuideMainStep must match the last of them. A new step changes all three together.
constexpr const char* kGuideStepNames[] = {"PlatformVisit",  "BuildCounter",       "FirstCustomer",    "FirstMake",
                                           "FirstOrder",     "BuildSteel",         "LevelUpTechnology", "BuildProductionUnits",
                                           "UnlockPaper",    "LevelUpCounter",     "LevelUpWorkbench", "ExhibitionHall",
                                           "MaterialCollection"};
constexpr GuideMainStep kLastGuideMainStep = GuideMainStep::MaterialCollection;

const char* GuideStatusName(GuideStepData::GuideStepStatus s) {
    switch (s) {
        case GuideStepData::GuideStepStatus::None: return "None";
        case GuideStepData::GuideStepStatus::Start: return "Start";
        case GuideStepData::GuideStepStatus::Complete: return "Complete";
    }
    return "";
}

// A missing flag counts as off, and so does a stored value other than 1.
bool PrefFlag(const char* key) { return engine::Preferences::GetInt(key, 0) == 1; }

std::string BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

const char* GuideMainStepName(GuideMainStep step) {
    const auto i = static_cast<int32_t>(step);
    // A value outside the list gives an empty text instead of a read past the array.
    return i >= 0 && i <= static_cast<int32_t>(kLastGuideMainStep) ? kGuideStepNames[i] : "";
}

std::string GuideStepData::ToString() const {
    return std::string("mainId: ") + GuideMainStepName(mainId) + ", stepIndex: " + std::to_string(stepIndex) +
           ", status: " + GuideStatusName(status);
}

void GuideManager::Awake() {
    MonoSingleton<GuideManager>::Awake();
    // The engine reports no focus at start: its state now stands for the
    // first report, or a quit before any focus change would store nothing.
    isFocus = engine::Application::isFocused();
    EventManager* events = EventManager::Instance();
    events->AddEvent("EventGuideMainStepStart", this, &GuideManager::OnEventGuideMainStepStart, EventOrderEnum::First);
    events->AddEvent("EventGuideSubStepStart", this, &GuideManager::OnEventGuideSubStepStart, EventOrderEnum::First);
    events->AddEvent("EventGuideMainStepOver", this, &GuideManager::OnEventGuideMainStepOver, EventOrderEnum::First);
    events->AddEvent("EventGuideSubStepOver", this, &GuideManager::OnEventGuideSubStepOver, EventOrderEnum::First);

    engine::SaveStore& store = engine::SaveStore::Current();
    std::optional<engine::Json> data;
    try {
        data = store.LoadJson(SaveKey);
    } catch (const std::exception& e) {
        // Not JSON: the flags below are still read, and the list is mended against them.
        engine::Log::Error(store.FileName() + ": key \"" + SaveKey + "\": " + e.what() + "; the steps start from none");
        data = engine::Json::array();
    }
    // When nothing is stored this whole block is skipped, flags included. An empty list still
    // leads to the flags being read, which is why the handler above sets one.
    if (data) {
        engine::Log::Info("Init Save Data");
        if (data->is_array()) {
            for (size_t i = 0; i < data->size(); ++i) {
                GuideStepData step;
                const std::string context = std::string(SaveKey) + "[" + std::to_string(i) + "]";
                // Fields that cannot be read are logged, but the record goes on to the mending
                // with what could be read.
                for (const auto& line : engine::ReadFields((*data)[i], step, context)) engine::Log::Error(line);
                // Values outside the step's domains, in the words of an import.
                engine::MendSink sink;
                engine::Json none;
                engine::Visitor walk(engine::Visitor::Mode::Mend, none);
                walk.SetMends(&sink);
                step.VisitFields(walk);
                for (const auto& note : sink.notes)
                    engine::Log::Warn(store.FileName() + ": key \"" + SaveKey + "\"[" + std::to_string(i) + "]: " + note);
                // A record the mending could not bring into range is left out; the gates then see
                // that sub-step as not done.
                if (!sink.drop) stepDatas.push_back(step);
            }
        } else {
            engine::Log::Error(std::string("GuideManager: the record \"") + SaveKey + "\" is not a list; nothing was read");
        }
        isAllComplete = PrefFlag("GuideIsAllComplete");
        isStartedExhibitionHallGuide = PrefFlag("isStartedExhibitionHallGuide");
        isStartedMaterialCollectionGuide = PrefFlag("isStartedMaterialCollectionGuide");
        canStartMaterialCollectionGuide = PrefFlag("canStartMaterialCollectionGuide");
        canStartExhibitionGuide = PrefFlag("canStartExhibitionGuide");
        // Only an unfocused quit stores the flag that allowed the material
        // guide; a started record of it tells the same after any other quit.
        if (HasStarted(GuideMainStep::MaterialCollection)) canStartMaterialCollectionGuide = true;
        engine::Log::Info("是否解锁展厅引导" + BoolText(isStartedExhibitionHallGuide));
        engine::Log::Info("是否解锁展厅引导1" + BoolText(canStartExhibitionGuide));
    }
    // A tutorial marked done whose platform visit is not: no main screen
    // would ever come up.
    if (isAllComplete && !answerAsDone && !PlatformVisitDone(stepDatas)) {
        engine::Log::Warn(store.FileName() + ": key \"" + SaveKey + "\": " + kPlatformVisitNote);
        // The old visit records go first, because the gates stop at the first match and an
        // unfinished one would win over those added below.
        std::erase_if(stepDatas, [](const GuideStepData& s) { return s.mainId == GuideMainStep::PlatformVisit; });
        // If kPlatformVisitLastStep were 2, this would add sub-steps 0, 1 and 2, all complete,
        // with only 2 flagged as last.
        for (int32_t i = 0; i <= kPlatformVisitLastStep; ++i)
            stepDatas.push_back({GuideMainStep::PlatformVisit, i, i == kPlatformVisitLastStep,
                                 GuideStepData::GuideStepStatus::Complete});
    }
    if (answerAsDone) isAllComplete = true;
    if (stepDatas.empty()) {
        engine::Log::Info("New Data");
        // AutoSaveData stores nothing for an empty list, so a new game starts with one default
        // record.
        stepDatas.push_back(GuideStepData{});
    }
    PreDealStepData();
}

void GuideManager::OnDestroy() {
    EventManager* events = EventManager::Instance();
    // Mirrors the four AddEvent calls in Awake. An event added there needs its removal here, or
    // the event manager would keep a handler of a destroyed object.
    events->DelEvent("EventGuideMainStepStart", this, &GuideManager::OnEventGuideMainStepStart);
    events->DelEvent("EventGuideSubStepStart", this, &GuideManager::OnEventGuideSubStepStart);
    events->DelEvent("EventGuideMainStepOver", this, &GuideManager::OnEventGuideMainStepOver);
    events->DelEvent("EventGuideSubStepOver", this, &GuideManager::OnEventGuideSubStepOver);
    MonoSingleton<GuideManager>::OnDestroy();
}

// ---- gates ----

bool GuideManager::IsCompleteGuide(GuideMainStep mainId, int32_t stepIndex) const {
    if (answerAsDone) return true;
    // The first matching record decides, and a pair without a record counts as not done.
    for (const auto& s : stepDatas)
        if (s.mainId == mainId && s.stepIndex == stepIndex) return s.status == GuideStepData::GuideStepStatus::Complete;
    return false;
}

bool GuideManager::PlatformVisitDone(const std::vector<GuideStepData>& steps) {
    // Works on the list it is given, so the import check can use it on records that no manager
    // holds. Visit records of which none is flagged as last count as not done.
    for (const auto& s : steps)
        if (s.mainId == GuideMainStep::PlatformVisit && s.isLastStep)
            return s.status == GuideStepData::GuideStepStatus::Complete;
    return false;
}

bool GuideManager::IsCompleteMainGuide(GuideMainStep mainId) const {
    if (answerAsDone) return true;
    // Only the record flagged as last is asked; the state of the sub-steps before it does not
    // matter here.
    for (const auto& s : stepDatas)
        if (s.mainId == mainId && s.isLastStep) return s.status == GuideStepData::GuideStepStatus::Complete;
    return false;
}

bool GuideManager::IsStartMainGuide(GuideMainStep mainId, bool isAutoTrigger) const {
    if (answerAsDone) return false;
    if (IsCompleteMainGuide(mainId)) return false;
    if (mainId == GuideMainStep::PlatformVisit) return true;
    // Main steps follow the order of the enum: FirstMake, value 3, waits until FirstCustomer,
    // value 2, is complete. The first step has none before it and was answered above.
    // `isAutoTrigger` lifts this order, but not the test that the step is still unfinished.
    return isAutoTrigger || IsCompleteMainGuide(static_cast<GuideMainStep>(static_cast<int32_t>(mainId) - 1));
}

bool GuideManager::CheckTrigger(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const {
    if (answerAsDone) return false;
    // Sub-step 2 is due when its main step may run, sub-step 1 is complete and 2 itself is not.
    // Sub-step 0 has no predecessor to wait for.
    return IsStartMainGuide(mainStep, isAutoTrigger) && (stepIdx == 0 || IsCompleteGuide(mainStep, stepIdx - 1)) &&
           !IsCompleteGuide(mainStep, stepIdx);
}

bool GuideManager::CheckTriggerOver(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const {
    if (answerAsDone) return false;
    // Unlike CheckTrigger, this does not ask whether the main step as a whole is complete. Past
    // sub-step 0 only the sub-step before counts, and the order of the main steps is looked at for
    // sub-step 0 alone.
    if (IsCompleteGuide(mainStep, stepIdx)) return false;
    if (stepIdx > 0) return IsCompleteGuide(mainStep, stepIdx - 1);
    return mainStep == GuideMainStep::PlatformVisit || isAutoTrigger ||
           IsCompleteMainGuide(static_cast<GuideMainStep>(static_cast<int32_t>(mainStep) - 1));
}

GuideStepData::GuideStepStatus GuideManager::GetMinStepStatus(GuideMainStep mainId, int32_t stepIndex) const {
    // Gives the recorded status even with answerAsDone set, unlike the gates above.
    for (const auto& s : stepDatas)
        if (s.mainId == mainId && s.stepIndex == stepIndex) return s.status;
    return GuideStepData::GuideStepStatus::None;
}

// ---- records ----

GuideStepData& GuideManager::GetGuideStepData(GuideMainStep mainId, int32_t stepIndex) {
    for (auto& s : stepDatas)
        if (s.mainId == mainId && s.stepIndex == stepIndex) return s;
    // Asking for a missing record adds it to the list, and it will be saved with the rest. The
    // reference returned points into the vector, so it must not be kept across a later call that
    // may add another record.
    stepDatas.push_back(GuideStepData{mainId, stepIndex, false, GuideStepData::GuideStepStatus::None});
    return stepDatas.back();
}

void GuideManager::SetMainStepStatus(GuideMainStep mainStep, GuideStepData::GuideStepStatus status, bool markLast) {
    for (auto& s : stepDatas) {
        if (s.mainId != mainStep) continue;
        s.status = status;
        // Each record of the step gets the flag, so whichever one IsCompleteMainGuide meets first
        // reports the new status. No record is created: a main step without records stays not
        // done.
        if (markLast) s.isLastStep = true;
    }
}

bool GuideManager::IsMaterialGuideBegun() const {
    return canStartMaterialCollectionGuide || isStartedMaterialCollectionGuide;
}

void GuideManager::SetExhibitionValue() {
    // Permits the material guide even when there is no exhibition record to mark.
    canStartMaterialCollectionGuide = true;
    SetMainStepStatus(GuideMainStep::ExhibitionHall, GuideStepData::GuideStepStatus::Complete, true);
}

// ---- events ----

void GuideManager::OnEventGuideMainStepStart(GuideMainStep, int32_t) {}
void GuideManager::OnEventGuideSubStepStart(GuideMainStep, int32_t) {}
void GuideManager::OnEventGuideSubStepOver(GuideMainStep, int32_t) {}

void GuideManager::OnEventGuideMainStepOver(GuideMainStep mainId, int32_t) {
    // Only the end of the last main step ends the tutorial.
    if (static_cast<int32_t>(mainId) >= static_cast<int32_t>(kLastGuideMainStep)) isAllComplete = true;
}

// ---- saving ----

void GuideManager::AutoSaveData() {
    // Leaving here skips the completion flag too, so the list and its flag are stored together or
    // not at all.
    if (stepDatas.empty()) {
        engine::Log::Info("stepDatas==null");
        return;
    }
    engine::Json list = engine::Json::array();
    for (auto& step : stepDatas) list.push_back(engine::WriteFields(step));
    engine::SaveStore::Current().StoreJson(SaveKey, list);
    engine::Preferences::SetInt("GuideIsAllComplete", isAllComplete ? 1 : 0);
}

void GuideManager::AutoSaveData1() {
    // These keys must match the ones Awake reads, or a flag would come back as off.
    engine::Preferences::SetInt("isStartedExhibitionHallGuide", isStartedExhibitionHallGuide ? 1 : 0);
    engine::Preferences::SetInt("isStartedMaterialCollectionGuide", isStartedMaterialCollectionGuide ? 1 : 0);
    engine::Preferences::SetInt("canStartMaterialCollectionGuide", canStartMaterialCollectionGuide ? 1 : 0);
    engine::Preferences::SetInt("canStartExhibitionGuide", canStartExhibitionGuide ? 1 : 0);
}

void GuideManager::CompleteAreNewGuide() {
    // Lets the side guides be counted as done once; later calls change nothing while the flag
    // stands.
    if (isNext) return;
    isNext = true;
    CompleteAllSubStep(GuideMainStep::ExhibitionHall);
    CompleteAllSubStep(GuideMainStep::MaterialCollection);
}

void GuideManager::CompleteAllSubStep(GuideMainStep mainStep) {
    // Acts on the two side guides only, and on each only when its own permission flag is set. In
    // other cases the records stay as they are and only the logging below runs.
    if (mainStep == GuideMainStep::ExhibitionHall && canStartExhibitionGuide) {
        isStartedExhibitionHallGuide = true;
        SetMainStepStatus(mainStep, GuideStepData::GuideStepStatus::Complete, true);
    } else if (mainStep == GuideMainStep::MaterialCollection && canStartMaterialCollectionGuide) {
        isStartedMaterialCollectionGuide = true;
        SetMainStepStatus(mainStep, GuideStepData::GuideStepStatus::Complete, true);
    }
    engine::Log::Info("是否完成展厅收集1" + BoolText(IsCompleteMainGuide(GuideMainStep::ExhibitionHall)));
    engine::Log::Info("是否完成展厅收集1" + BoolText(isStartedMaterialCollectionGuide));
}

void GuideManager::OnApplicationFocus(bool focus) {
    // OnApplicationQuit reads this to choose between a plain save and one that first finishes the
    // side guides.
    isFocus = focus;
    // Answering "done", there is no progress worth keeping.
    if (!focus && !answerAsDone) AutoSaveData();
}

void GuideManager::OnApplicationQuit() {
    if (answerAsDone) return;
    // A quit in focus leaves the side guides as they stand, so they can still be played next time.
    if (isFocus) {
        AutoSaveData();
        return;
    }
    // The side guides left now count as done; that is stored with the rest
    // of the quit, and the material guide counted done ends the tutorial.
    CompleteAreNewGuide();
    // Asked after the side guides were counted, since that may have just completed the last main
    // step, and before AutoSaveData, which stores the flag.
    if (IsCompleteMainGuide(kLastGuideMainStep)) isAllComplete = true;
    AutoSaveData();
    AutoSaveData1();
}

}  // namespace game
