#pragma once
// `station window` runs the window's own program, station-window beside this
// one, with the same arguments: a headless run then never loads the window's
// SDL2, OpenGL and font libraries.

namespace app {

// Replaces this process with station-window; returns (2, with the reason on
// standard error) only when that cannot be done.
int RunWindowProgram(char** argv);

}  // namespace app
