/*
 * Sizes the floor builder's cell store and checks its mesh set for missing or differing parts.
 * Complete and SameParts walk the slots through Singles and Lists, while FirstMissing names each
 * slot itself to choose its text. A new part slot therefore has to be added to one of the two
 * helpers and to FirstMissing, or the checks disagree.
 */
#include "game/tilemap/TileTypes.h"

#include <algorithm>
#include <array>

namespace TileMap3D {

// Old cells are replaced, not kept, so a second call empties the store. Negative sizes count as 0;
// sizes 2, 3 and 1 give six empty cells.
void Matrices::Initialize(int32_t width, int32_t depth, int32_t height) {
    matrix.assign(static_cast<size_t>(std::max(0, width)), AxisX{});
    for (auto& x : matrix) {
        x.z.assign(static_cast<size_t>(std::max(0, depth)), AxisZ{});
        for (auto& z : x.z) z.y.assign(static_cast<size_t>(std::max(0, height)), AxisY{});
    }
}

namespace {
// The single slots and the lists of the set, in declared order.
std::array<const Ref<GameObject>*, 5> Singles(const FloorMesh& m) {
    // The pointers lead into the given set, so they are good only while it lives.
    return {&m.squareLid, &m.squareBottom, &m.cornerLid, &m.cornerBottom, &m.straightBottom};
}
std::array<const std::vector<Ref<GameObject>>*, 9> Lists(const FloorMesh& m) {
    return {&m.cornerWalls,  &m.straightWalls, &m.curvedWalls,   &m.curveLids,      &m.curveBottoms,
            &m.halfBottoms,  &m.diagonalWalls, &m.diagonalLids, &m.diagonalBottoms};
}
}  // namespace

// An empty list passes, since only the slots that exist are tested.
bool FloorMesh::Complete() const {
    for (const auto* r : Singles(*this))
        if (!*r) return false;
    for (const auto* list : Lists(*this))
        for (const auto& r : *list)
            if (!r) return false;
    return true;
}

// Compares handles slot by slot instead of the objects behind them. List sizes are compared first,
// which keeps index k valid on both sides.
bool FloorMesh::SameParts(const FloorMesh& other) const {
    if (material != other.material) return false;
    const auto a = Singles(*this), b = Singles(other);
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i]->SameHandle(*b[i])) return false;
    const auto la = Lists(*this), lb = Lists(other);
    for (size_t i = 0; i < la.size(); ++i) {
        if (la[i]->size() != lb[i]->size()) return false;
        for (size_t k = 0; k < la[i]->size(); ++k)
            if (!(*la[i])[k].SameHandle((*lb[i])[k])) return false;
    }
    return true;
}

// Stops at the first gap: with squareLid and cornerLid both missing, only the square lid is named.
// A list reports that one of its parts is missing, not which.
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
