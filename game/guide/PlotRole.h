#pragma once
// A plot role model: its animation's events knock the effect on and off.
// PlotLoad brings the second worker to the station (nothing starts it).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PlotRole : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> knockEffect;
    engine::Ref<engine::Transform> knockEffectPos;

    void Awake() override;
    void OnAnimEvent(const std::string& anim);
};

class PlotLoad : public engine::Behaviour {
public:
    engine::Routine CreateRole();
};

}  // namespace game
