#pragma once
// A tutorial step that a scene object carries: which step it is, and whether
// it may start now. The tutorial's step kinds derive from it.

#include <cstdint>

#include "engine/core/Component.h"
#include "game/guide/GuideManager.h"

namespace game {

class BaseGuideStep : public engine::Behaviour {
public:
    GuideMainStep mainId = GuideMainStep::PlatformVisit;
    int32_t stepIndex = 0;

    // The tutorial's gate for this sub-step.
    virtual bool CheckTrigger();

    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
