#pragma once
// The description and key figures of an architecture type in the build
// dialog, read from the type's level row with key "1".

#include <cstdint>
#include <string>

#include "game/config/ConfigEnums.h"

namespace game {

class BaseArchitecture;

struct FigureLine {
    bool shown = false;
    std::string label;
    std::string value;
    // The resource icon beside the value; -1 for none.
    int32_t icon = -1;
};

struct BuildFigures {
    bool setDescription = false;
    std::string description;
    FigureLine product;
    FigureLine storage;
};

// `first` is the type's first architecture.
BuildFigures BuildFiguresOf(ArchitectureType type, BaseArchitecture* first);

// A float in the general format with at most 7 significant digits (4, 8.6, 0.3333333).
std::string GeneralNumber(double value);

}  // namespace game
