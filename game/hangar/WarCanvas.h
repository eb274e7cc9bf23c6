#pragma once
// The health bar of a defense building, loaded from its template and hung
// 3 units above the building.

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class Behaviour;
}

namespace game {

class BaseCanvas;

// Asks for "Prefabs/Scene/Role/Canvas.prefab"; once it arrives (and the owner
// still lives) makes the bar under the owner at `offset`, initialised (hidden)
// and green, and keeps it in `slot`.
void LoadWarCanvas(engine::Behaviour* owner, engine::Ref<BaseCanvas>& slot, const glm::vec3& offset);

}  // namespace game
