/*
 * Moves the station camera by touch, by focus routines and by tweens. Position belongs to the rig,
 * the camera's parent, while close looks turn and zoom the camera itself. Update runs DragStep and
 * ZoomStep, which share the touch and glide flags; isBanCamera shuts both off during scripted
 * moves, and a running focusRoutine shuts off dragging. SetTarget saves the pose that UnSetTarget
 * returns to after a photo, and CloseLook saves the one for BackFromCloseLook. Zoom changes are
 * announced through RaiseZoom.
 */
#include "game/ui/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/EventManager.h"
#include "game/core/Tool.h"
#include "game/ui/CommonRewardDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/OutLineMgr.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(CameraManager);

namespace {
// A match at position 0 makes this a prefix test.
bool IsAutoTarget(const engine::Transform* t) { return t && t->gameObject()->name().rfind("AutoTarget", 0) == 0; }
}  // namespace

// The limit is a squared distance, 5 pixels: a shift of (3, 4) gives 25 and is a tap, (4, 4) gives
// 32 and is not.
bool CameraManager::IsTap(const glm::vec3& pressPos, const glm::vec3& releasePos) {
    const glm::vec2 d(releasePos.x - pressPos.x, releasePos.y - pressPos.y);
    return glm::dot(d, d) <= 25 && !Tool::IsPointerOverUIObject();
}

// The edges count as inside, so a rig that ClampRig has put on an edge can still be moved.
bool CameraManager::OutOfBounds(const glm::vec3& p) { return p.x > MaxX || p.x < MinX || p.z > MaxZ || p.z < MinZ; }

void CameraManager::VisitFields(engine::Visitor& v) {
    MonoSingleton<CameraManager>::VisitFields(v);
    v("moveSpeed", moveSpeed);
    v("zoomSpeed", zoomSpeed);
    v("maxFOV", maxFOV);
    v("minFOV", minFOV);
    v("normalFOV", normalFOV);
    v("timeDelta", timeDelta);
    v("mainCamera", mainCamera);
    v("postProcess", postProcess);
    v("center", center);
}

// Null when the camera has no parent, so callers test it.
engine::Transform* CameraManager::Rig() const { return transform()->parent(); }

void CameraManager::Awake() {
    // Belongs to the station scene: stays under its rig and goes with the scene.
    isDestroy = true;
    MonoSingleton<CameraManager>::Awake();
    if (!mainCamera) mainCamera = engine::Ref<engine::Camera>(gameObject()->GetComponent<engine::Camera>());
    if (engine::Transform* rig = Rig()) {
        // Starting values, in use until a focus saves newer ones.
        lastPos = rig->position();
        lastRotation = rig->eulerAngles();
        if (engine::Transform* h = rig->Find("HeaderCamera"))
            headerCamera = engine::Ref<engine::Camera>(h->gameObject()->GetComponent<engine::Camera>());
    }
}

void CameraManager::OnApplicationFocus(bool focus) {
    // The release may go unseen while the focus is away; the next press then starts a fresh drag.
    if (!focus) isTouchDown = false;
}

void CameraManager::Update() {
    if (isBanCamera) return;
    // With no touch and nothing gliding the steps below change nothing, over
    // the UI or not: the hit test is skipped then (most frames).
    if (engine::Input::touchCount() == 0 && !isMoveInertia && !isZoomInertia && !isZoomElastic && !isZooming &&
        last == 0) {
        // Getting here also needs last to be 0: after a pinch ZoomStep must run once more to clear
        // it and perhaps start the zoom glide.
        isTouchDown = false;
        return;
    }
    // Glides pause too while the pointer is over the UI; their flags stay set, so they go on
    // afterwards.
    if (Tool::IsPointerOverUIObject()) {
        isTouchDown = false;
        return;
    }
    if (engine::Input::touchCount() == 0) isTouchDown = false;
    // Dragging goes first and sees isZooming as the previous frame left it. When a pinch drops to
    // one finger, that frame's drag is still zeroed before ZoomStep clears the flag.
    DragStep();
    ZoomStep();
}

void CameraManager::DragStep() {
    if (focusRoutine.IsRunning()) return;
    if (isMoveInertia) {
        // The glide loses 8 percent a frame and ends once the squared length is 10 or less, about
        // 3.2 pixels. A last drag of 20 pixels glides for 23 frames.
        if (glm::dot(moveDelta, moveDelta) > 10) {
            moveDelta *= 0.92f;
            if (!MoveStep()) isMoveInertia = false;
        } else {
            isMoveInertia = false;
        }
    }
    if (engine::Input::touchCount() != 1) return;
    const glm::vec3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press during a held drag is ignored; a new one also catches a running glide.
        if (!isTouchDown) {
            isTouchDown = true;
            lastMousePos = pointer;
            isMoveInertia = false;
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        // The glide starts from the moveDelta of the last drag step.
        isMoveInertia = true;
        isTouchDown = false;
    } else if (isTouchDown) {
        const glm::vec3 d = pointer - lastMousePos;
        // The rig moves against the finger, so the ground follows it: 10 pixels to the right give
        // a delta of -10 in x. During a pinch the delta is zero.
        moveDelta = isZooming ? glm::vec3(0.0f) : glm::vec3(-d.x, 0, -d.y);
        MoveStep();
        lastMousePos = pointer;
    }
}

// False means the rig did not move: there is no rig or camera, or it was already out of bounds.
// DragStep ends its glide on that.
bool CameraManager::MoveStep() {
    engine::Transform* rig = Rig();
    engine::Camera* cam = mainCamera.get();
    if (!rig || !cam) return false;
    if (OutOfBounds(rig->position())) return false;
    // The step grows with the field of view: at 40 the same drag moves the rig twice as far as at
    // 20.
    rig->Translate(moveDelta * timeDelta * moveSpeed * (cam->fieldOfView() / 20), false);
    ClampRig();
    return true;
}

// Limits x and z and leaves the height alone. It does not test the rig, so callers must have done
// so.
void CameraManager::ClampRig() {
    engine::Transform* rig = Rig();
    glm::vec3 p = rig->position();
    p.x = std::clamp(p.x, MinX, MaxX);
    p.z = std::clamp(p.z, MinZ, MaxZ);
    rig->SetPosition(p);
}

// One branch runs per frame, in this order: glide, spring back, pinch, and the clean-up after a
// pinch.
void CameraManager::ZoomStep() {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    // Glides and pinches may pass each limit by 1 degree; the spring then pulls a pinch back.
    const float low = minFOV - 1, high = maxFOV + 1;
    if (isZoomInertia) {
        if (std::fabs(zoomVelocity) > 0.1f) {
            zoomVelocity *= 0.92f;
            float fov = cam->fieldOfView() + zoomVelocity;
            if (fov < low || fov > high) {
                // Reaching the overshoot limit ends the glide, and the value is clamped just
                // below.
                isZoomInertia = false;
                zoomVelocity = 0;
            }
            SetBothFov(std::clamp(fov, low, high));
            RaiseZoom();
        } else {
            isZoomInertia = false;
        }
    } else if (isZoomElastic) {
        const float fov = cam->fieldOfView();
        // Within half a degree of the limits the target stays equal to the current value, so the
        // last step changes nothing and the spring ends.
        float target = fov;
        if (fov > maxFOV + 0.5f) target = maxFOV;
        else if (fov < minFOV - 0.5f) target = minFOV;
        else isZoomElastic = false;
        // The header camera catches up on the next pinch or follow.
        cam->SetFieldOfView(fov + (target - fov) * timeDelta * zoomSpeed * 0.25f);
        RaiseZoom();
        isTouchDown = false;
    } else if (engine::Input::touchCount() == 2) {
        const float d = glm::distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
        // The first two-finger frame only stores the distance; measured against 0, the whole gap
        // would count as a zoom jump.
        if (std::fabs(last) < 1) {
            last = d;
            return;
        }
        // Scales finger distance from screen pixels to UI units, so a pinch is measured against
        // the UI's width. Without a usable UI width the factor stays 1.
        float uiPerPixel = 1;
        if (UIManager::HasInstance() && UIManager::Instance()->width > 0)
            uiPerPixel = UIManager::Instance()->width / static_cast<float>(engine::Screen::width());
        // Spreading the fingers zooms in: from 200 to 220 pixels the difference is -20, which
        // lowers the field of view.
        zoomVelocity = (last - d) * zoomSpeed * timeDelta * 0.1f * uiPerPixel;
        last = d;
        isZooming = true;
        const float fov = cam->fieldOfView() + zoomVelocity;
        const float clamped = std::clamp(fov, low, high);
        // Only a pinch that passes the overshoot limit starts the spring.
        if (clamped != fov) isZoomElastic = true;
        SetBothFov(clamped);
        RaiseZoom();
        engine::Log::Info("fov " + std::to_string(GetFovRate()));
    } else {
        // No pinch is going on. Clearing last lets Update skip idle frames again, and a pinch that
        // ended faster than 1 degree a frame goes over into a glide.
        last = 0;
        if (isZooming) {
            isZooming = false;
            if (!isZoomInertia && std::fabs(zoomVelocity) > 1) isZoomInertia = true;
        }
    }
}

void CameraManager::SetBothFov(float fov) {
    if (engine::Camera* cam = mainCamera.get()) cam->SetFieldOfView(fov);
    if (engine::Camera* h = headerCamera.get()) h->SetFieldOfView(fov);
}

void CameraManager::RaiseZoom() { EventManager::Instance()->TriggerEvent("EventZoomChange", GetFovRate()); }

// 0 at minFOV and 1 at maxFOV, slightly beyond either during overshoot. With limits of 20 and 40,
// a field of view of 25 gives 0.25. Without a camera the answer is 1.
float CameraManager::GetFovRate() const {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return 1;
    return (cam->fieldOfView() - minFOV) / (maxFOV - minFOV);
}

// Called on each update of the tweens that turn or zoom the main camera, to keep the header camera
// in step. The zoom event goes out even when there is no header camera.
void CameraManager::HeaderCameraFollowMainCamera() {
    engine::Camera* cam = mainCamera.get();
    engine::Camera* h = headerCamera.get();
    if (cam && h) {
        h->transform()->SetLocalRotation(cam->transform()->localRotation());
        h->SetFieldOfView(cam->fieldOfView());
    }
    RaiseZoom();
}

// ---- focus ----

void CameraManager::StopFocus() {
    // The stopped move's callback does not run, because FocusMove calls it only at its end.
    if (focusRoutine) StopCoroutine(focusRoutine);
    focusRoutine = {};
}

void CameraManager::DropAutoTarget() {
    if (IsAutoTarget(center.get())) {
        engine::Object::Destroy(center->gameObject());
        center.reset();
    }
}

void CameraManager::SetTarget(engine::Transform* centerObj, bool isPhoto, bool isShowOutLine) {
    SetTarget(centerObj, isPhoto, Action(), isShowOutLine);
}

void CameraManager::SetTarget(engine::Transform* centerObj, bool isPhoto, Action callBack, bool isShowOutLine) {
    StopFocus();
    engine::Camera* cam = mainCamera.get();
    engine::Transform* rig = Rig();
    if (!center && cam && rig) {
        // The return pose is taken once per focus, not again while one stays set.
        engine::Log::Info("mainCamera:" + cam->gameObject()->name());
        engine::RaycastHit hit;
        const glm::vec2 mid(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
        if (engine::Physics::Raycast(cam->ScreenPointToRay(mid), hit)) lastPos = hit.point;
        lastCameraPos = rig->position();
        lastRotation = rig->eulerAngles();
    }
    DropAutoTarget();
    // A photo without a target still needs an object to centre on.
    if (!centerObj && isPhoto) {
        engine::GameObject* autoTarget = engine::GameObject::Create("AutoTarget");
        autoTarget->transform()->SetPosition(lastPos);
        centerObj = autoTarget->transform();
    }
    if (centerObj && isShowOutLine) OutLineMgr::Instance()->AddOutLine(centerObj);
    center = engine::Ref<engine::Transform>(centerObj);
    if (isPhoto) {
        // The scene stops for the photo, while FocusMove takes its step size from the timeDelta
        // field and not from the engine's delta time.
        engine::Time::SetTimeScale(0);
        isPhotograph = true;
        UIGlobal::isPhotograph = true;
    }
    if (centerObj)
        focusRoutine = StartCoroutine(FocusMove(engine::Ref<engine::Transform>(centerObj), {}, std::move(callBack)));
}

void CameraManager::SetTarget(const glm::vec3& pos, Action callback) {
    StopFocus();
    // A move to a point leaves center and the saved return pose as they are.
    focusRoutine = StartCoroutine(FocusMove({}, pos, std::move(callback)));
}

engine::Routine CameraManager::FocusMove(engine::Ref<engine::Transform> target, glm::vec3 point, Action callBack) {
    // Remembered at the start, because a destroyed target and no target at all both read as null
    // later.
    const bool onObject = static_cast<bool>(target);
    // The wait lets SetTarget store the routine in focusRoutine before the end of this one clears
    // it.
    co_yield nullptr;
    isTouchDown = false;
    engine::Camera* cam = mainCamera.get();
    engine::Transform* rig = Rig();
    if (cam && rig) {
        const glm::vec3 c(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0);
        auto offsetNow = [&]() -> std::optional<glm::vec3> {
            if (onObject && !target) return std::nullopt;  // the target went away: the move ends
            glm::vec3 s = cam->WorldToScreenPoint(onObject ? target->position() : point);
            return c - glm::vec3(s.x, s.y, 0);
        };
        std::optional<glm::vec3> offset = offsetNow();
        // Centred means a squared screen distance of 20 or less, about 4.5 pixels.
        while (offset && glm::dot(*offset, *offset) > 20) {
            // Slows the move at close zoom: a field of view of 10 halves the step, and from 20 up
            // it is full.
            const float f = std::min(cam->fieldOfView() / 20, 1.0f);
            rig->Translate(glm::vec3(-offset->x, 0, -offset->y) * f * moveSpeed * timeDelta * 0.5f, false);
            offset = offsetNow();
            if (OutOfBounds(rig->position())) {
                ClampRig();
                // The target cannot be centred from inside the bounds, so a zero offset ends the
                // loop instead of pushing at the edge forever.
                offset = glm::vec3(0.0f);
            }
            co_yield nullptr;
        }
    }
    // Cleared before the callback, which may start another focus; clearing afterwards would wipe
    // that one's handle. The callback also runs when the target vanished or the edge was reached.
    focusRoutine = {};
    if (callBack) callBack();
}

void CameraManager::UnSetTarget() {
    StopFocus();
    DropAutoTarget();
    SetBlur(false);
    engine::Transform* rig = Rig();
    // Only a photo brings the rig back to its saved pose; after a plain focus it stays where it
    // is. Time runs again before the return tweens are made, and the flag is read here before it
    // is cleared below.
    if (isPhotograph) {
        engine::Time::SetTimeScale(1);
        if (rig) {
            engine::DOKill(rig);
            engine::DOMove(rig, lastCameraPos, 0.5f).SetEase(engine::Ease::Linear);
            engine::DORotate(rig, lastRotation, 0.5f).SetEase(engine::Ease::Linear);
        }
    }
    isPhotograph = false;
    UIGlobal::isPhotograph = false;
}

// ---- close looks and scripted moves ----

void CameraManager::CloseLook(const glm::vec3& targetPos, int32_t distance, Action callBack) {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    // Touch input stays off until the tweens of BackFromCloseLook complete, not just until this
    // zoom ends.
    isBanCamera = true;
    ShowMask(true);
    StopFocus();
    mainCameraRecordRotation = cam->transform()->rotation();
    mainCameraRecordFov = cam->fieldOfView();
    auto follow = [this] { HeaderCameraFollowMainCamera(); };
    // Despite its name, distance is used as the field of view; 0 stands for the closest, minFOV.
    const float fov = distance != 0 ? static_cast<float>(distance) : minFOV;
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetOwner(this);
    seq.Append(engine::DOLookAt(cam->transform(), targetPos, 0.5f).OnUpdate(follow));
    seq.Join(engine::DOFieldOfView(cam, fov, 0.5f).OnComplete([this, callBack] {
        // The callback runs while the mask is still shown.
        if (callBack) callBack();
        ShowMask(false);
    }));
    isCameraCloseLook = true;
    UIManager::Instance()->HideLayer<MainLayer>();
}

void CameraManager::BackFromCloseLook(Action callback, bool isShowMainLayer) {
    engine::Camera* cam = mainCamera.get();
    // Without a close look to leave, nothing happens and the callback is not called.
    if (!isCameraCloseLook || !cam) return;
    ShowMask(true);
    auto follow = [this] { HeaderCameraFollowMainCamera(); };
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetOwner(this);
    seq.Append(engine::DORotateQuaternion(cam->transform(), mainCameraRecordRotation, 0.5f).OnUpdate(follow));
    seq.Join(engine::DOFieldOfView(cam, mainCameraRecordFov, 0.5f));
    // Input comes back only when the camera is in its recorded pose again, and a touch held
    // meanwhile must be pressed anew to drag.
    seq.OnComplete([this, callback] {
        isBanCamera = false;
        isTouchDown = false;
        ShowMask(false);
        if (callback) callback();
    });
    // Cleared at once and not on completion, so a second call during the return does nothing.
    isCameraCloseLook = false;
    engine::Log::Info("BackFromCloseLook");
    if (isShowMainLayer) UIManager::Instance()->ShowLayer<MainLayer>();
}

// Touch input stays on during this short turn, unlike in CloseLook and Move.
void CameraManager::CameraLookAt(const glm::vec3& targetPos, Action callback) {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    engine::DOLookAt(cam->transform(), targetPos, 0.2f)
        .SetOwner(this)
        .OnUpdate([this] { HeaderCameraFollowMainCamera(); })
        .OnComplete([callback] {
            if (callback) callback();
        });
}

// The target is not held to the bounds, and touch input is off until arrival. Without a rig the
// callback is not called.
void CameraManager::Move(const glm::vec3& targetPos, float duration, Action callBack) {
    engine::Transform* rig = Rig();
    if (!rig) return;
    isBanCamera = true;
    engine::DOMove(rig, targetPos, duration).SetOwner(this).OnComplete([this, callBack] {
        isBanCamera = false;
        if (callBack) callBack();
    });
}

// Tweens the main camera alone and lets the follow step bring the header camera along. The value
// is not held to minFOV and maxFOV.
void CameraManager::SetFov(float fov, float aniTime, Action callback) {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    engine::DOFieldOfView(cam, fov, aniTime)
        .SetOwner(this)
        .OnUpdate([this] { HeaderCameraFollowMainCamera(); })
        .OnComplete([callback] {
            if (callback) callback();
        });
}

void CameraManager::SetFov(float fov) {
    SetBothFov(fov);
    RaiseZoom();
}

// Resets the rig's place, the zoom of both cameras with its event, and the camera's own 45 degree
// tilt.
void CameraManager::ResetPosFov() {
    if (engine::Transform* rig = Rig()) rig->SetLocalPosition({-100, 86, -57});
    SetFov(25);
    transform()->SetLocalEulerAngles({45, 0, 0});
}

void CameraManager::SetBlur(bool isBlur) {
    if (engine::PostProcessStage* stage = postProcess.get()) stage->SetBlur(isBlur);
}

void CameraManager::ShowMask(bool show) {
    if (show) UIManager::Instance()->ShowLayer<MaskLayer>();
    else UIManager::Instance()->HideLayer<MaskLayer>();
}

}  // namespace game
