/*
 * Plays named animation states on the clerk whose node CounterMan stores in `role`; PlayHappy also
 * starts a timed return to standing.
 */
#include "game/economy/CounterManManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_REGISTER_CLASS(CounterManManager);
ENGINE_REGISTER_CLASS(CounterMan);

void CounterManManager::Play(const char* state) {
    engine::Transform* clerk = role.get();
    // Requests made before CounterMan::Start has set `role` do nothing.
    if (!clerk) return;
    auto* ani = clerk->gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (ani) ani->Play(state);
}

void CounterManManager::PlayHappy() {
    Play("juqing4");
    // Each cheer waits its own 4 s.
    StartCoroutine(StandLater());
}

engine::Routine CounterManManager::StandLater() {
    // Later calls do not reset a running wait: cheers at 0 s and 3 s bring the stand at 4 s and 7
    // s.
    co_yield engine::WaitForSeconds(4);
    PlayStand();
}

void CounterManManager::PlayTalk() { Play("juqing6"); }

void CounterManManager::PlayStand() { Play("stand"); }

void CounterMan::Start() { CounterManManager::Instance()->role = transform(); }

}  // namespace game
