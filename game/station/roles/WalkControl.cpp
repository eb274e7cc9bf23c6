/*
 * Walks by a coroutine that moves the object in fixed steps, while a tween turns it to face the
 * target.
 */
#include "game/station/roles/WalkControl.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(WalkControl);

// A walk under way keeps its single coroutine, which reads the new target on its next step; only
// the turn restarts.
void WalkControl::WalkTo(const glm::vec3& point) {
    target = point;
    engine::Transform* t = transform();
    engine::DOKill(t);
    engine::DOLookAt(t, point, StepTime);
    if (isWalking) return;
    isWalking = true;
    mWalk = StartCoroutine(Walking());
}

engine::Routine WalkControl::Walking() {
    engine::Transform* t = transform();
    while (true) {
        const glm::vec3 offset = target - t->position();
        // The arrive distance is longer than a step, so the walk can't overshoot: from 3.2 units
        // away, five steps end at 0.7.
        if (glm::length(offset) <= ArriveDistance) break;
        t->SetPosition(t->position() + glm::normalize(offset) * StepLength);
        co_yield engine::WaitForSeconds(StepTime);
    }
    isWalking = false;
}

void WalkControl::Update() {
    if (mLoggedFrameTime) return;
    mLoggedFrameTime = true;
    engine::Log::Info("Time.deltaTime" + UITool::FloatText(engine::Time::deltaTime()));
}

void WalkControl::OnDestroy() { engine::DOKill(transform()); }

}  // namespace game
