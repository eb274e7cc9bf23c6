#pragma once
// The description and key figures of an architecture type in the build
// dialog, read from the type's level row with key "1", and the comparison
// rows of the upgrade dialog.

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

// One comparison row of the upgrade dialog: the figure at the current level
// and at the next.
struct CompareLine {
    bool shown = false;
    std::string title;
    std::string cur;
    std::string next;
    // The resource icon of the row; -1 for none.
    int32_t icon = -1;
};

struct UpLevelFigures {
    // False for the kinds whose rows the dialog leaves as they were.
    bool changed = false;
    CompareLine tip1;
    CompareLine tip2;
};

// The upgrade dialog's rows for the architecture's current and next level.
UpLevelFigures UpLevelFiguresOf(BaseArchitecture* architecture);

// The picture of a type at a model stage.
std::string LevelPicturePath(ArchitectureType type, int32_t stage);

// A float in the general format with at most 7 significant digits (4, 8.6, 0.3333333).
std::string GeneralNumber(double value);

}  // namespace game
