#pragma once
// The tutorial's progress: one record per (main step, sub-step), loaded from
// the save store, the gates features ask before they start or end a
// sub-step, saving on focus loss and at quit, and the repair on start of a
// main step the player left half played.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/core/MonoSingleton.h"

namespace game {

// The values are part of the save format.
enum class GuideMainStep : int32_t {
    PlatformVisit = 0,
    BuildCounter = 1,
    FirstCustomer = 2,
    FirstMake = 3,
    FirstOrder = 4,
    BuildSteel = 5,
    LevelUpTechnology = 6,
    BuildProductionUnits = 7,
    UnlockPaper = 8,
    LevelUpCounter = 9,
    LevelUpWorkbench = 10,
    ExhibitionHall = 11,
    MaterialCollection = 12,
};

const char* GuideMainStepName(GuideMainStep step);

struct GuideStepData {
    enum class GuideStepStatus : int32_t { None = 0, Start = 1, Complete = 2 };

    GuideMainStep mainId = GuideMainStep::PlatformVisit;
    int32_t stepIndex = 0;
    bool isLastStep = false;
    GuideStepStatus status = GuideStepStatus::None;

    // "mainId: PlatformVisit, stepIndex: 0, status: None"
    std::string ToString() const;

    void VisitFields(engine::Visitor& v) {
        v("mainId", mainId,
          engine::Members(GuideMainStep::PlatformVisit, GuideMainStep::MaterialCollection, "a tutorial step")
              .Drop()
              .Identifies());
        v("stepIndex", stepIndex, engine::Count().Drop().Identifies());
        v("isLastStep", isLastStep);
        v("status", status,
          engine::Members(GuideStepStatus::None, GuideStepStatus::Complete, "a step status").ResetTo(GuideStepStatus::None));
    }
};

class GuideManager : public MonoSingleton<GuideManager> {
public:
    static constexpr const char* SaveKey = "GuideStepData";
    // The platform visit's steps are 0 to 4.
    static constexpr int32_t kPlatformVisitLastStep = 4;
    static constexpr const char* kPlatformVisitNote =
        "the preference \"GuideIsAllComplete\" is 1 but the list does not hold the platform visit's last step "
        "complete; the platform visit's steps are set complete";
    // Whether the list holds the platform visit's last step, complete.
    static bool PlatformVisitDone(const std::vector<GuideStepData>& steps);

    // With the setting guide_answers_done the gates answer as if the
    // tutorial were done: every step complete, none to start or end, and no
    // repair. Off by default: a new save is led through the tutorial.
    static inline bool answerAsDone = false;

    // Gives a claimed main-line task's reward back and makes it claimable;
    // unset, the repair asks the task records. Tests put their own here.
    static inline std::function<void(int32_t)> rollbackMainTask;

    // In creation order (the order matters for IsCompleteMainGuide).
    std::vector<GuideStepData> stepDatas;
    bool isAllComplete = false;
    bool isStartedExhibitionHallGuide = false;
    bool isStartedMaterialCollectionGuide = false;
    bool canStartMaterialCollectionGuide = false;
    bool canStartExhibitionGuide = false;
    // The last focus state the platform reported; at creation the engine's.
    bool isFocus = false;
    // The side guides were closed at quit in this run.
    bool isNext = false;

    // The gates: pure queries; a missing record is not complete.
    // The record of the pair exists and is complete.
    bool IsCompleteGuide(GuideMainStep mainId, int32_t stepIndex) const;
    // The first record of the main step marked last is complete.
    bool IsCompleteMainGuide(GuideMainStep mainId) const;
    bool IsStartMainGuide(GuideMainStep mainId, bool isAutoTrigger) const;
    // May the sub-step start now.
    bool CheckTrigger(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const;
    // Is the sub-step the pending one, to be ended by "EventGuideSubStepOver".
    // It does not ask whether the sub-step was ever started.
    bool CheckTriggerOver(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const;
    // The pair's status; None without a record.
    GuideStepData::GuideStepStatus GetMinStepStatus(GuideMainStep mainId, int32_t stepIndex) const;

    // The pair's record, appended (None, not last) when missing. The address
    // holds until the next record is appended.
    GuideStepData& GetGuideStepData(GuideMainStep mainId, int32_t stepIndex);

    // The material-collection tutorial may start; the exhibition-hall
    // tutorial counts as done.
    void SetExhibitionValue();
    // The material guide was allowed, or has run or been counted done.
    bool IsMaterialGuideBegun() const;

    // Puts a station building's construction back to unbuilt.
    static void ClearConstructionProgress(int32_t buildType, int32_t id);

    // Stores the list and "GuideIsAllComplete".
    void AutoSaveData();
    // Stores the four side-guide flags.
    void AutoSaveData1();
    // Once a run: an allowed side guide the player leaves is not offered again.
    void CompleteAreNewGuide();
    void CompleteAllSubStep(GuideMainStep mainStep);

    // The repair of a start: unfinished main steps 0 to 8 are replayed from
    // their sub-step 0, and what the interrupted one changed is undone.
    void PreDealStepData();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    void OnEventGuideMainStepStart(GuideMainStep mainId, int32_t stepIndex);
    void OnEventGuideSubStepStart(GuideMainStep mainId, int32_t stepIndex);
    void OnEventGuideMainStepOver(GuideMainStep mainId, int32_t stepIndex);
    void OnEventGuideSubStepOver(GuideMainStep mainId, int32_t stepIndex);

    void ResetAllSubStepData(GuideMainStep mainStep);
    void MarkMainStepDone(GuideMainStep mainStep);
    void SetMainStepStatus(GuideMainStep mainStep, GuideStepData::GuideStepStatus status, bool markLast);
    bool HasStarted(GuideMainStep mainStep) const;
};

}  // namespace game
