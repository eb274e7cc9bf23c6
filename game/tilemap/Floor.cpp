/*
 * Chooses the parts a floor tile shows from the tiles around it. The spawner calls SetInfo, then
 * GetNeighbours, which scans the grid into slots and flags and has the tiles it found scan again.
 * Rebuild makes the look at once or leaves it to the end of the batch: UpdateFloor picks a shape
 * by the taken sides, and CleanMesh does so while clearing the old parts. A scan never empties a
 * slot, so a deletion must reach the tile through the destroyed hooks. Spawn records the parts in
 * mPlaced, from which the next CleanMesh reuses or removes them.
 */
#include "game/tilemap/Floor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/ClassRegistry.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/Renderer.h"
#include "game/tilemap/EditorLevelSpawner.h"
#include "game/tilemap/TemplateCopy.h"

namespace TileMap3D {

using engine::Transform;

ENGINE_REGISTER_CLASS(Floor);

namespace {

// Indices as the tool shows them: whole numbers without a fraction.
char* AppendPlain(char* at, char* end, float v) {
    // The 1e9 limit keeps the cast to a whole number in range; 3.0 is written as 3 and 2.5 as 2.5.
    return std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e9f
               ? std::to_chars(at, end, static_cast<int64_t>(v)).ptr
               : std::to_chars(at, end, v).ptr;
}
char* Append(char* at, char* end, std::string_view text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(end - at));
    std::memcpy(at, text.data(), n);
    return at + n;
}

}  // namespace

void Floor::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    // Position, neighbours and flags are not stored; SetInfo and a scan have to fill them.
    v("_pieces", _pieces);
    v("isTriangle", isTriangle);
    v("rotation", rotation);
}

void Floor::SetInfo(EditorLevelSpawner* spawner, const glm::vec3& cord, int32_t levelFloors, GameObject* area,
                    int32_t floorRotation, std::shared_ptr<const FloorMesh> options) {
    _parts = std::move(options);
    rotation = floorRotation;
    _editorSpawner = spawner;
    // The cord comes as column, row, floor, so y is the row and _zIndex the floor: (2, 5, 1) is
    // column 2, row 5 on floor 1.
    index = cord;
    _xIndex = static_cast<int32_t>(cord.x);
    _zIndex = static_cast<int32_t>(cord.z);
    _yIndex = static_cast<int32_t>(cord.y);
    _mapWidth = spawner ? spawner->width : 0;
    // The spawner's height field holds the number of rows, not of floors.
    _mapDepth = spawner ? spawner->height : 0;
    _maxFloors = levelFloors;
    _areaContainer = area;
}

const FloorMesh& Floor::Parts() const {
    // A tile that was given no mesh set reads an empty one, so the returned reference is valid
    // either way.
    static const FloorMesh none;
    return _parts ? *_parts : none;
}

void Matrices::SetTileFloor(int32_t x, int32_t z, int32_t y, Floor* floor) { Cell(x, z, y).floor = floor; }

Floor* Matrices::GetTileFloor(int32_t x, int32_t z, int32_t y) const {
    const AxisY& c = Cell(x, z, y);
    GameObject* go = c.tile.get();
    if (!go) return nullptr;
    // Components are only added after it, so the kept one stays the first
    // live floor until it goes.
    Floor* f = c.floor.get();
    if (f && !f->IsDestroying() && f->gameObject() == go) return f;
    return go->GetComponent<Floor>();
}

Floor::Cells Floor::CellsNow() const {
    EditorLevelSpawner* s = _editorSpawner.get();
    if (!s) return {};  // no cell at all
    const Matrices& m = s->matrices;
    return {&m, m.Width(), m.Depth(), m.Floors()};
}

void Floor::Record(Ref<GameObject>& slot, GameObject* tile) {
    // Scans mostly find what they found before: keep the handle then.
    if (slot.get() != tile) slot = tile;
}

Transform* Floor::P(int32_t i) const {
    // A missing piece comes back as null, and Spawn then places nothing.
    return i >= 0 && static_cast<size_t>(i) < _pieces.size() ? _pieces[static_cast<size_t>(i)].get() : nullptr;
}

void Floor::Turn(float yaw) { transform()->SetRotation(Yaw(yaw)); }

void Floor::GetBorders() {
    // Rows count from 0, so with a depth of 6 the upper border is row 5. On a map one cell wide, a
    // tile has both the left and the right border.
    _upBorder = index.y == static_cast<float>(_mapDepth - 1);
    _downBorder = index.y < 1;
    _leftBorder = index.x < 1;
    _rightBorder = index.x == static_cast<float>(_mapWidth - 1);
}

bool Floor::CheckForTriangles(const Floor* neighbour, int32_t turns) {
    if (!neighbour->isTriangle) return true;
    // The queue 2, 3, 0, 1 after `turns` steps; the first two values count.
    static constexpr int32_t kQueue[4] = {2, 3, 0, 1};
    // Two of a triangle's four rotations count as joined: the left side passes 3 turns, which
    // gives the values 1 and 2.
    int32_t first = kQueue[turns % 4], second = kQueue[(turns + 1) % 4];
    return neighbour->rotation == first || neighbour->rotation == second;
}

void Floor::ScanLayers(const Cells& cells, int32_t slot, int32_t x, int32_t z) {
    const auto k = static_cast<size_t>(slot);
    // With five floors, floor 4 does not look up and floor 0 does not look down.
    if (_curFloor < _maxFloors - 1) {
        if (Floor* f = cells.At(x, z, _curFloor + 1)) {
            // A triangle is recorded too, so that it is told of changes, but it does not set the
            // flag.
            Record(upNeighObj[k], f->gameObject());
            if (!f->isTriangle) _upNeigh[k] = true;
        }
    }
    if (_curFloor > 0) {
        if (Floor* f = cells.At(x, z, _curFloor - 1)) {
            Record(dwnNeighObj[k], f->gameObject());
            if (!f->isTriangle) _dwnNeigh[k] = true;
        }
    }
}

void Floor::GetNeighbours(EditorLevelSpawner* spawner, bool fromFloor) {
    // A newly placed tile is called with fromFloor false, and the tiles it refreshes with true.
    // Those do not pass the call on, which ends the chain after one step.
    if (fromFloor && HoldScan()) return;
    Scan();
    if (fromFloor) {
        Rebuild(false);
        return;
    }
    auto refresh = [spawner](const Ref<GameObject>& r) {
        GameObject* go = r.get();
        if (!go) return;
        if (Floor* f = go->GetComponent<Floor>()) f->GetNeighbours(spawner, true);
    };
    for (const auto& r : neighbourObjects) refresh(r);
    for (size_t i = 0; i < 8; ++i) {
        refresh(upNeighObj[i]);
        refresh(dwnNeighObj[i]);
    }
    // Create calls this on a new copy, which has no parts from an earlier look to clear.
    Rebuild(true);
}

bool Floor::HoldScan() {
    // A square tile's scan reads only the cells, and every placement that
    // changes what it would find tells it; so while a batch only places
    // tiles, one scan before the next deletion finds what all the asked-for
    // scans would have. A triangle below a tile is not told of the tile, so
    // its scans keep their times.
    EditorLevelSpawner* s = _editorSpawner.get();
    if (isTriangle || !s || !s->InBatch()) return false;
    if (!mScanHeld) {
        mScanHeld = true;
        s->DeferScan(this);
    }
    // Also true when a scan was already held, since that one covers this request.
    return true;
}

void Floor::ScanHeld() {
    if (!mScanHeld) return;
    // Once cleared, a later placement in the same batch can hold a new scan.
    mScanHeld = false;
    Scan();
    Rebuild(false);
}

void Floor::Scan() {
    index = glm::vec3(static_cast<float>(_xIndex), static_cast<float>(_yIndex), static_cast<float>(_zIndex));
    _curFloor = _zIndex;
    GetBorders();
    const int32_t x = _xIndex, z = _yIndex;
    const Cells cells = CellsNow();

    struct Side {
        int32_t slot, dx, dz, turns;
        bool border;
    };
    // For a tile at column 2, row 3, slots 0 to 3 read the cells (2, 4), (1, 3), (3, 3) and (2,
    // 2).
    const Side sides[4] = {{0, 0, 1, 0, _upBorder},
                           {1, -1, 0, 3, _leftBorder},
                           {2, 1, 0, 1, _rightBorder},
                           {3, 0, -1, 2, _downBorder}};
    for (const Side& s : sides) {
        if (s.border) continue;
        if (Floor* f = cells.At(x + s.dx, z + s.dz, _curFloor)) {
            Record(neighbourObjects[static_cast<size_t>(s.slot)], f->gameObject());
            _neighbours[static_cast<size_t>(s.slot)] = CheckForTriangles(f, s.turns);
        }
        ScanLayers(cells, s.slot, x + s.dx, z + s.dz);
    }
    // A corner lies outside the map when either of its two sides does. Turns stay 0 because the
    // corner test does not use them.
    const Side diagonals[4] = {{4, -1, 1, 0, _upBorder || _leftBorder},
                               {5, 1, 1, 0, _upBorder || _rightBorder},
                               {6, -1, -1, 0, _downBorder || _leftBorder},
                               {7, 1, -1, 0, _downBorder || _rightBorder}};
    for (const Side& s : diagonals) {
        if (s.border) continue;
        if (Floor* f = cells.At(x + s.dx, z + s.dz, _curFloor)) {
            Record(neighbourObjects[static_cast<size_t>(s.slot)], f->gameObject());
            // A triangle counts any tile at the corner; a square counts only squares.
            _neighbours[static_cast<size_t>(s.slot)] = isTriangle ? true : !f->isTriangle;
        }
        ScanLayers(cells, s.slot, x + s.dx, z + s.dz);
    }
    if (_curFloor < _maxFloors - 1) {
        if (Floor* f = cells.At(x, z, _curFloor + 1)) {
            Record(neighbourObjects[8], f->gameObject());
            if (!f->isTriangle) mAbove = true;
        }
    }
    if (_curFloor > 0) {
        Floor* f = cells.At(x, z, _curFloor - 1);
        // Unlike a triangle above, which still takes slot 8, a triangle below is not recorded at
        // all.
        if (f && !f->isTriangle) {
            Record(neighbourObjects[9], f->gameObject());
            mBelow = true;
        }
    }
}

void Floor::Rebuild(bool fresh) {
    EditorLevelSpawner* s = _editorSpawner.get();
    if (!s || !s->InBatch()) {
        if (fresh) UpdateFloor();
        else CleanMesh();
        return;
    }
    // Once a clear is asked for, the held-back look clears first.
    if (mDeferred == Deferred::None) s->DeferLook(this);
    // Clean wins over Fresh in either order: Fresh then Clean ends as Clean, and Clean then Fresh
    // stays Clean. The check above relies on None to hand the tile in only once.
    if (!fresh || mDeferred == Deferred::None) mDeferred = fresh ? Deferred::Fresh : Deferred::Clean;
}

void Floor::BuildDeferredLook() {
    const Deferred d = mDeferred;
    // Reset first, so that the next batch can hand the tile in again.
    mDeferred = Deferred::None;
    if (d == Deferred::Fresh) UpdateFloor();
    else if (d == Deferred::Clean) CleanMesh();
}

void Floor::NeighbourDestroyed(GameObject* neighbour) {
    for (size_t k = 0; k < 8; ++k) {
        if (neighbourObjects[k].get() == neighbour) {
            neighbourObjects[k].reset();
            // A scan that finds the cell empty would leave this flag set, so it has to be cleared
            // here.
            _neighbours[k] = false;
        }
    }
    // Slots 8 and 9 are the tiles straight above and below, whose flags are kept apart from the
    // eight around.
    if (neighbourObjects[8].get() == neighbour) {
        neighbourObjects[8].reset();
        mAbove = false;
    }
    if (neighbourObjects[9].get() == neighbour) {
        neighbourObjects[9].reset();
        mBelow = false;
    }
    Rebuild(false);
}

// Covers the eight surrounding cells one floor up; the tile straight above is handled by
// NeighbourDestroyed.
void Floor::UpNeighbourDestroyed(GameObject* neighbour) {
    for (size_t k = 0; k < 8; ++k) {
        if (upNeighObj[k].get() == neighbour) {
            upNeighObj[k].reset();
            _upNeigh[k] = false;
        }
    }
    Rebuild(false);
}

void Floor::DownNeighbourDestroyed(GameObject* neighbour) {
    for (size_t k = 0; k < 8; ++k) {
        if (dwnNeighObj[k].get() == neighbour) {
            dwnNeighObj[k].reset();
            _dwnNeigh[k] = false;
        }
    }
    Rebuild(false);
}

void Floor::CleanMesh() {
    // The turn of the last look is undone, so that each rebuild starts from the same pose.
    Turn(0);
    // Every part placed before goes. A rebuild mostly places the same parts
    // again, so the old copies wait as spares and the new look refits them;
    // the ones it does not place again are destroyed once it is built.
    mSpare.swap(mPlaced);
    mPlaced.clear();
    auto spare = [this](const GameObject* go) {
        for (const auto& e : mSpare)
            if (e.copy.get() == go) return true;
        return false;
    };
    // The children are collected before any is destroyed, so that the list being walked does not
    // change underneath the loop.
    std::vector<Ref<GameObject>> others;
    for (const auto& piece : _pieces) {
        Transform* p = piece.get();
        if (!p) continue;
        for (Transform* child : p->Children())
            if (!spare(child->gameObject())) others.push_back(child->gameObject());
    }
    for (const auto& go : others) engine::Object::DestroyImmediate(go.get());
    UpdateFloor();
    // Reuse takes the refitted copies off the list: if eight parts stood before and six were used
    // again, two are left to destroy.
    auto left = std::move(mSpare);
    mSpare.clear();
    for (const auto& e : left) engine::Object::DestroyImmediate(e.copy.get());
}

void Floor::UpdateFloor() {
    if (isTriangle) {
        SetTriangle();
        return;
    }
    // Only the four sides choose the shape. Two taken sides may be opposite or meet at a corner,
    // and both come to TwoEdges.
    const int32_t c = int32_t(_neighbours[0]) + int32_t(_neighbours[1]) + int32_t(_neighbours[2]) + int32_t(_neighbours[3]);
    switch (c) {
        case 0: IsLoner(); break;
        case 1: IsOneSpace(); break;
        case 2: TwoEdges(); break;
        case 3: IsOneEdge(); break;
        default: IsCentre(); break;
    }
    // Needs all four sides taken and a square both above and below; EnableColliders then leaves
    // the collider off. Triangles return earlier and do not change the value.
    blocked = c == 4 && mAbove && mBelow;
}

void Floor::SetName(const std::string& type) {
    // Made where it costs no allocation; a rebuild mostly keeps the shape,
    // and then the name it has stays.
    char small[64];
    std::string large;
    char* begin = small;
    char* end = small + sizeof small;
    // The 40 extra characters leave room for two numbers and the signs around them, so a type of
    // up to 24 characters fits the small buffer. Column 3, row 4 and type Edge give "3, 4 -
    // (Edge)".
    if (type.size() + 40 > sizeof small) {
        large.resize(type.size() + 40);
        begin = large.data();
        end = begin + large.size();
    }
    char* at = AppendPlain(begin, end, index.x);
    at = Append(at, end, ", ");
    at = AppendPlain(at, end, index.y);
    at = Append(at, end, " - (");
    at = Append(at, end, type);
    at = Append(at, end, ")");
    const std::string_view name(begin, static_cast<size_t>(at - begin));
    if (gameObject()->name() != name) gameObject()->SetName(std::string(name));
}

GameObject* Floor::Reuse(GameObject* part, Transform* piece) {
    for (auto it = mSpare.begin(); it != mSpare.end(); ++it) {
        GameObject* go = it->copy.get();
        // A spare fits only if it was made from the same part for the same piece and still hangs
        // under that piece.
        if (it->piece != piece || it->part.get() != part || !go || go->transform()->parent() != piece) continue;
        // A copy that cannot be refitted stays in mSpare for CleanMesh to destroy, and Spawn makes
        // a new one.
        if (!RefitCopy(go, part)) return nullptr;
        mSpare.erase(it);
        // The children end up in the order in which the parts are spawned.
        go->transform()->SetAsLastSibling();
        return go;
    }
    return nullptr;
}

namespace {
// The first live renderer, as GetComponent finds it; a part copy holds a
// transform, a mesh filter and a mesh renderer, told apart by type identity.
engine::Renderer* PartRenderer(GameObject* go) {
    for (const auto& holder : go->Components()) {
        engine::Component* c = holder.get();
        if (c->IsDestroying()) continue;
        const std::type_info* exact = &typeid(*c);
        if (exact == &typeid(engine::MeshRenderer)) return static_cast<engine::MeshRenderer*>(c);
        // Another type might be a renderer too, so the general lookup decides.
        if (exact != &typeid(engine::Transform) && exact != &typeid(engine::MeshFilter))
            return go->GetComponent<engine::Renderer>();
    }
    return nullptr;
}
}  // namespace

GameObject* Floor::Placed(GameObject* copy, GameObject* part, Transform* piece) {
    if (!copy) return nullptr;
    // Without a material in the mesh set, the copy keeps the one it has.
    if (_parts && _parts->material) {
        if (auto* r = PartRenderer(copy)) r->SetSharedMaterial(_parts->material);
    }
    // A square tile's look is mostly eight parts.
    if (mPlaced.capacity() == 0) mPlaced.reserve(8);
    // CleanMesh knows its spares only from this list, so both Spawn overloads end here.
    mPlaced.push_back({copy, part, piece});
    return copy;
}

GameObject* Floor::Spawn(GameObject* part, Transform* piece, float yaw) {
    if (!part || !piece) return nullptr;
    if (GameObject* go = Reuse(part, piece)) {
        // The last look may have used another yaw, so a reused copy is placed anew.
        go->transform()->SetPosition(piece->position());
        go->transform()->SetRotation(Yaw(yaw));
        return Placed(go, part, piece);
    }
    return Placed(CopyTemplate(part, piece->position(), Yaw(yaw), piece), part, piece);
}

GameObject* Floor::Spawn(GameObject* part, Transform* piece) {
    if (!part || !piece) return nullptr;
    if (GameObject* go = Reuse(part, piece)) return Placed(go, part, piece);
    return Placed(CopyTemplate(part, piece), part, piece);
}

std::pair<bool, bool> Floor::CheckTriangleIndexes(int32_t a, int32_t b) const {
    if (rotation < 0 || rotation > 3) return {false, false};
    auto fits = [this](int32_t slot, int32_t other) {
        GameObject* go = neighbourObjects[static_cast<size_t>(slot)].get();
        Floor* f = go ? go->GetComponent<Floor>() : nullptr;
        if (!f) return false;
        return !f->isTriangle || f->rotation == rotation || f->rotation == other;
    };
    // Adding 3 steps one rotation back without going negative. At rotation 0, a triangle in slot a
    // fits with rotation 0 or 3 and one in slot b with 0 or 1; a square fits in either, an empty
    // slot in neither.
    return {fits(a, (rotation + 3) % 4), fits(b, (rotation + 1) % 4)};
}

}  // namespace TileMap3D
