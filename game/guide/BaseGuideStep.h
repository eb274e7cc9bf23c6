#pragma once
// A tutorial sub-step that a template carries: it owns the pair's progress
// record, keeps its status in step with the four guide events, sends the
// tutorial statistics, ends its main step when it is the last sub-step and
// may start the next one by itself. The step kinds derive from it.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/guide/GuideManager.h"

namespace game {

class BaseGuideStep : public engine::Behaviour {
public:
    GuideMainStep mainId = GuideMainStep::PlatformVisit;
    int32_t stepIndex = 0;
    // The designer's notes; not read by the game.
    std::string detail = "<None>";
    bool isLastStep = false;
    // When it ends, start the next sub-step (the next main step's first after a last sub-step).
    bool autoNext = false;
    std::string guid;
    bool isInit = false;

    // Once: takes the record (made when missing) and listens to the guide events.
    virtual void InitData();
    // False: a step does not ask to start on its own.
    virtual bool CheckTrigger();
    // What the overlay's start does for the step whose CheckTrigger holds:
    // raises its start (and its main step's at sub-step 0).
    virtual void StartByItself();
    bool IsComplete();
    // The pair's record, shared with GuideManager and every step of the pair.
    GuideStepData& StepData();
    // By main step, then sub-step: 1 when `other` comes first, 0 for the same pair, -1 otherwise.
    int32_t CompareTo(const BaseGuideStep& other) const;
    // The step's stored fields as JSON.
    std::string ToString();

    virtual void OnEventGuideMainStepStart(GuideMainStep main, int32_t step);
    virtual void OnEventGuideMainStepOver(GuideMainStep main, int32_t step);
    virtual void OnEventGuideSubStepStart(GuideMainStep main, int32_t step);
    virtual void OnEventGuideSubStepOver(GuideMainStep main, int32_t step);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::Visitor& v) override;

protected:
    bool IsMine(GuideMainStep main, int32_t step) const { return main == mainId && step == stepIndex; }
};

}  // namespace game
