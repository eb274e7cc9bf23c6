#pragma once
// The cell store, the palette entry and the mesh set of the floor builder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/mesh/Material.h"

namespace TileMap3D {

// A turn about the up axis, as tiles and their parts are turned.
inline glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

using engine::GameObject;
using engine::Ref;

class Floor;

// One cell: a floor tile and a decoration standing on it.
struct AxisY {
    bool hasTile = false;
    Ref<GameObject> tile;
    Ref<GameObject> obj;
    // The tile's floor component, kept for neighbour scans (each reads 26
    // cells); it answers only while it still is the tile's first live one.
    Ref<Floor> floor;
};

// One depth row of cells, one per floor.
struct AxisZ {
    std::vector<AxisY> y;
};

// One column along x, one row per depth step.
struct AxisX {
    std::vector<AxisZ> z;
};

// Cells indexed (x, depth row, floor), each from 0. No range checks: callers
// stay inside the sizes given to Initialize.
class Matrices {
public:
    std::vector<AxisX> matrix;

    void Initialize(int32_t width, int32_t depth, int32_t height);
    void SetTile(int32_t x, int32_t z, int32_t y, bool has) { Cell(x, z, y).hasTile = has; }
    void SetTileObject(int32_t x, int32_t z, int32_t y, GameObject* _tile) {
        AxisY& c = Cell(x, z, y);
        c.tile = _tile;
        c.floor.reset();
    }
    // Keeps the floor component of the cell's tile for GetTileFloor.
    void SetTileFloor(int32_t x, int32_t z, int32_t y, Floor* floor);
    void SetObject(int32_t x, int32_t z, int32_t y, GameObject* _object) { Cell(x, z, y).obj = _object; }
    bool GetTile(int32_t x, int32_t z, int32_t y) const { return Cell(x, z, y).hasTile; }
    GameObject* GetTileObject(int32_t x, int32_t z, int32_t y) const { return Cell(x, z, y).tile.get(); }
    GameObject* GetObject(int32_t x, int32_t z, int32_t y) const { return Cell(x, z, y).obj.get(); }
    // The cell's tile's floor component (its first live one), or null.
    Floor* GetTileFloor(int32_t x, int32_t z, int32_t y) const;

    // The sizes the store was built with (0 before Initialize).
    int32_t Width() const { return static_cast<int32_t>(matrix.size()); }
    int32_t Depth() const { return matrix.empty() ? 0 : static_cast<int32_t>(matrix[0].z.size()); }
    int32_t Floors() const {
        return matrix.empty() || matrix[0].z.empty() ? 0 : static_cast<int32_t>(matrix[0].z[0].y.size());
    }

private:
    AxisY& Cell(int32_t x, int32_t z, int32_t y) {
        return matrix[static_cast<size_t>(x)].z[static_cast<size_t>(z)].y[static_cast<size_t>(y)];
    }
    const AxisY& Cell(int32_t x, int32_t z, int32_t y) const {
        return matrix[static_cast<size_t>(x)].z[static_cast<size_t>(z)].y[static_cast<size_t>(y)];
    }
};

// A palette entry.
struct TileValues {
    Ref<GameObject> tileTemplate;
    std::string templateName;
    std::string image;  // the picture's asset name, for the editing tool
    bool canRotate = false;
    int32_t turns = 0;
    bool isFloor = false;
    bool needsFloor = false;
    bool eraser = false;
    bool isTriangle = false;
};

// The part templates that floor tiles copy. A part is an object template
// (an object kept as a template, usually inactive under a template root).
struct FloorMesh {
    std::shared_ptr<engine::Material> material;
    Ref<GameObject> squareLid;
    Ref<GameObject> squareBottom;
    std::vector<Ref<GameObject>> cornerWalls = std::vector<Ref<GameObject>>(3);
    Ref<GameObject> cornerLid;
    Ref<GameObject> cornerBottom;
    std::vector<Ref<GameObject>> straightWalls = std::vector<Ref<GameObject>>(4);
    Ref<GameObject> straightBottom;
    std::vector<Ref<GameObject>> curvedWalls = std::vector<Ref<GameObject>>(6);
    std::vector<Ref<GameObject>> curveLids = std::vector<Ref<GameObject>>(2);
    std::vector<Ref<GameObject>> curveBottoms = std::vector<Ref<GameObject>>(2);
    std::vector<Ref<GameObject>> halfBottoms = std::vector<Ref<GameObject>>(2);
    std::vector<Ref<GameObject>> diagonalWalls = std::vector<Ref<GameObject>>(5);
    std::vector<Ref<GameObject>> diagonalLids = std::vector<Ref<GameObject>>(5);
    std::vector<Ref<GameObject>> diagonalBottoms = std::vector<Ref<GameObject>>(5);

    // The text of the first missing part, in declared order ("" when every
    // part is there). A destroyed template counts as missing.
    std::string FirstMissing() const;
    // Every part is there (FirstMissing() is "").
    bool Complete() const;
    // The same material and, in every slot, a handle made from the same part
    // (false may still hold the same parts).
    bool SameParts(const FloorMesh& other) const;
};

}  // namespace TileMap3D
