#pragma once
// The defence part of a turret building, so far what the building sends it:
// the restore and the new level of each completion.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class Turret : public engine::Behaviour {
public:
    // The level the last completion reported; -1 before any.
    int32_t level = -1;

    void OnSetConstructInfo() {}
    void OnLevelUp(int32_t newLevel) { level = newLevel; }
};

}  // namespace game
