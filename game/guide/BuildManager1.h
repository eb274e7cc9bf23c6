#pragma once
// The teaching ship scene: a spaceman repairs the ship part by part at the
// work positions, and the camera moves on to the cutscene's from the second
// repair on.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BuildManager1 : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> role;
    engine::Ref<engine::Animator> roleAni;
    // Its children are the work positions, in order.
    engine::Ref<engine::Transform> points;
    // Template values: one repaired part per position, and the damaged ones in the same order.
    std::vector<engine::Ref<engine::GameObject>> group;
    engine::Ref<engine::Transform> feichuanposun;
    engine::Ref<engine::Camera> tempCamera;
    engine::Ref<engine::Camera> camera001;
    int32_t stepCount = 0;

    void Start() override;
    void StartRepair();
    // The repair bubble over the next work position.
    void StartShowBubble();
    void VisitFields(engine::Visitor& v) override;

    // The role turns (over 1 s, upright) to look at `lookAt`, then jumps to
    // `to`; `arrived` runs at the end.
    static void TurnAndJump(engine::Transform* role, const glm::vec3& lookAt, const glm::vec3& to, float jumpPower,
                            float jumpTime, std::function<void()> arrived);
    static void CrossFade(engine::Animator* animator, const char* state);

private:
    void RoleMove(engine::Transform* target);
    engine::Routine Working();
    void AdjustCamera();
};

}  // namespace game
