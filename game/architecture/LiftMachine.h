#pragma once
// The lobby's lift machines and their workers, as far as the lobby drives them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// The worker of a lift machine: its effect and the sound that goes with it.
class LiftMachineRole : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effect;

    // Stops the worker's "Electricity" sound and hides its effect.
    void HideEffect();
    void VisitFields(engine::Visitor& v) override;
};

class LiftMachineCtrl : public engine::Behaviour {
public:
    // The worker's animator works or stands, out of step with the others.
    void PlayWork(bool isPlay);
};

}  // namespace game
