#pragma once
// Builds Detour tiles from collected geometry with Recast. Engine-internal.

#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"

namespace engine {

struct NavLinkInput {
    glm::vec3 start{0.0f}, end{0.0f};
    bool bidirectional = true;
    unsigned int userId = 0;
};

struct NavBuildInput {
    NavGeometry geometry;
    std::vector<NavLinkInput> links;
    NavBuildSettings settings;
};

// The same geometry, links and settings: the same tiles come out.
bool SameInput(const NavBuildInput& a, const NavBuildInput& b);

namespace NavBuild {

// A new tiled mesh over the geometry's bounds, or null when nothing is
// walkable. Problems are appended to `log`.
dtNavMesh* BuildMesh(const NavBuildInput& in, std::string& log);
// Rebuilds the tiles of `mesh` that the area touches (the area grown by the
// tiles' border); tiles outside the mesh's grid are left alone.
void RebuildTiles(dtNavMesh* mesh, const NavBuildInput& in, const Bounds& area, std::string& log);

}  // namespace NavBuild

}  // namespace engine
