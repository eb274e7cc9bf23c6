#include "game/architecture/LiftMachine.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

ENGINE_REGISTER_CLASS(LiftMachineRole);
ENGINE_REGISTER_CLASS(LiftMachineCtrl);

void LiftMachineRole::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("effect", effect);
}

void LiftMachineRole::HideEffect() {
    for (auto* source : gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
        if (source->isPlaying() && source->clip() && source->clip()->name() == "Electricity") source->Stop();
    if (engine::GameObject* e = effect.get()) e->SetActive(false);
}

void LiftMachineCtrl::PlayWork(bool isPlay) {
    auto* role = gameObject()->GetComponentInChildren<LiftMachineRole>(true);
    auto* animator = role ? role->gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    if (isPlay) animator->Play("work1", 0, engine::Random::value());
    else animator->Play("stand");
}

}  // namespace game
