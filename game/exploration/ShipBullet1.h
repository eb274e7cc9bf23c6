#pragma once
// The ship's bullet (and the bullet wingman's): it hurts monsters and attack
// objects and stops at stars, slowing meteorites and walls, with a spark.

#include "engine/physics/Contacts.h"
#include "game/exploration/BaseBullet.h"

namespace engine {
class Collider;
}

namespace game {

class ShipBullet1 : public BaseBullet, public engine::ITriggerHandler {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    // A spark of the bullet's kind at the point of the collider's box nearest the bullet.
    void ShowSpark(engine::Collider* collider);
};

}  // namespace game
