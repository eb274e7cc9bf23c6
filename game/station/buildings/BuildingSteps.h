#pragma once
// Steps several buildings share.

#include <cstdint>
#include <functional>

#include "game/core/ResEnum.h"

namespace engine {
class Transform;
}

namespace game {

class BaseBuilding;

// Runs `then` once both models of `building` exist; nothing when the
// building is destroyed first.
void WaitForModels(BaseBuilding* building, std::function<void()> then);

// Flies `amount` spar from `from` to the top bar in `icons` icons (drawn as
// `icon`), crediting each arriving part to the metal store; without the fly
// layer, all at once.
void FlyMetal(engine::Transform* from, int32_t amount, int32_t icons, std::function<void(int32_t)> onPart = nullptr,
              ResEnum icon = ResEnum::Spar);

}  // namespace game
