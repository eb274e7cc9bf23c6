#pragma once
// A tile kit as data: the palette and the mesh set of the floor builder,
// with their templates and meshes, read from one JSON file:
//
//   {"material": "materials/floor.json",            (a material record)
//    "parts": {"squareLid": "parts/lid.json",       (a prefab file per part;
//              "cornerWalls": ["a.json", "b.json", "c.json"], ...},  lists for the arrays)
//    "palette": [{"templateName": "Floor", "template": "tiles/floor.json",
//                 "isFloor": true, "turns": 0, "needsFloor": false,
//                 "canRotate": false, "eraser": false, "isTriangle": false,
//                 "image": "floor"}, ...]}
//
// Paths are relative to the kit file, and so are the mesh and material paths
// inside the prefabs. The templates are made once, under an inactive root
// object, and copied from there.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/tilemap/TileTypes.h"

namespace TileMap3D {

struct TileKit {
    Ref<GameObject> templateRoot;
    std::vector<TileValues> palette;
    FloorMesh floorMesh;

    // The palette entry of this template name, or -1.
    int32_t IndexOf(const std::string& templateName) const;
};

// None when the file cannot be used; `errors` names the file and the key of
// every fault found (a missing part is left for the spawner's own check).
std::optional<TileKit> LoadTileKit(const std::filesystem::path& file, std::vector<std::string>& errors);

}  // namespace TileMap3D
