#pragma once
// Runs a floor-building script: places and deletes tiles on a grid, bakes
// floors, then merges the floors into one mesh and writes it as OBJ.
//
// Script lines (blank lines and "#" comments are skipped; cells count from 1):
//   kit PATH                     tile kit file, relative to the script (before grid)
//   grid WIDTH DEPTH FLOORS [CELL_SIZE [FLOOR_HEIGHT]]
//   floor N                      the floor being edited, from 0
//   select NAME [TURNS]          palette entry by template name, quarter turns
//   place X Z                    the selected entry at a cell
//   fill X1 Z1 X2 Z2             the selected entry over a rectangle of cells
//   delete X Z
//   bake [N]                     bakes floor N (default: the one being edited)
//   colliders on|off

#include <filesystem>
#include <iosfwd>
#include <string>

namespace TileMapTool {

struct Options {
    std::filesystem::path script;
    std::filesystem::path out;
    // The kit used when the script names none.
    std::filesystem::path kit;
};

// The run owns the engine's world and the log listener: it resets the world
// before and after, so it is for a process of its own (the tool, tests).
// Returns the process exit code: 0 when the OBJ file was written. Progress
// goes to `out`; errors, each naming the script line, and the builder's log
// lines go to `err`. Nothing is written on an error.
int RunScript(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace TileMapTool
