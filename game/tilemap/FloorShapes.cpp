// The shapes of a floor tile: which parts go on which anchor, and how turned.
// Each shape is written for one orientation and looks its flags up through a
// table for the others; the tile is then turned to the shape's final yaw.

#include "game/tilemap/Floor.h"

namespace TileMap3D {

namespace {
GameObject* G(const Ref<GameObject>& r) { return r.get(); }
// Gives null for an index outside the list, so a mesh set with fewer variants than a shape asks
// for, or the empty set used before SetInfo, yields no part instead of a read past the end. With
// four entries, index 5 gives null.
GameObject* G(const std::vector<Ref<GameObject>>& list, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

// Treats the four quarters alike: each gets the same corner parts, turned a further 90 degrees
// clockwise per anchor, so P2 is at 180. The tile itself needs no Turn afterwards, because no
// direction is special.
void Floor::IsLoner() {
    const FloorMesh& m = Parts();
    const auto& U = _upNeigh;
    if (mAbove) {
        // Each pair holds the two sides that meet at that anchor, read on the floor above: P0
        // takes left and up, P1 up and right. With a tile above-left but none above-up, P0 gets
        // wall 2; with both or neither it gets wall 1.
        const std::pair<bool, bool> pairs[4] = {{U[1], U[0]}, {U[0], U[2]}, {U[2], U[3]}, {U[3], U[1]}};
        for (int32_t i = 0; i < 4; ++i) {
            bool exactlyOne = pairs[i].first != pairs[i].second;
            Spawn(G(m.cornerWalls, exactlyOne ? 2 : 1), P(i), 90.0f * i);
        }
    } else {
        for (int32_t i = 0; i < 4; ++i) {
            Spawn(G(m.cornerLid), P(i), 90.0f * i);
            Spawn(G(m.cornerWalls, 0), P(i), 90.0f * i);
        }
    }
    if (!mBelow) {
        for (int32_t i = 0; i < 4; ++i) Spawn(G(m.cornerBottom), P(i), 90.0f * i);
    }
}

// Shape for one side neighbour, written as if that neighbour were down: P0 and P1 form the closed
// far end, P2 and P3 join the neighbour. The row swaps in the real slots, and the last Turn brings
// the open end round to the real side.
void Floor::IsOneSpace() {
    struct Row {
        int32_t d0, d1, t0, t1, t2;
        float yaw;
    };
    // d0 and d1 are the diagonals that P2 and P3 land on after the turn; t0, t1, t2 are the sides
    // around the closed end, clockwise. For a left neighbour the yaw is 90, so P2 moves from
    // down-right to down-left and reads slot 6. A change to a yaw needs its five slots changed
    // with it.
    static constexpr Row kRows[4] = {{4, 5, 2, 3, 1, 180}, {6, 4, 0, 2, 3, 90}, {5, 7, 3, 1, 0, 270}, {7, 6, 1, 0, 2, 0}};
    // Slot 3 is never tested: when up, left and right are all clear, the down row is taken. The
    // caller must therefore have made sure that one side is set.
    int32_t s = 0;
    while (s < 3 && !_neighbours[static_cast<size_t>(s)]) ++s;
    const Row& r = kRows[s];
    const FloorMesh& m = Parts();
    const auto& N = _neighbours;
    const auto& U = _upNeigh;
    const auto& D = _dwnNeigh;
    const bool A = mAbove, B = mBelow;
    // S and T tell whether the neighbour's cell is also filled on the floor above and on the floor
    // below.
    const bool S = U[static_cast<size_t>(s)], T = D[static_cast<size_t>(s)];
    auto u = [&](int32_t k) { return U[static_cast<size_t>(k)]; };
    auto d = [&](int32_t k) { return D[static_cast<size_t>(k)]; };
    auto n = [&](int32_t k) { return N[static_cast<size_t>(k)]; };

    // Far anchors P0 and P1.
    if (A) {
        // P0 compares t0 with t1 and P1 compares t1 with t2, so both share the middle side. The
        // rule is the loner's: wall 2 when one of the two is filled above, else wall 1.
        Spawn(G(m.cornerWalls, u(r.t0) != u(r.t1) ? 2 : 1), P(0), 0);
        Spawn(G(m.cornerWalls, u(r.t1) != u(r.t2) ? 2 : 1), P(1), 90);
    } else {
        Spawn(G(m.cornerWalls, 0), P(0));
        Spawn(G(m.cornerWalls, 0), P(1), 90);
        Spawn(G(m.cornerLid), P(0));
        Spawn(G(m.cornerLid), P(1), 90);
    }
    if (!B) {
        Spawn(G(m.cornerBottom), P(0));
        Spawn(G(m.cornerBottom), P(1), 90);
    }
    // Anchor P2.
    if (n(r.d0)) {
        if (A) {
            // The curve fills the notch between the side and diagonal neighbours. Variant 2 needs
            // both of them filled on the floor above too; if either is absent there, variant 4 is
            // used.
            Spawn(G(m.curvedWalls, u(r.d0) && S ? 2 : 4), P(2), 180);
        } else {
            Spawn(G(m.curvedWalls, 0), P(2), 180);
            Spawn(G(m.curveLids, 0), P(2), 180);
        }
        // The underside has three cases: nothing below takes the full curve, a tile below with the
        // side or diagonal missing there takes the half piece, and all three present need no
        // piece.
        if (!B) Spawn(G(m.curveBottoms, 0), P(2), 180);
        else if (!(T && d(r.d0))) Spawn(G(m.halfBottoms, 0), P(2), 180);
    } else {
        if (!A) {
            Spawn(G(m.straightWalls, 0), P(2), 180);
            Spawn(G(m.squareLid), P(2));
        } else if (S) {
            Spawn(G(m.straightWalls, 1), P(2), 180);
        } else {
            Spawn(G(m.straightWalls, 3), P(2));
        }
        if (!B) Spawn(G(m.straightBottom), P(2), 180);
    }
    // Anchor P3.
    if (n(r.d1)) {
        if (A) {
            Spawn(G(m.curvedWalls, u(r.d1) && S ? 3 : 5), P(3), 180);
        } else {
            Spawn(G(m.curvedWalls, 1), P(3), 180);
            Spawn(G(m.curveLids, 1), P(3), 180);
        }
        if (!B) Spawn(G(m.curveBottoms, 1), P(3), 180);
        else if (!(T && d(r.d1))) Spawn(G(m.halfBottoms, 1), P(3), 180);
    } else {
        if (A) {
            Spawn(G(m.straightWalls, S ? 1 : 2), P(3));
        } else {
            Spawn(G(m.straightWalls, 0), P(3));
            Spawn(G(m.squareLid), P(3));
        }
        if (!B) Spawn(G(m.straightBottom), P(3));
    }
    SetName("OneSpace");
    // The yaws above are meant for the unturned tile, so the turn has to come after the last part
    // is placed.
    Turn(r.yaw);
}

// Adds one weight per filled side, chosen so that the six possible pairs give six different sums:
// up and left make 4 + 2 = 6, left and right make 2 - 2 = 0. This holds for exactly two sides; a
// lone left also sums to 2, which would be read as up and right.
void Floor::TwoEdges() {
    static constexpr int32_t kValues[4] = {UpBlock, LeftBlock, RightBlock, DownBlock};
    int32_t sum = 0;
    for (size_t k = 0; k < 4; ++k)
        if (_neighbours[k]) sum += kValues[k];
    switch (sum) {
        case -3: SetCorner(0); break;
        case 1: SetCorner(90); break;
        case 6: SetCorner(180); break;
        case 2: SetCorner(270); break;
        case 3: SetHall(0); break;
        case 0: SetHall(90); break;
        default: break;
    }
}

// Written for neighbours at right and down: P0 is the outer corner, P2 the filled inner quarter,
// and P1 and P3 the two ends that join a neighbour. In a row, d is the diagonal and o the side
// neighbour at P1 and P3, and e the two open sides at P0.
void Floor::SetCorner(int32_t direction) {
    struct Row {
        int32_t dir, d[2], o[2], e[2];
    };
    static constexpr Row kRows[4] = {
        {0, {5, 6}, {2, 3}, {0, 1}}, {90, {7, 4}, {3, 1}, {0, 2}}, {180, {6, 5}, {1, 0}, {2, 3}}, {270, {4, 7}, {0, 2}, {1, 3}}};
    const Row* r = nullptr;
    for (const Row& row : kRows)
        if (row.dir == direction) r = &row;
    // Any other direction reads every looked-up flag as false.
    auto n = [&](int32_t k) { return r && _neighbours[static_cast<size_t>(k)]; };
    auto u = [&](int32_t k) { return r && _upNeigh[static_cast<size_t>(k)]; };
    auto dn = [&](int32_t k) { return r && _dwnNeigh[static_cast<size_t>(k)]; };
    const Row row = r ? *r : Row{direction, {0, 0}, {0, 0}, {0, 0}};
    const FloorMesh& m = Parts();
    const bool A = mAbove, B = mBelow;

    if (A) {
        Spawn(G(m.cornerWalls, u(row.e[0]) != u(row.e[1]) ? 2 : 1), P(0));
    } else {
        Spawn(G(m.cornerWalls, 0), P(0));
        Spawn(G(m.cornerLid), P(0));
        Spawn(G(m.squareLid), P(2));
    }
    if (!B) {
        Spawn(G(m.cornerBottom), P(0));
        Spawn(G(m.squareBottom), P(2));
    }
    // j = 0 handles P1 and j = 1 handles P3. At direction 90, P1 lands down-right, so it reads
    // diagonal 7 and side 3, and P3 lands up-left with diagonal 4 and side 1.
    for (int32_t j = 0; j < 2; ++j) {
        engine::Transform* anchor = P(j == 0 ? 1 : 3);
        const float curveYaw = j == 0 ? 90.0f : 180.0f;
        const float straightYaw = j == 0 ? 90.0f : 0.0f;
        const int32_t dj = row.d[j], oj = row.o[j];
        if (n(dj)) {
            if (A) {
                // The curve variants run in pairs, the even index for P1 and the odd for P3. With
                // side and diagonal filled above, P1 gets 2 and P3 gets 3; otherwise they get 4
                // and 5.
                Spawn(G(m.curvedWalls, u(dj) && u(oj) ? 2 + j : 4 + j), anchor, curveYaw);
            } else {
                Spawn(G(m.curvedWalls, j), anchor, curveYaw);
                Spawn(G(m.curveLids, j), anchor, curveYaw);
            }
            if (!B) Spawn(G(m.curveBottoms, j), anchor, curveYaw);
            else if (!dn(dj)) Spawn(G(m.halfBottoms, j), anchor, curveYaw);
        } else {
            if (!A) {
                Spawn(G(m.straightWalls, 0), anchor, straightYaw);
                Spawn(G(m.squareLid), anchor, straightYaw);
            } else if (u(oj)) {
                Spawn(G(m.straightWalls, 1), anchor, straightYaw);
            } else if (j == 0) {
                // Wall 3 stands half a turn from the yaw of walls 0 and 1 on the same anchor, here
                // 270 instead of 90, while wall 2 keeps their yaw. The hall and one-edge shapes
                // follow the same rule.
                Spawn(G(m.straightWalls, 3), anchor, 270);
            } else {
                Spawn(G(m.straightWalls, 2), anchor, 0);
            }
            if (!B) Spawn(G(m.straightBottom), anchor, straightYaw);
        }
    }
    SetName("Corner");
    Turn(static_cast<float>(direction));
}

// Written for neighbours at up and down, with walls along the left and right; direction 90 turns
// it to join left and right.
void Floor::SetHall(int32_t direction) {
    // The clockwise diagonal ring up-left, up-right, down-right, down-left,
    // moved on by direction / 90 steps.
    static constexpr int32_t kRing[4] = {4, 5, 7, 6};
    const int32_t steps = ((direction / 90) % 4 + 4) % 4;
    int32_t q[4];
    // q[i] is the diagonal that anchor i lands on after the turn. At 90 the list is 5, 7, 6, 4, so
    // P0 reads up-right. The double modulo keeps the step count within 0 to 3 even for a negative
    // direction.
    for (int32_t i = 0; i < 4; ++i) q[i] = kRing[(i + steps) % 4];
    const bool known = direction == 0 || direction == 90;
    const int32_t o[2] = {direction == 0 ? 0 : 2, direction == 0 ? 3 : 1};
    // Any other direction reads the U, D and side lookups as false.
    auto u = [&](int32_t k) { return known && _upNeigh[static_cast<size_t>(k)]; };
    auto dn = [&](int32_t k) { return known && _dwnNeigh[static_cast<size_t>(k)]; };
    const FloorMesh& m = Parts();
    const bool A = mAbove, B = mBelow;

    for (int32_t i = 0; i < 4; ++i) {
        engine::Transform* anchor = P(i);
        // h picks the neighbour at this end of the hall (P0 and P1 share one, P2 and P3 the
        // other), and e picks the left- or right-hand variant of the part, which alternates round
        // the tile.
        const int32_t h = i < 2 ? 0 : 1;
        const int32_t e = (i == 0 || i == 2) ? 0 : 1;
        const int32_t oh = o[h];
        if (_neighbours[static_cast<size_t>(q[i])]) {
            const float yaw = i < 2 ? 0.0f : 180.0f;
            if (A) {
                Spawn(G(m.curvedWalls, u(oh) && u(q[i]) ? 2 + e : 4 + e), anchor, yaw);
            } else {
                Spawn(G(m.curvedWalls, e), anchor, yaw);
                Spawn(G(m.curveLids, e), anchor, yaw);
            }
            if (!B) Spawn(G(m.curveBottoms, e), anchor, yaw);
            else if (!(dn(oh) && dn(q[i]))) Spawn(G(m.halfBottoms, e), anchor, yaw);
        } else {
            const float straightYaw = (i == 0 || i == 3) ? 0.0f : 180.0f;
            if (!A) {
                Spawn(G(m.straightWalls, 0), anchor, straightYaw);
                Spawn(G(m.squareLid), anchor);
            } else if (u(oh)) {
                Spawn(G(m.straightWalls, 1), anchor, straightYaw);
            } else {
                // P0 and P2 get wall 3, P1 and P3 wall 2. At P0 that means yaw 180 where wall 0 or
                // 1 would stand at 0.
                Spawn(G(m.straightWalls, 3 - e), anchor, i < 2 ? 180.0f : 0.0f);
            }
            if (!B) Spawn(G(m.straightBottom), anchor, straightYaw);
        }
    }
    SetName("Hall");
    Turn(static_cast<float>(direction));
}

// Written for an open up side: P0 and P1 carry the edge, P2 and P3 lie inside and take plain
// squares whatever their diagonals hold.
void Floor::IsOneEdge() {
    struct Row {
        int32_t d[2], o[2];
        float yaw;
    };
    static constexpr Row kRows[4] = {{{4, 5}, {1, 2}, 0}, {{6, 4}, {3, 0}, 270}, {{5, 7}, {0, 3}, 90}, {{7, 6}, {2, 1}, 180}};
    // Finds the first side without a neighbour. Down is the fallback, so with all four sides
    // filled this would still build a down edge.
    int32_t open = 0;
    while (open < 3 && _neighbours[static_cast<size_t>(open)]) ++open;
    const Row& r = kRows[open];
    const FloorMesh& m = Parts();
    const auto& N = _neighbours;
    const auto& U = _upNeigh;
    const auto& D = _dwnNeigh;
    const bool A = mAbove, B = mBelow;

    for (int32_t j = 0; j < 2; ++j) {
        engine::Transform* edge = P(j);
        engine::Transform* inner = P(j + 2);
        const auto dj = static_cast<size_t>(r.d[j]), oj = static_cast<size_t>(r.o[j]);
        if (N[dj]) {
            const float yaw = j == 0 ? 270.0f : 90.0f;
            if (A) {
                // The variants count down here, since P0 needs the odd one and P1 the even one:
                // filled above gives 3 and 2, otherwise 5 and 4.
                Spawn(G(m.curvedWalls, U[dj] && U[oj] ? 3 - j : 5 - j), edge, yaw);
            } else {
                Spawn(G(m.curvedWalls, 1 - j), edge, yaw);
                Spawn(G(m.curveLids, 1 - j), edge, yaw);
            }
            if (!B) Spawn(G(m.curveBottoms, 1 - j), edge, yaw);
            else if (!(D[dj] && D[oj])) Spawn(G(m.halfBottoms, 1 - j), edge, yaw);
        } else {
            if (A && U[oj]) {
                Spawn(G(m.straightWalls, 1), edge, 90);
            } else if (A) {
                Spawn(G(m.straightWalls, 2 + j), edge, j == 0 ? 90.0f : 270.0f);
            } else {
                Spawn(G(m.straightWalls, 0), edge, 90);
                Spawn(G(m.squareLid), edge);
            }
            if (!B) Spawn(G(m.straightBottom), edge, 90);
        }
        if (!A) Spawn(G(m.squareLid), inner);
        if (!B) Spawn(G(m.squareBottom), inner);
    }
    SetName("OneEdge");
    Turn(r.yaw);
}

// All four sides are joined, so there are no walls, just a lid or underside where no tile covers
// it. With tiles both above and below, no part is placed and the tile merely gets its name.
void Floor::IsCentre() {
    const FloorMesh& m = Parts();
    if (!(mAbove && mBelow)) {
        for (int32_t i = 0; i < 4; ++i) {
            if (!mAbove) Spawn(G(m.squareLid), P(i));
            if (!mBelow) Spawn(G(m.squareBottom), P(i));
        }
    }
    SetName("CentrePiece");
}

// Counts the legs that have a neighbour and picks the P0 part from that: two give a square, one a
// straight wall, none a corner. Undersides are placed whether or not a tile lies below.
void Floor::SetTriangle() {
    // The legs are the first two sides of the ring left, up, right, down moved
    // on by `rotation` steps.
    static constexpr int32_t kRing[4] = {1, 0, 2, 3};
    static constexpr int32_t kChecks[4][2] = {{6, 5}, {4, 7}, {5, 6}, {7, 4}};
    const int32_t steps = ((rotation % 4) + 4) % 4;
    const bool legs[2] = {_neighbours[static_cast<size_t>(kRing[steps])],
                          _neighbours[static_cast<size_t>(kRing[(steps + 1) % 4])]};
    // Each check pair lines up with the legs: the first result refines leg 0 at P2, the second leg
    // 1 at P1. A result counts only when its leg is filled.
    const auto g = CheckTriangleIndexes(kChecks[steps][0], kChecks[steps][1]);
    const bool gs[2] = {g.first, g.second};
    const FloorMesh& m = Parts();
    const bool A = mAbove;

    int32_t count = 0;
    for (int32_t j = 0; j < 2; ++j) {
        engine::Transform* anchor = P(j == 0 ? 2 : 1);
        // An open leg takes part 3 at P2 or 2 at P1. A filled one takes 1 or 0, or 4 for either
        // when its check holds.
        int32_t part = 3 - j;
        if (legs[j]) {
            ++count;
            part = gs[j] ? 4 : 1 - j;
        }
        Spawn(G(m.diagonalWalls, part), anchor);
        if (!A) Spawn(G(m.diagonalLids, part), anchor);
        Spawn(G(m.diagonalBottoms, part), anchor);
    }
    engine::Transform* p0 = P(0);
    if (count == 2) {
        if (!A) Spawn(G(m.squareLid), p0);
        Spawn(G(m.squareBottom), p0);
    } else if (count == 1) {
        GameObject* wall = nullptr;
        if (A) {
            wall = Spawn(G(m.straightWalls, 1), p0);
        } else {
            wall = Spawn(G(m.straightWalls, 0), p0);
            Spawn(G(m.squareLid), p0);
        }
        GameObject* bottom = Spawn(G(m.straightBottom), p0);
        // The straight parts fit a filled second leg as they hang. When the first leg is the
        // filled one they need a quarter turn, made before the tile's own Turn so that it swings
        // along. Either pointer may be null if no part was placed.
        if (legs[0]) {
            const glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
            if (wall) wall->transform()->SetRotation(yaw);
            if (bottom) bottom->transform()->SetRotation(yaw);
        }
    } else {
        if (A) {
            Spawn(G(m.cornerWalls, 1), p0);
        } else {
            Spawn(G(m.cornerWalls, 0), p0);
            Spawn(G(m.cornerLid), p0);
        }
        Spawn(G(m.cornerBottom), p0);
    }
    SetName("Triangle");
    Turn(static_cast<float>(rotation) * 90.0f);
}

// Builds the look of a tile with nothing around it, without reading any neighbour flags. The
// triangle branch places the same parts as SetTriangle does with no filled legs and nothing above.
void Floor::DefaultLook(const FloorMesh& options) {
    // Must come before Parts(), which reads this member. The tile gets its own copy of the set, so
    // later parts do not depend on the caller's object.
    _parts = std::make_shared<const FloorMesh>(options);
    const FloorMesh& m = Parts();
    if (isTriangle) {
        Spawn(G(m.cornerWalls, 0), P(0));
        Spawn(G(m.cornerLid), P(0));
        Spawn(G(m.cornerBottom), P(0));
        for (int32_t j = 0; j < 2; ++j) {
            Spawn(G(m.diagonalWalls, 2 + j), P(1 + j));
            Spawn(G(m.diagonalLids, 2 + j), P(1 + j));
            Spawn(G(m.diagonalBottoms, 2 + j), P(1 + j));
        }
        return;
    }
    for (int32_t i = 0; i < 4; ++i) {
        Spawn(G(m.cornerWalls, 0), P(i), 90.0f * i);
        Spawn(G(m.cornerLid), P(i), 90.0f * i);
        Spawn(G(m.cornerBottom), P(i), 90.0f * i);
    }
}

}  // namespace TileMap3D
