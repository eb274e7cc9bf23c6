#pragma once
// The turtle: hurts on contact and is pushed back by it with a fading speed.

#include <glm/glm.hpp>

#include "engine/physics/Contacts.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/MonsterPropertyKinds.h"

namespace game {

class TurtleMonster : public BaseMonster, public engine::ICollisionHandler {
public:
    float reboundSpeed = 0;
    float recodeReboundTime = 0;
    glm::vec3 direction{0.0f};
    engine::Ref<TurtleProprety> turtleProperty;

    void Init() override;
    void Update() override;
    void Hurt(int32_t blood) override;
    void Die() override;
    void Attack() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void PushBack(const glm::vec3& from);
};

}  // namespace game
