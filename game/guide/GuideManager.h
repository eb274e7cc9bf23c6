#pragma once
// The tutorial's progress: one record per (main step, sub-step), loaded from
// the save store, and the gates features ask before they start or end a
// sub-step. So far the progress list and the gates.

#include <cstdint>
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

struct GuideStepData {
    enum class GuideStepStatus : int32_t { None = 0, Start = 1, Complete = 2 };

    GuideMainStep mainId = GuideMainStep::PlatformVisit;
    int32_t stepIndex = 0;
    bool isLastStep = false;
    GuideStepStatus status = GuideStepStatus::None;

    void VisitFields(engine::Visitor& v) {
        v("mainId", mainId);
        v("stepIndex", stepIndex);
        v("isLastStep", isLastStep);
        v("status", status);
    }
};

class GuideManager : public MonoSingleton<GuideManager> {
public:
    static constexpr const char* SaveKey = "GuideStepData";

    // Until the tutorial's steps exist the gates answer as if it were done:
    // every step complete, none to start or end. Tests switch it off to see
    // the gates over the saved records.
    static inline bool answerAsDone = true;

    // In creation order.
    std::vector<GuideStepData> stepDatas;
    bool isAllComplete = false;

    // The record of the pair exists and is complete.
    bool IsCompleteGuide(GuideMainStep mainId, int32_t stepIndex) const;
    // The first record of the main step marked last is complete.
    bool IsCompleteMainGuide(GuideMainStep mainId) const;
    bool IsStartMainGuide(GuideMainStep mainId, bool isAutoTrigger) const;
    // May the sub-step start now.
    bool CheckTrigger(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const;
    // Is the sub-step the pending one, to be ended by "EventGuideSubStepOver".
    bool CheckTriggerOver(GuideMainStep mainStep, int32_t stepIdx, bool isAutoTrigger) const;
    bool canStartMaterialCollectionGuide = false;
    // The exhibition-hall tutorial has begun in this run.
    bool isStartedExhibitionHallGuide = false;
    // The material-collection tutorial may start; every saved step of the
    // exhibition-hall tutorial is done.
    void SetExhibitionValue() {
        canStartMaterialCollectionGuide = true;
        for (auto& step : stepDatas)
            if (step.mainId == GuideMainStep::ExhibitionHall) step.status = GuideStepData::GuideStepStatus::Complete;
    }

    void Awake() override;
};

}  // namespace game
