#pragma once
// `station window` runs the window's own program, station-window beside this
// one, with the same arguments: a headless run then never loads the window's
// SDL2, OpenGL and font libraries.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The arguments station-window gets: those of this program, but with a save
// folder made here already (`madeSave`, from --save-from) given as --save
// and the prepared save left out, so that it is imported once.
std::vector<std::string> WindowArguments(char** argv, const std::filesystem::path& madeSave);
// Replaces this process with station-window; returns (2, with the reason on
// standard error) only when that cannot be done.
int RunWindowProgram(char** argv, const std::filesystem::path& madeSave);

}  // namespace app
