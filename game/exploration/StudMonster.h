#pragma once
// The stud: winds up, charges along its heading and slows as the charge runs
// out; a contact ends the charge or throws it back.

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/physics/Contacts.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/MonsterPropertyKinds.h"

namespace game {

class StudMonster : public BaseMonster, public engine::ICollisionHandler {
public:
    // Charge time left and its direction.
    float recodeBumpTime = 0;
    glm::vec3 bumpDirection{0.0f};
    // Charging.
    bool isUnderAttack = false;
    float reboundSpeed = 0;
    // Rebound time left and its direction.
    float recodeReboundTime = 0;
    glm::vec3 direction{0.0f};
    engine::Ref<StudProperty> studProperty;

    void Init() override;
    void Update() override;
    void Hurt(int32_t blood) override;
    void SetAloneProperty(MonsterProprety* newProperty) override;
    void Skill() override;
    void Die() override;
    void Attack() override { Skill(); }
    void RemoveSelf() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Charge();
};

}  // namespace game
