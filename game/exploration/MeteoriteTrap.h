#pragma once
// A slowing meteorite: it tumbles for ever (also after the level stops);
// the ship that hits it flies slower from then on, and it breaks.

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/Contacts.h"
#include "game/exploration/Wormhole.h"

namespace game {

class MeteoriteTrap : public BaseTrap, public engine::ICollisionHandler {
public:
    static constexpr const char* BombEffectSign = "MeteoriteBombEffect";
    static constexpr const char* BombEffectPath = "Prefabs/Level/Env/MeteoriteBombEffect";

    // The share of speed the ship loses, 0 to 1.
    float reduceSpeed = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> bombEffect;
    // Degrees per frame about its own axes.
    glm::vec3 randomRot{0, 0, 0};

    void Init() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Die();
    void DestroySelf(float delay);
    void VisitFields(engine::Visitor& v) override;

    // A tumble of up to r in [0.2, 0.4] degrees per frame on each axis.
    static glm::vec3 RandomRot();
    // The break of a meteorite: "die" at double speed, its collider off, the
    // pooled burst at its place; burst and meteorite go when the clip ends.
    // Answers the burst.
    static engine::GameObject* Break(engine::Behaviour& meteorite, engine::Animator* animator);

private:
    // A second contact in the same step neither slows nor breaks again.
    bool mBroken = false;
};

}  // namespace game
