#pragma once
// An ore rock: the ship shoots it apart, and it drops one ore pickup per
// entry of its list around itself, each with that entry's ore.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/exploration/BaseShipAttackObj.h"

namespace game {

class MeteoriteMine : public BaseShipAttackObj {
public:
    // One entry per pickup dropped: its ore amount.
    std::vector<int32_t> metalArr;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> bombEffect;
    // Degrees per frame about its own axes.
    glm::vec3 randomRot{0, 0, 0};

    void Init() override;
    void Update() override;
    void Hurt(int32_t attack) override;
    void CreatSomeMetalMine();
    void Die();
    // A point within 20 units of the rock, on its plane.
    glm::vec3 GetRandomPos() const;
    void DestroySelf(float delay);
    void VisitFields(engine::Visitor& v) override;
};

}  // namespace game
