/*
 * Drives the workers of the lift machines. LiftMachineCtrl finds the worker's animator and picks
 * the clip it plays, while LiftMachineRole switches the sparks and their sound when animation
 * events call it by the names registered here.
 */
#include "game/architecture/LiftMachine.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/SoundManager.h"

namespace game {

ENGINE_REGISTER(LiftMachineRole) {
    r.Method("PlayEffect", &LiftMachineRole::PlayEffect);
    r.Method("HideEffect", &LiftMachineRole::HideEffect);
}
ENGINE_REGISTER_CLASS(LiftMachineCtrl);

void LiftMachineRole::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("effect", effect);
    v("isPlaySound", isPlaySound);
}

void LiftMachineRole::PlayEffect() {
    if (engine::GameObject* e = effect.get()) e->SetActive(true);
    if (isPlaySound) SoundManager::Instance()->Play("Electricity");
}

void LiftMachineRole::HideEffect() {
    // The sound is stopped only if a manager exists, so hiding the effect does not ask for one
    // otherwise.
    if (isPlaySound && SoundManager::HasInstance()) SoundManager::Instance()->Stop("Electricity");
    if (engine::GameObject* e = effect.get()) e->SetActive(false);
}

void LiftMachineCtrl::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("highDot", highDot);
    v("roleAni", roleAni);
}

// The saved reference comes first. The result is null when there is neither a reference nor a
// worker with an animator, so callers test it.
engine::Animator* LiftMachineCtrl::RoleAnimator() const {
    if (engine::Animator* a = roleAni.get()) return a;
    // A machine made in code (the lobby's) has no reference: its worker's animator.
    auto* role = gameObject()->GetComponentInChildren<LiftMachineRole>(true);
    return role ? role->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

void LiftMachineCtrl::Init(float /*high*/) {
    if (engine::Animator* a = RoleAnimator()) a->Play("work1");
}

void LiftMachineCtrl::PlayWork(bool isPlay) {
    engine::Animator* animator = RoleAnimator();
    if (!animator) return;
    // The random start point in the clip keeps machines started in the same frame from moving
    // alike.
    if (isPlay) animator->Play("work1", 0, engine::Random::value());
    else animator->Play("stand");
}

}  // namespace game
