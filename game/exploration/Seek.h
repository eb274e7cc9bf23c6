#pragma once
// The monsters' chase: the engine's Seek that ends on arrival only when the
// monster's attack is ready, so a monster on cooldown keeps following the
// ship even when it is close. Registered under the engine task's name.

#include "engine/bt/MovementTasks.h"

namespace game {

class BaseMonster;

class Seek : public engine::bt::Seek {
public:
    engine::bt::SharedGameObject selfObject;
    // Not read: the tree decides the attack distance.
    engine::bt::SharedFloat attackDistance;
    engine::Ref<BaseMonster> monster;

    void VisitFields(engine::Visitor& v) override;
    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game
