#pragma once
// The construction lift machines around an architecture being built (the
// lobby has some too) and their workers, whose sparks animation events
// switch.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The worker of a lift machine: its spark effect and, for one worker of a
// machine, the sound that goes with it.
class LiftMachineRole : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effect;
    bool isPlaySound = false;

    // Shows the effect; plays "Electricity" when this worker has the sound.
    void PlayEffect();
    // Stops "Electricity" when this worker has the sound; hides the effect.
    void HideEffect();
    void VisitFields(engine::Visitor& v) override;
};

class LiftMachineCtrl : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> highDot;
    // The worker's animator.
    engine::Ref<engine::Animator> roleAni;

    // The worker starts working; the height is not used.
    void Init(float high);
    // The worker works or stands, out of step with the other machines.
    void PlayWork(bool isPlay);
    void VisitFields(engine::Visitor& v) override;

private:
    engine::Animator* RoleAnimator() const;
};

}  // namespace game
