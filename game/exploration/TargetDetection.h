#pragma once
// A goal zone of the guided level: the ship entering it closes its tip and
// moves the guide on, by the target named in the zone's own name.

#include "engine/core/Component.h"
#include "engine/physics/Contacts.h"

namespace game {

class TargetDetection : public engine::Behaviour, public engine::ITriggerHandler {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
