#pragma once
// A torpedo trap: it explodes once, when the ship runs into it or when the
// ship's bullets take its health; the ship takes the damage only when it is
// inside the blast.

#include <cstdint>

#include "engine/physics/Contacts.h"
#include "game/exploration/BaseShipAttackObj.h"

namespace game {

class TorpedoTrap : public BaseShipAttackObj, public engine::ICollisionHandler {
public:
    // Damage to the ship.
    int32_t attack = 0;
    // Blast radius, world units.
    float bombArea = 0;
    engine::Ref<engine::Animator> animator;
    bool isBomb = false;

    void Init() override;
    // No bar and no flash: the hits only count down to the blast.
    void Hurt(int32_t damage) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Bomb();
    void Die();
    void DestroySelf(float delay);
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
