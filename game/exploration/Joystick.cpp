/*
 * Turns touches into movement events. A press places the stick under the finger, a drag moves the
 * handle within maxRadius and turns the arrow, and letting go resets both and starts a glide.
 * Update sends the direction at full strength while dragging and at a falling strength during the
 * glide, copying it to RiskGlobal::slideDir. Nothing is sent before the first press or before the
 * level has started.
 */
#include "game/exploration/Joystick.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/EventManager.h"
#include "game/exploration/LevelManager.h"
#include "game/exploration/LevelWarLayer.h"
#include "game/exploration/RiskGlobal.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER_CLASS(Joystick);

namespace {

engine::RectTransform* RectAt(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    return t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
}

// Normalizing a zero vector would divide by zero and give NaN, so zero is returned as it is.
glm::vec2 Normalized(glm::vec2 v) { return v == glm::vec2(0) ? v : glm::normalize(v); }

}  // namespace

void Joystick::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("maxRadius", maxRadius);
}

void Joystick::FindParts() {
    // The parts are looked up once; OnPointerDown calls this too, in case it comes before Awake.
    if (backGround) return;
    backGround = RectAt(transform(), "backGround");
    handle = RectAt(transform(), "backGround/handle");
    direction = RectAt(transform(), "backGround/direction");
}

void Joystick::Awake() {
    FindParts();
    if (direction) direction->gameObject()->SetActive(false);
    if (backGround) backGround->gameObject()->SetActive(false);
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) {
    FindParts();
    if (!isStart) {
        isStart = true;
        if (LevelWarLayer* hud = UIManager::Instance()->GetLayer<LevelWarLayer>()) hud->UpdateStartText(false);
    }
    if (!backGround) return;
    backGround->gameObject()->SetActive(true);
    // A press brings the game back to normal speed, whether it was slowed or stopped.
    if (engine::Time::timeScale() != 1) engine::Time::SetTimeScale(1);
    const engine::Camera* cam = eventData.pressEventCamera;
    glm::vec3 point(eventData.position, backGround->position().z);
    if (cam) {
        // ScreenToWorldPoint needs a depth, so the background's own depth is used and it stays on
        // its plane. Without a camera the screen position serves directly as the world position.
        point.z = cam->WorldToScreenPoint(backGround->position()).z;
        point = cam->ScreenToWorldPoint(point);
    }
    backGround->SetPosition(point);
    mDraging = true;
    RiskGlobal::iSDraging = true;
}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
    if (!LevelManager::Instance()->IsLevelStart() || !backGround || !handle) return;
    const glm::vec2 centre = engine::RectTransformUtility::WorldToScreenPoint(eventData.pressEventCamera, backGround->position());
    const glm::vec2 offset = eventData.position - centre;
    // The handle follows the finger up to maxRadius: with a radius of 100, an offset of (300, 400)
    // has length 500 and becomes (60, 80).
    handle->SetLocalPosition(glm::vec3(Normalized(offset) * std::min(glm::length(offset), maxRadius), 0));
    UpdateDiretionArrow(offset);
}

void Joystick::UpdateDiretionArrow(glm::vec2 offset) {
    if (offset == glm::vec2(0) || !direction) return;
    direction->gameObject()->SetActive(true);
    // The clamp keeps rounding from pushing acos out of its domain. acos covers only 0 to 180
    // degrees, so the sign comes from y: straight up gives 90, straight down -90.
    float angle = glm::degrees(std::acos(std::clamp(Normalized(offset).x, -1.0f, 1.0f)));
    if (offset.y <= 0) angle = -angle;
    direction->SetLocalEulerAngles({0, 0, angle});
}

void Joystick::OnPointerUp(engine::PointerEventData&) { LetGo(); }

void Joystick::OnDisable() {
    // Only a drag cut short is ended here; otherwise each disable would start a glide.
    if (mDraging) LetGo();
}

void Joystick::LetGo() {
    if (direction) direction->gameObject()->SetActive(false);
    if (backGround) backGround->SetLocalPosition({0, 0, 0});
    if (handle) handle->SetLocalPosition({0, 0, 0});
    mDraging = false;
    RiskGlobal::iSDraging = false;
    // Starts the glide that Update plays out with the last joystickValue.
    inertanceTime = RiskGlobal::inertiaTime;
    if (backGround) backGround->gameObject()->SetActive(false);
}

void Joystick::Update() {
    if (!isStart || !LevelManager::Instance()->IsLevelStart()) return;
    EventManager* em = EventManager::Instance();
    if (mDraging) {
        // Only the direction counts, not how far the handle is pulled; a handle still at the
        // centre gives zero.
        joystickValue = handle ? Normalized(handle->anchoredPosition()) : glm::vec2(0);
        em->TriggerEvent(RiskEvent::EventJoystick, joystickValue, 1.0f);
        RiskGlobal::slideDir = joystickValue;
    }
    // The glide: the last direction with a strength falling to 0.
    const float t = inertanceTime;
    // Below zero the glide is over and its last event has been sent.
    if (t < 0) return;
    // Taken before this frame's time is subtracted, so a glide starts at strength 1; with an
    // inertiaTime of 0.5 and 0.25 left it is 0.5.
    float strength = t / RiskGlobal::inertiaTime;
    const float dt = engine::Time::deltaTime();
    inertanceTime = t - dt;
    // Ends the glide with an explicit 0, so listeners are not left with a small remaining
    // strength.
    if (inertanceTime <= 0) strength = 0;
    if (mDraging) inertanceTime -= dt;
    em->TriggerEvent(RiskEvent::EventJoystick, joystickValue, strength);
    RiskGlobal::slideDir = joystickValue;
}

}  // namespace game
