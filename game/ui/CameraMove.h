#pragma once
// A plane-drag camera a scene may carry instead of the station camera: the
// finger grabs a point of the ground and the rig follows so that the point
// stays under it; four edge markers slow the drag and stop it at the edges of
// the playing area, and a released drag glides on. No shipped scene uses it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class CameraMove : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    bool isTouched = false;
    glm::vec3 selectPos{0.0f};
    glm::vec3 lastSpeed{0.0f};
    engine::Ref<engine::Transform> leftBoard;
    engine::Ref<engine::Transform> rightBoard;
    engine::Ref<engine::Transform> upBoard;
    engine::Ref<engine::Transform> downBoard;

    // The plane A·x + B·y + C·z + D = 0 through three points.
    static glm::vec4 GetPlaneArgs(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3);
    // The orthogonal projection of `pos` onto the plane.
    static glm::vec3 GetPlanePos(const glm::vec4& plane, const glm::vec3& pos);
    // A factor 0..1 of a movement towards an edge marker seen at screen
    // coordinate `marker`: 1 until it passes `free`, 0 from `stop` on.
    static float EdgeFactor(float marker, float free, float stop);

    glm::vec4 GetVerticalPlaneArgs(const glm::vec3& origin) const;
    glm::vec4 GetHorizontalPlaneArgs(const glm::vec3& origin) const;
    // Where the camera must stand for selectPos to lie under the pointer.
    glm::vec3 GetTargetPos(const glm::vec3& inputPos) const;
    bool IsOutBoard() const;

    void Update() override;
    void VisitFields(engine::Visitor& v) override;

private:
    glm::vec3 ScreenOf(const engine::Ref<engine::Transform>& marker) const;
    glm::vec3 Limit(const glm::vec3& move) const;
};

}  // namespace game
