#include "game/tilemap/TileTypes.h"

#include <algorithm>

namespace TileMap3D {

void Matrices::Initialize(int32_t width, int32_t depth, int32_t height) {
    matrix.assign(static_cast<size_t>(std::max(0, width)), AxisX{});
    for (auto& x : matrix) {
        x.z.assign(static_cast<size_t>(std::max(0, depth)), AxisZ{});
        for (auto& z : x.z) z.y.assign(static_cast<size_t>(std::max(0, height)), AxisY{});
    }
}

std::string FloorMesh::FirstMissing() const {
    auto one = [](const Ref<GameObject>& r) { return !r; };
    auto any = [](const std::vector<Ref<GameObject>>& list) {
        for (const auto& r : list)
            if (!r) return true;
        return false;
    };
    if (one(squareLid)) return "the Square Lid Mesh!";
    if (one(squareBottom)) return "the Square Bottom Mesh!";
    if (any(cornerWalls)) return "a Corner Wall Mesh!";
    if (one(cornerLid)) return "the Corner Lid Mesh!";
    if (one(cornerBottom)) return "the Corner Bottom Mesh!";
    if (any(straightWalls)) return "a Straight Wall Mesh!";
    if (one(straightBottom)) return "the Straight Bottom Mesh!";
    if (any(curvedWalls)) return "a Curved Wall Mesh!";
    if (any(curveLids)) return "a Curved Lid Mesh!";
    if (any(curveBottoms)) return "a Curved Bottom Mesh!";
    if (any(halfBottoms)) return "a Half Bottom Mesh!";
    if (any(diagonalWalls)) return "a Diagonal Wall Mesh!";
    if (any(diagonalLids)) return "a Diagonal Lid Mesh!";
    if (any(diagonalBottoms)) return "a Diagonal Bottom Mesh!";
    return {};
}

}  // namespace TileMap3D
