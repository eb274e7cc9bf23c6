/*
 * Drags a camera rig so that a picked ground point stays under the pointer, then lets it glide. A
 * press stores the ray's hit in selectPos; on each frame of the drag GetTargetPos turns the
 * pointer into the camera position that puts selectPos beneath it, and Limit scales the step down
 * as edge markers come into view. That step is kept in lastSpeed, which moves the rig at once and
 * feeds the glide later. Movement is written to the parent transform, so Update does nothing
 * without one.
 */
#include "game/ui/CameraMove.h"

#include <cmath>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ui/UITool.h"

namespace game {

ENGINE_REGISTER_CLASS(CameraMove);

namespace {
std::string Vec(const glm::vec3& v) {
    return "(" + UITool::FloatText(v.x) + ", " + UITool::FloatText(v.y) + ", " + UITool::FloatText(v.z) + ")";
}
}  // namespace

void CameraMove::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("mainCamera", mainCamera);
    v("leftBoard", leftBoard);
    v("rightBoard", rightBoard);
    v("upBoard", upBoard);
    v("downBoard", downBoard);
}

// The normal keeps the length the cross product gives, so GetPlanePos has to divide by its squared
// length. Three points on one line give a zero normal, for which GetPlanePos returns its point
// unchanged.
glm::vec4 CameraMove::GetPlaneArgs(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3) {
    const glm::vec3 n = glm::cross(p2 - p1, p3 - p1);
    return {n, -(n.x * p1.x + n.y * p1.y + n.z * p1.z)};
}

glm::vec3 CameraMove::GetPlanePos(const glm::vec4& plane, const glm::vec3& pos) {
    const glm::vec3 n(plane);
    const float nn = glm::dot(n, n);
    if (nn == 0) return pos;
    return pos - n * ((glm::dot(n, pos) + plane.w) / nn);
}

// The order of free and stop tells which way the marker travels. With free 0 and stop 400, a
// marker at 100 gives (400 - 100) / 400 = 0.75; with free 800 and stop 400, one at 500 gives -100
// / -400 = 0.25.
float CameraMove::EdgeFactor(float marker, float free, float stop) {
    const bool rising = free < stop;
    if (rising ? marker <= free : marker >= free) return 1;
    if (rising ? marker >= stop : marker <= stop) return 0;
    return (stop - marker) / (stop - free);
}

glm::vec4 CameraMove::GetVerticalPlaneArgs(const glm::vec3& origin) const {
    return GetPlaneArgs(origin + transform()->up(), origin + transform()->forward(), origin);
}

glm::vec4 CameraMove::GetHorizontalPlaneArgs(const glm::vec3& origin) const {
    return GetPlaneArgs(origin + transform()->right(), origin + transform()->forward(), origin);
}

glm::vec3 CameraMove::GetTargetPos(const glm::vec3& inputPos) const {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return transform()->position();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const glm::vec3 pc = transform()->position();
    const glm::vec3 forward = transform()->forward(), right = transform()->right();
    const float tv = std::tan(glm::radians(cam->fieldOfView() / 2));
    const glm::vec3 s1 = GetPlanePos(GetVerticalPlaneArgs(pc), selectPos);
    const float camPitch = cam->transform()->eulerAngles().x;
    // The pointer's height on the screen tilts its ray away from the camera's pitch. With a 60
    // degree field of view and a pitch of 45, the top edge gives 45 - 30 = 15 and the bottom edge
    // 45 + 30 = 75.
    const float pitch = inputPos.y > h / 2 ? camPitch - glm::degrees(std::atan(tv * (inputPos.y / h - 0.5f) * 2))
                                           : camPitch + glm::degrees(std::atan(tv * (0.5f - inputPos.y / h) * 2));
    glm::vec3 flat(forward.x, 0, forward.z);
    if (glm::dot(flat, flat) > 0) flat = glm::normalize(flat);
    // Stepping back by height / tan(pitch) puts the grabbed point on that ray: 10 units above it
    // at 45 degrees means 10 units back.
    const glm::vec3 o = glm::vec3(s1.x, pc.y, s1.z) - flat * ((pc.y - selectPos.y) / std::tan(glm::radians(pitch)));
    const glm::vec3 s2 = GetPlanePos(GetHorizontalPlaneArgs(o), selectPos);
    const glm::vec3 s3 = GetPlanePos(GetVerticalPlaneArgs(o), s2);
    const float dist = glm::length(s3 - o);
    const float th = w / h * tv;
    // Half the view's width at this depth is dist * th. A pointer at the right edge needs the
    // camera that far to the left, hence the minus sign.
    const float side = inputPos.x > w / 2 ? -dist * th * (inputPos.x / w - 0.5f) * 2 : dist * th * (0.5f - inputPos.x / w) * 2;
    return s2 - forward * dist + right * side;
}

glm::vec3 CameraMove::ScreenOf(const engine::Ref<engine::Transform>& marker) const {
    engine::Camera* cam = mainCamera.get();
    return cam && marker ? cam->WorldToScreenPoint(marker->position()) : glm::vec3(0.0f);
}

bool CameraMove::IsOutBoard() const {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    return ScreenOf(leftBoard).x > 0 || ScreenOf(rightBoard).x < w || ScreenOf(upBoard).y < h / 2 ||
           ScreenOf(downBoard).y > h / 2;
}

// Splits the move along the rig's axes, so an edge reached on one axis does not slow the other.
// The parent must exist; Update checks it first.
glm::vec3 CameraMove::Limit(const glm::vec3& move) const {
    engine::Transform* rig = transform()->parent();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const glm::vec3 r = rig->right(), f = rig->forward();
    const glm::vec3 sidePart = r * glm::dot(move, r);
    const glm::vec3 depthPart = f * glm::dot(move, f);
    const float sideDot = glm::dot(sidePart, r);
    float sideFactor = 1;
    if (sideDot < -0.00001f) sideFactor = EdgeFactor(ScreenOf(leftBoard).x, 0, w / 2);
    else if (sideDot > 0.00001f) sideFactor = EdgeFactor(ScreenOf(rightBoard).x, w, w / 2);
    const float depthDot = glm::dot(depthPart, f);
    float depthFactor = 1;
    if (depthDot < 0) {
        const glm::vec3 near = ScreenOf(downBoard);
        engine::Log::Info("downCameraPos:" + Vec(near));
        // Full speed up to mid-screen, then a linear fall: a marker at 0.6 h gives (0.7 - 0.6) /
        // (0.7 - 0.5) = 0.5.
        depthFactor = EdgeFactor(near.y, h / 2, 0.7f * h);
    } else if (depthDot > 0) {
        depthFactor = EdgeFactor(ScreenOf(upBoard).y, h / 2, 0.3f * h);
        if (depthFactor > 0 && depthFactor < 1) engine::Log::Info("zSpeedFactor:" + UITool::FloatText(depthFactor));
    }
    engine::Log::Info("zSpeed:" + Vec(depthPart) + "," + UITool::FloatText(depthFactor) + "," + UITool::FloatText(depthDot));
    // The vertical part is dropped.
    return sidePart * sideFactor + depthPart * depthFactor;
}

void CameraMove::Update() {
    engine::Transform* rig = transform()->parent();
    engine::Camera* cam = mainCamera.get();
    if (!rig || !cam) return;
    if (engine::Input::GetMouseButtonDown(0) && !isTouched) {
        engine::RaycastHit hit;
        const glm::vec3 m = engine::Input::mousePosition();
        // Only the Obstacle layer within 500 units can be grabbed. A miss keeps the earlier
        // selectPos, and the drag still starts.
        if (engine::Physics::Raycast(cam->ScreenPointToRay(glm::vec2(m)), hit, 500,
                                     engine::LayerMask::GetMask({"Obstacle"})))
            selectPos = hit.point;
        isTouched = true;
    }
    if (engine::Input::GetMouseButtonUp(0)) isTouched = false;
    if (isTouched) {
        if (engine::Input::touchCount() > 1) {
            // A second finger ends the drag but leaves lastSpeed, so the glide can take over on
            // the next frame.
            isTouched = false;
            return;
        }
        lastSpeed = Limit(GetTargetPos(engine::Input::mousePosition()) - rig->position());
        rig->SetPosition(rig->position() + lastSpeed);
        return;
    }
    if (glm::length(lastSpeed) > 0.1f) {
        // The decay is per frame, not per second: a last step of length 1 glides for 22 frames
        // before it drops below 0.1.
        lastSpeed *= 0.9f;
        rig->SetPosition(rig->position() + lastSpeed);
    }
}

}  // namespace game
