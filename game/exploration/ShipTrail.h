#pragma once
// The ship's engine trails: the normal pair, or the boosted pair once the
// move prop is used, shown while the ship's attack has no target.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class ShipTrail : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> normalNode;
    engine::Ref<engine::Transform> addSpeedNode;
    // 0 the right trail, 1 the left one.
    std::array<engine::Ref<engine::Transform>, 2> normalTrailArr;
    std::array<engine::Ref<engine::Transform>, 2> addSpeedTrailArr;
    bool isAddSpeed = false;

    void Init();
    // For the rest of the run.
    void ShowAddSpeedTrail();
    void ShowTrail() { SetTrails(true); }
    void HideTrail() { SetTrails(false); }

private:
    void SetTrails(bool on);
};

}  // namespace game
