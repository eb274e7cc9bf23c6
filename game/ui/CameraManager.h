#pragma once
// The station camera: one-finger drag with inertia inside fixed bounds,
// two-finger pinch zoom by field of view with inertia and an elastic return,
// focus moves onto a target, close looks at a point and back, scripted moves
// and field-of-view changes, and the photo mode's pause.
//
// It sits on the station scene's main camera; the camera's parent is the rig
// that drags and focus moves translate, and the rig's child "HeaderCamera"
// draws the headers with the main camera's rotation and field of view. It
// lives and dies with the station scene (a new one registers on the next
// load), so it is not kept across scene loads as other managers are.
//
// Scene taps (buildings, architectures, SelectCenter) follow their own rule,
// IsTap: a press and its release at most 5 px apart, not over the UI.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Callback.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class Camera;
class PostProcessStage;
class Transform;
}  // namespace engine

namespace game {

class CameraManager : public MonoSingleton<CameraManager> {
public:
    static constexpr float MinX = -165, MaxX = -40, MinZ = -166, MaxZ = 25;

    // Settings; the scene may give other values.
    float moveSpeed = 1;
    float zoomSpeed = 2;
    float maxFOV = 80;
    float minFOV = 10;
    float normalFOV = 25;
    // A fixed step used in place of the frame time by drag and zoom.
    float timeDelta = 0.017f;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::PostProcessStage> postProcess;
    engine::Ref<engine::Transform> center;

    bool isTouchDown = false;
    bool isZoomElastic = false;
    bool isZoomInertia = false;
    bool isZooming = false;
    float zoomVelocity = 0;
    bool isMoveInertia = false;
    glm::vec3 moveDelta{0.0f};
    glm::vec3 lastCameraPos{0.0f};
    glm::vec3 lastPos{0.0f};
    glm::vec3 lastRotation{0.0f};
    bool isPhotograph = false;
    engine::RoutineHandle focusRoutine;
    float last = 0;
    // While set the camera ignores input.
    bool isBanCamera = false;
    engine::Ref<engine::Camera> headerCamera;
    glm::quat mainCameraRecordRotation{1, 0, 0, 0};
    float mainCameraRecordFov = 0;
    glm::vec3 lastMousePos{0.0f};
    bool isCameraCloseLook = false;

    // A press at `pressPos` released at `releasePos` is a tap on a scene object.
    static bool IsTap(const glm::vec3& pressPos, const glm::vec3& releasePos);
    static bool OutOfBounds(const glm::vec3& rigPos);

    void SetTarget(engine::Transform* centerObj, bool isPhoto, bool isShowOutLine);
    void SetTarget(engine::Transform* centerObj, bool isPhoto, Action callBack, bool isShowOutLine);
    void SetTarget(const glm::vec3& pos, Action callback);
    void UnSetTarget();
    void CloseLook(const glm::vec3& targetPos, int32_t distance, Action callBack);
    void BackFromCloseLook(Action callback, bool isShowMainLayer);
    void CameraLookAt(const glm::vec3& targetPos, Action callback);
    void Move(const glm::vec3& targetPos, float duration, Action callBack);
    void SetFov(float fov, float aniTime, Action callback);
    void SetFov(float fov);
    void ResetPosFov();
    void SetBlur(bool isBlur);
    float GetFovRate() const;
    void HeaderCameraFollowMainCamera();

    engine::Transform* Rig() const;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void VisitFields(engine::Visitor& v) override;

private:
    void DragStep();
    void ZoomStep();
    // One drag or inertia step by moveDelta; false when the rig stood outside the bounds.
    bool MoveStep();
    void ClampRig();
    void SetBothFov(float fov);
    void RaiseZoom();
    void StopFocus();
    void DropAutoTarget();
    engine::Routine FocusMove(engine::Ref<engine::Transform> target, glm::vec3 point, Action callBack);
    void ShowMask(bool show);
};

}  // namespace game
