#pragma once
// The simple models of data/art/meshes.json: each name is a list of coloured
// primitives (boxes, cylinders, cones, spheres); a name with "levels" gives
// one mesh per level, parts growing and joining as the level rises.
//
//   {"meshes": {NAME: {"levels": N, "parts": [
//       {"shape": "box", "at": [x, y, z], "size": [sx, sy, sz], "color": "#RRGGBB",
//        "grow": [gx, gy, gz], "fromLevel": L}, ...]}}}
//
// "at" is the centre of the part's base; "grow" is added to the size per
// level; a part with "fromLevel" is there from that level on. Built into
// <install>/Resources/Meshes/NAME.json, or NAME/<level>.json for each level.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/mesh/Mesh.h"

namespace tools {

struct ArtMeshSet {
    // Mesh path under Meshes/ (e.g. "Build/keyanshi/3", "Role/Role_1") -> mesh.
    std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
};

// Throws std::runtime_error naming the mesh, part and key.
ArtMeshSet BuildArtMeshes(const nlohmann::json& j);
ArtMeshSet LoadArtMeshes(const std::filesystem::path& file);
// Writes every mesh as a mesh file below `meshesFolder`; false with `error`.
bool WriteArtMeshes(const ArtMeshSet& set, const std::filesystem::path& meshesFolder, std::string& error);

}  // namespace tools
