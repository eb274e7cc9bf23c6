#pragma once
// The monsters' range test: the engine's WithinDistance, except that a
// near attacker whose attack is cooling down finds nothing in range, so its
// tree does not start another attack. Registered under the engine task's
// name. The objects collected on every tick come from the sphere query,
// with usePhysics2D too (it only flattens the distances).

#include "engine/bt/PerceptionTasks.h"

namespace game {

class BaseMonster;

class WithinDistance : public engine::bt::WithinDistance {
public:
    engine::bt::SharedGameObject selfObject;
    engine::Ref<BaseMonster> monster;

    void VisitFields(engine::Visitor& v) override;
    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game
