#pragma once
// Baked navigation meshes: the tiles a full build made, kept with the exact
// input they were made from, so that a later build of the same input loads
// them instead of running Recast again. The data build bakes the meshes the
// shipped game builds on its way to the station; any other input (another
// save's buildings, changed data) is built as before. Engine-internal.

#include <filesystem>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/nav/NavBuild.h"

namespace engine {

struct NavBakedMesh {
    std::string key;  // NavBake::Key of the input
    dtNavMeshParams params{};
    std::vector<std::string> tiles;  // Detour tile data, in the order the build added them
};

namespace NavBake {

// The input as bytes: equal bytes, equal input (floats bit for bit).
std::string Key(const NavBuildInput& in);
// The tiles of a mesh that NavBuild::BuildMesh made from `in`.
NavBakedMesh Capture(const NavBuildInput& in, const dtNavMesh& mesh);
// A mesh made of the baked tiles, as the build made it; null when Detour
// refuses the data.
dtNavMesh* Make(const NavBakedMesh& baked);

bool WriteFile(const std::filesystem::path& file, const std::vector<NavBakedMesh>& meshes, std::string& error);
// False with the reason in `error` when the file is not a bake of this
// build's format.
bool ReadFile(const std::filesystem::path& file, std::vector<NavBakedMesh>& meshes, std::string& error);

}  // namespace NavBake

}  // namespace engine
