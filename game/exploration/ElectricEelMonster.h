#pragma once
// The electric eel: every attack request restarts its attack and cooldown;
// its charge ball comes back once the cooldown of the shot has passed.

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "game/exploration/BaseMonster.h"
#include "game/exploration/MonsterPropertyKinds.h"

namespace game {

class ElectricEelMonster : public BaseMonster {
public:
    // Length of the attack window an attack opens.
    static constexpr float AttackWindow = 2.0f;

    engine::Ref<ElectricEelProprety> electricEelProperty;
    // The charge ball, shown while the eel is ready.
    engine::Ref<engine::GameObject> showBullet;
    engine::Ref<engine::Transform> bulletPoint;

    void Init() override;
    void Update() override;
    void Hurt(int32_t blood) override;
    void SetAloneProperty(MonsterProprety* newProperty) override;
    void Skill() override {}
    void Die() override;
    void Attack() override;
    void RemoveSelf() override;
    void LaunchBullet() override;

    void CreateBullet();

private:
    engine::Routine ShowBullet();
    glm::vec3 mBallScale{1.0f};
};

}  // namespace game
