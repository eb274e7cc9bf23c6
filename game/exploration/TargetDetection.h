#pragma once
// A goal zone of the guided novice level: the ship's entry hides the goal's
// tip, moves the guide on where the goal says and switches the zone off.

#include "engine/core/Component.h"
#include "engine/physics/Contacts.h"

namespace game {

class TargetDetection : public engine::Behaviour, public engine::ITriggerHandler {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
