#include "game/architecture/ProductArchitecture.h"

#include "engine/core/Mathf.h"

namespace game {

float ProductionPerMinute(int32_t count, float time) {
    const float perMinute = 60.0f / time * static_cast<float>(count);
    return static_cast<float>(engine::Mathf::Round(static_cast<double>(perMinute), 1));
}

}  // namespace game
