#pragma once
// On each of the ship's two range spheres: what enters and may be shot joins
// the ship's near or far queue.

#include "engine/core/Component.h"
#include "engine/physics/Contacts.h"

namespace game {

class ShipAttack;

class AddAttackQueue : public engine::Behaviour, public engine::ITriggerHandler {
public:
    bool isFar = false;
    engine::Ref<game::ShipAttack> shipAttack;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
