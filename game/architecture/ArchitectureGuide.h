#pragma once
// The tutorial hooks of the architectures: a sub-step is announced or closed
// only when its gate answers true.

#include <cstdint>

#include "game/core/EventManager.h"
#include "game/guide/GuideManager.h"

namespace game {

// Raises "EventGuideSubStepStart" when the sub-step may start; answers whether it did.
inline bool GuideStepStart(GuideMainStep main, int32_t sub, bool isAutoTrigger) {
    if (!GuideManager::Instance()->CheckTrigger(main, sub, isAutoTrigger)) return false;
    EventManager::Instance()->TriggerEvent("EventGuideSubStepStart", main, sub);
    return true;
}

// Raises "EventGuideSubStepOver" when the sub-step may be closed; answers whether it did.
inline bool GuideStepOver(GuideMainStep main, int32_t sub, bool isAutoTrigger) {
    if (!GuideManager::Instance()->CheckTriggerOver(main, sub, isAutoTrigger)) return false;
    EventManager::Instance()->TriggerEvent("EventGuideSubStepOver", main, sub);
    return true;
}

}  // namespace game
