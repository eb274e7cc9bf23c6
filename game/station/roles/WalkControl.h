#pragma once
// A plain walk towards a point in steps: it turns to face the point, then
// every 0.1 s steps 0.5 units nearer until it is within 1 unit. The worker's
// states walk on their own; this serves an object that only has to get there.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class WalkControl : public engine::Behaviour {
public:
    static constexpr float StepTime = 0.1f;
    static constexpr float StepLength = 0.5f;
    static constexpr float ArriveDistance = 1;

    glm::vec3 target{0};
    bool isWalking = false;

    // Starts a walk to `point`; a walk under way turns to the new point.
    void WalkTo(const glm::vec3& point);
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine Walking();
    engine::RoutineHandle mWalk;
    bool mLoggedFrameTime = false;
};

}  // namespace game
