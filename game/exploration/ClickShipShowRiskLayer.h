#pragma once
// On the station ship's model: a tap on it is the main screen's explore entry.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class ClickShipShowRiskLayer : public engine::Behaviour {
public:
    glm::vec3 lastMosePos{0, 0, 0};

    void OnMouseDown();
    void OnMouseUp();
};

}  // namespace game
