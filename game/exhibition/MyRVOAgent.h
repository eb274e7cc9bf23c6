#pragma once
// Walks a hall visitor to a target: the seeker finds the path on the walk
// mesh, the agent aims along it a look-ahead circle ahead, slows down near
// the end, turns the visitor toward its movement and keeps it on the ground;
// the avoidance controller turns the aim into the frame's movement.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class AvoidanceController;
class Path;
class Seeker;
}  // namespace engine

namespace game {

class MyRVOAgent : public engine::Behaviour {
public:
    float repathRate = 1;
    // Game time of the next periodic path request.
    float nextRepath = 0;
    glm::vec3 target{0, 0, 0};
    // False while a path request waits for its answer.
    bool canSearchAgain = true;
    bool isCanMove = false;
    engine::Ref<engine::AvoidanceController> controller;
    float maxSpeed = 3;
    std::shared_ptr<engine::Path> path;
    // None after a failed request.
    std::optional<std::vector<glm::vec3>> vectorPath;
    int32_t wp = 0;
    // Radius of the look-ahead circle.
    float moveNextDist = 1;
    // Within this distance of the end the speed drops.
    float slowdownDistance = 1;
    engine::LayerMask groundMask = engine::LayerMask::Everything;
    engine::Ref<engine::Seeker> seeker;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void VisitFields(engine::Visitor& v) override;

    void SetTarget(const glm::vec3& target);
    void RecalculatePath();
    void OnPathComplete(const std::shared_ptr<engine::Path>& p);

    // The flat distance still to walk from pos along the path, and the speed
    // wanted for it.
    float WantedSpeed(float remaining) const;
};

}  // namespace game
