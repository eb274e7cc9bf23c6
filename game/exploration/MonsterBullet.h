#pragma once
// The ranged monsters' bullet: it hurts the ship and the shield and stops at
// stars, meteorites and walls, each with a spark; anything else it passes
// through. A bullet not yet launched hurts nothing.

#include <glm/glm.hpp>

#include "engine/physics/Contacts.h"
#include "game/exploration/BaseBullet.h"

namespace engine {
class Collider;
}

namespace game {

class MonsterBullet : public BaseBullet, public engine::ITriggerHandler {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    // A spark of the bullet's kind at the collider's point nearest the bullet; answers the point.
    glm::vec3 PlaySpark(engine::Collider* collider);
};

}  // namespace game
