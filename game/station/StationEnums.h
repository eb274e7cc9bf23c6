#pragma once
// Enumerations of the station buildings that saved records hold as numbers.

#include <cstdint>

namespace game {

// Work state of a built building.
enum class MachineState : int32_t {
    Building = 0,
    Working = 1,
    Free = 2,
    OpenDoor = 3,
    CloseDoor = 4,
    Badly = 5,
    Mild = 6,
};

// Kind of a floating crystal.
enum class FloatingType : int32_t { MetalNone = 0, Metal1 = 1, Metal2 = 2, Metal3 = 3, Metal4 = 4 };

}  // namespace game
