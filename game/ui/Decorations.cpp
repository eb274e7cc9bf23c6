/*
 * Small behaviours that animate and dress the scene: a sprite picker, the lobby with its ship and
 * lift machines, a guide-controlled disc, a plain spinner, idle decorations and a debug button.
 * LobbyCtrl publishes itself on GameMgr in Awake, which is how other code can reach it to start
 * the work animations or bring the ship in. The others act by themselves through engine callbacks,
 * except the sprite picker, which waits for a call.
 */
#include "game/ui/Decorations.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Renderer.h"
#include "engine/mesh/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/architecture/LiftMachine.h"
#include "game/core/GameMgr.h"
#include "game/core/SoundManager.h"
#include "game/core/UserData.h"
#include "game/guide/GuideManager.h"
#include "game/ui/CameraManager.h"

namespace game {

ENGINE_REGISTER_CLASS(SpriteSwap);
ENGINE_REGISTER_CLASS(LobbyCtrl);
ENGINE_REGISTER_CLASS(BigDisc);
ENGINE_REGISTER_CLASS(Rotate);
ENGINE_REGISTER_CLASS(DecorateCtrl);
ENGINE_REGISTER_CLASS(QABtnClick);

// ---- sprite picker ----

void SpriteSwap::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("sps", sps);
}

// Compares the part after the last slash and returns the whole path: "ui/icons/coin" is found as
// "coin". An extension is not stripped, so it would have to be in the name asked for. The first
// match wins.
std::optional<std::string> SpriteSwap::GetSprite(const std::string& spName) const {
    for (const auto& path : sps) {
        if (path.empty()) continue;
        const auto slash = path.find_last_of('/');
        if ((slash == std::string::npos ? path : path.substr(slash + 1)) == spName) return path;
    }
    return std::nullopt;
}

// An unknown name is logged and clears the sprite, so the previous picture does not stay. An Image
// is preferred; the SpriteRenderer is tried only without one.
void SpriteSwap::SetSprite(const std::string& spName) {
    const auto sprite = GetSprite(spName);
    if (!sprite) engine::Log::Error("找不到Sprite:" + spName);
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetSprite(sprite.value_or(""));
    else if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite.value_or("");
}

// ---- lobby ----

void LobbyCtrl::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("ship", ship);
    v("LiftMachines", LiftMachines);
    v("animators", animators);
}

// Without a ship or its body mesh the material stays null and SetShipShader does nothing. The
// closing call puts machines and roles into their standing pose.
void LobbyCtrl::Awake() {
    GameMgr::Instance()->LobbyCtrl = engine::Ref<LobbyCtrl>(this);
    if (engine::Transform* s = ship.get()) {
        if (engine::Transform* body = s->Find("feichuan8_new"))
            if (auto* renderer = body->gameObject()->GetComponent<engine::MeshRenderer>())
                shipMaterial = renderer->material();
        shipAnimator = engine::Ref<engine::Animator>(s->gameObject()->GetComponent<engine::Animator>());
    }
    PlayWork(false);
}

void LobbyCtrl::PlayWork(bool isPlay) {
    if (engine::Transform* machines = LiftMachines.get()) {
        for (engine::Transform* machine : machines->Children()) {
            auto* role = machine->gameObject()->GetComponentInChildren<LiftMachineRole>(true);
            auto* roleAnimator = role ? role->gameObject()->GetComponent<engine::Animator>() : nullptr;
            if (auto* animator = machine->gameObject()->GetComponent<engine::Animator>()) {
                // A random start point keeps the machines from working in step.
                if (isPlay) animator->Play("work", 0, engine::Random::value());
                else animator->Play("stand");
            }
            // Effects are only hidden here, on stopping; starting work does not switch them on
            // from this method.
            if (!isPlay && role) role->HideEffect();
            if (roleAnimator) roleAnimator->Play(isPlay ? "work1" : "stand");
            if (auto* ctrl = machine->gameObject()->GetComponent<LiftMachineCtrl>()) ctrl->PlayWork(isPlay);
        }
    }
    for (const auto& ref : animators) {
        engine::Animator* animator = ref.get();
        if (!animator) continue;
        if (isPlay) {
            animator->Play("work");
        } else {
            animator->Play("stand");
            if (auto* role = animator->gameObject()->GetComponent<LiftMachineRole>()) role->HideEffect();
        }
    }
}

void LobbyCtrl::SetShipShader(float num) {
    if (shipMaterial) shipMaterial->SetFloat("_DisVal", num);
}

// Arrival starts a one-second countdown that Update writes to the material; the value is set to 1
// at once, so no frame shows the old one. Leaving only plays its animation and sound and does not
// touch a countdown still running.
void LobbyCtrl::SetShipActive(bool isActive) {
    if (isActive) {
        if (engine::Animator* a = shipAnimator.get()) a->Play("ship_stand");
        SoundManager::Instance()->Play("ShipJoin");
        shipShaderTimer = 1;
        isStartShipShaderAni = true;
        SetShipShader(1);
    } else {
        if (engine::Animator* a = shipAnimator.get()) a->Play("ship_leave");
        SoundManager::Instance()->Play("ShipLeave");
    }
}

void LobbyCtrl::Update() {
    if (!isStartShipShaderAni) return;
    shipShaderTimer -= engine::Time::deltaTime();
    SetShipShader(shipShaderTimer);
    // The last step can overshoot: 0.01 left and a frame of 0.016 s give -0.006, so the value is
    // set to exactly 0 at the end.
    if (shipShaderTimer <= 0) {
        isStartShipShaderAni = false;
        SetShipShader(0);
    }
}

void LobbyCtrl::CameraLookShip() { CameraManager::Instance()->SetTarget(ship.get(), false, false); }

// ---- disc and spinners ----

void BigDisc::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("RotateSpeed", RotateSpeed);
}

// If the guide step was completed earlier, the disc turns from the start; otherwise it waits for
// OnEventGuideMainStepOver. Nothing here stops it again.
void BigDisc::Awake() { isRotate = GuideManager::Instance()->IsCompleteMainGuide(GuideMainStep::PlatformVisit); }

void BigDisc::Update() {
    // RotateSpeed is in degrees per second, whatever the frame rate.
    if (isRotate) transform()->Rotate({0, RotateSpeed * engine::Time::deltaTime(), 0});
}

void BigDisc::OnEventGuideMainStepOver(int32_t mainId, int32_t) {
    if (mainId == static_cast<int32_t>(GuideMainStep::PlatformVisit)) isRotate = true;
}

// The angles are read once and then kept here, so x and z hold their starting values and any later
// change to the rotation from outside is overwritten by Update.
void Rotate::Start() { angle = transform()->eulerAngles(); }

void Rotate::Update() {
    // 100 degrees a second, a full turn in 3.6 s.
    angle.y += engine::Time::deltaTime() * 100;
    transform()->SetEulerAngles(angle);
}

// Gives each child with an animator a random start point, so that identical decorations do not
// move in unison.
void DecorateCtrl::Start() {
    for (engine::Transform* child : transform()->Children())
        if (auto* animator = child->gameObject()->GetComponent<engine::Animator>())
            animator->Play("stand", 0, engine::Random::value());
}

void QABtnClick::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    // Without the debug_tools setting, which defaults to false, no listener is added and the
    // button has no effect from here.
    if (!button || !engine::Settings::GetBool("debug_tools", false)) return;
    button->onClick().AddListener([] { UserData::Instance()->technologyLevel += 5; });
}

}  // namespace game
