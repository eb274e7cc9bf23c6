#include "game/guide/BaseGuideStep.h"

#include "engine/core/ClassRegistry.h"

namespace game {

ENGINE_REGISTER_CLASS(BaseGuideStep);

bool BaseGuideStep::CheckTrigger() { return GuideManager::Instance()->CheckTrigger(mainId, stepIndex, false); }

void BaseGuideStep::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("mainId", mainId);
    v("stepIndex", stepIndex);
}

}  // namespace game
