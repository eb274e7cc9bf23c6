#pragma once
// The saved civilisation level and its experience.

#include <cstdint>

#include "game/core/BaseData.h"

namespace game {

class WorldData : public BaseData<WorldData> {
public:
    // 0-based; shown as worldLevel + 1.
    int32_t worldLevel = 0;
    float worldLevelExp = 0;
    // Experience held back to be announced later.
    int32_t waitAddExp = 0;

    void VisitFields(engine::Visitor& v) {
        v("worldLevel", worldLevel);
        v("worldLevelExp", worldLevelExp);
        v("waitAddExp", waitAddExp);
    }
};

}  // namespace game
