/*
 * Edits a tile grid one floor at a time: Create and DeleteTile work on floor currentHeight, and
 * the cell matrices and per-floor counts change along with the objects. SetAreas and
 * InitializeMatrix have to set up the sizes and cells before the first edit. Create enters a tile
 * in the matrices before that tile looks for neighbours, and ClearCell takes one out before its
 * neighbours are told. Within a batch, tiles hand in their scans and looks through DeferScan and
 * DeferLook; FlushScans and the last EndBatch run them.
 */
#include "game/tilemap/EditorLevelSpawner.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SmallList.h"
#include "game/tilemap/Floor.h"
#include "game/tilemap/TemplateCopy.h"

namespace TileMap3D {

using engine::Log;

ENGINE_REGISTER_CLASS(EditorLevelSpawner);

// The cells, areas, palette and mesh set are not visited here, so loading these fields alone does
// not make the grid ready for Create.
void EditorLevelSpawner::VisitFields(engine::Visitor& v) {
    Behaviour::VisitFields(v);
    v("gridSize", gridSize);
    v("width", width);
    v("height", height);
    v("floors", mFloors);
    v("floorHeight", floorHeight);
    v("currentHeight", currentHeight);
    v("excep", excep);
}

// The depth goes into height and the number of floors into mFloors: 20, 30, 5 gives width 20,
// height 30 and five floors. Counts and baked marks start afresh, while objects already placed are
// left standing.
void EditorLevelSpawner::SetAreas(int32_t _width, int32_t _depth, int32_t _height, const std::vector<GameObject*>& items,
                                  const FloorMesh& options) {
    width = _width;
    height = _depth;
    mFloors = _height;
    areas.assign(items.begin(), items.end());
    floorMesh = options;
    // A negative floor count would turn into a huge size_t, so it is cut to zero.
    tilesCount.assign(static_cast<size_t>(std::max(0, mFloors)), 0);
    bakedFloors.assign(items.size(), false);
    colliderList.clear();
}

void EditorLevelSpawner::InitializeMatrix(int32_t _width, int32_t _depth, int32_t height) {
    matrices = Matrices();
    matrices.Initialize(_width, _depth, height);
    // The first two palette templates themselves are scaled, so UpdateTileset has to run before
    // this; entries set later keep the scale they come with.
    for (size_t i = 0; i < 2 && i < tileValues.size(); ++i) {
        if (GameObject* t = tileValues[i].tileTemplate.get())
            t->transform()->SetLocalScale(glm::vec3(gridSize, floorHeight, gridSize));
    }
}

void EditorLevelSpawner::UpdateTileset(const std::vector<TileValues>& list) { tileValues = list; }

// Create calls this first, so an incomplete mesh set throws before anything is placed.
void EditorLevelSpawner::ExceptionCatching() const {
    if (!floorMesh.Complete()) throw FloorSettingsError(excep + floorMesh.FirstMissing());
}

// Tiles placed under the same settings share one const copy of floorMesh. A changed setting makes
// a new copy, and earlier tiles keep the one they were given.
const std::shared_ptr<const FloorMesh>& EditorLevelSpawner::SharedMesh() {
    if (!mSharedMesh || !mSharedMesh->SameParts(floorMesh)) mSharedMesh = std::make_shared<const FloorMesh>(floorMesh);
    return mSharedMesh;
}

bool EditorLevelSpawner::FloorBaked() const {
    return currentHeight >= 0 && static_cast<size_t>(currentHeight) < bakedFloors.size() &&
           bakedFloors[static_cast<size_t>(currentHeight)];
}

bool EditorLevelSpawner::CellOf(const glm::vec3& tileIndex, int32_t& x, int32_t& z, const char* operation) const {
    // Tile indices count from 1 and cells from 0: index (3, 1) gives cell (2, 0), and 3.5 also
    // falls into cell 2. Both outputs are written even when the result is false.
    x = static_cast<int32_t>(std::floor(tileIndex.x - 1));
    z = static_cast<int32_t>(std::floor(tileIndex.z - 1));
    auto where = [&] { return std::string(operation) + " (" + std::to_string(x + 1) + ", " + std::to_string(z + 1) + ")"; };
    // The matrices and mFloors are set by different calls and can disagree, so the floor must lie
    // within both.
    if (currentHeight < 0 || currentHeight >= matrices.Floors() || currentHeight >= mFloors) {
        Log::Error(where() + ": floor " + std::to_string(currentHeight) + " is outside the " +
                   std::to_string(std::min(matrices.Floors(), mFloors)) + " floors of the grid");
        return false;
    }
    if (x < 0 || z < 0 || x >= matrices.Width() || z >= matrices.Depth()) {
        Log::Error(where() + ": the tile index is outside the " + std::to_string(matrices.Width()) + " x " +
                   std::to_string(matrices.Depth()) + " grid (indices count from 1)");
        return false;
    }
    return true;
}

void EditorLevelSpawner::AddCount(int32_t delta) {
    if (currentHeight >= 0 && static_cast<size_t>(currentHeight) < tilesCount.size())
        tilesCount[static_cast<size_t>(currentHeight)] += delta;
}

void EditorLevelSpawner::DisableCollider(GameObject* spawned) {
    if (!spawned) return;
    if (auto* c = spawned->GetComponent<engine::Collider>()) {
        // Remembered so that EnableColliders can switch it on again later.
        colliderList.emplace_back(c);
        c->SetEnabled(false);
    }
    engine::SmallList<engine::Transform*> children;
    for (auto* child : spawned->transform()->Children()) children.push_back(child);
    for (auto* child : children) DisableCollider(child->gameObject());
}

void EditorLevelSpawner::Create(const glm::vec3& spawnPoint, const glm::vec3& tileIndex) {
    ExceptionCatching();
    if (FloorBaked()) {
        Log::Info("Can't edit baked floor");
        return;
    }
    GameObject* tpl = selectedTile.tileTemplate.get();
    if (!tpl) return;
    int32_t x = 0, z = 0;
    if (!CellOf(tileIndex, x, z, "Create")) return;
    engine::Transform* container = transform()->GetChild(currentHeight);
    if (!container) {
        Log::Error("Create: the spawner " + gameObject()->name() + " has no container object for floor " +
                   std::to_string(currentHeight));
        return;
    }
    GameObject* area = static_cast<size_t>(currentHeight) < areas.size() ? areas[static_cast<size_t>(currentHeight)].get()
                                                                          : nullptr;
    // Tiles take the number of areas, not mFloors, as the floor count that limits their search
    // upward.
    const int32_t levelFloors = static_cast<int32_t>(areas.size());
    // Floor reads this as column, row, floor: the grid's z goes into y and the floor number into
    // z.
    const glm::vec3 cell(static_cast<float>(x), static_cast<float>(z), static_cast<float>(currentHeight));

    GameObject* copy = CopyTemplate(tpl, spawnPoint, glm::quat(1, 0, 0, 0), container);
    DisableCollider(copy);

    if (selectedTile.isFloor) {
        // ClearCell also removes a decoration standing here, so replacing a tile under one lowers
        // the count by two before the new tile adds one.
        if (matrices.GetTile(x, z, currentHeight)) ClearCell(x, z);
        // The cell must be filled before GetNeighbours, because the neighbours it calls scan the
        // matrices and have to find this tile.
        matrices.SetTile(x, z, currentHeight, true);
        matrices.SetTileObject(x, z, currentHeight, copy);
        if (Floor* f = copy->GetComponent<Floor>()) {
            matrices.SetTileFloor(x, z, currentHeight, f);
            f->SetInfo(this, cell, levelFloors, area, selectedTile.turns, SharedMesh());
            f->GetNeighbours(this, false);
        } else {
            // A tile without a Floor is turned here; one with a Floor gets its turns through
            // SetInfo.
            copy->transform()->SetRotation(Yaw(90.0f * static_cast<float>(selectedTile.turns)));
        }
        AddCount(1);
        return;
    }
    copy->transform()->SetRotation(Yaw(90.0f * static_cast<float>(selectedTile.turns)));
    // A decoration counts once per cell: a replaced one leaves the count as it is.
    if (GameObject* old = matrices.GetObject(x, z, currentHeight)) engine::Object::DestroyImmediate(old);
    else AddCount(1);
    matrices.SetObject(x, z, currentHeight, copy);
    // A decoration on an empty cell brings the default floor tile along, so the cell then counts
    // two. If that tile has no template, the decoration stays without a floor.
    if (selectedTile.needsFloor && !matrices.GetTile(x, z, currentHeight)) {
        GameObject* floorTpl = tileValues.empty() ? nullptr : tileValues[0].tileTemplate.get();
        if (!floorTpl) {
            Log::Error("Create: palette entry 0 (the default floor tile) has no template");
            return;
        }
        matrices.SetTile(x, z, currentHeight, true);
        GameObject* tile = CopyTemplate(floorTpl, spawnPoint, glm::quat(1, 0, 0, 0), container);
        DisableCollider(tile);
        matrices.SetTileObject(x, z, currentHeight, tile);
        if (Floor* f = tile->GetComponent<Floor>()) {
            matrices.SetTileFloor(x, z, currentHeight, f);
            f->SetInfo(this, cell, levelFloors, area, 0, SharedMesh());
            f->GetNeighbours(this, false);
        }
        AddCount(1);
    }
}

void EditorLevelSpawner::DeleteTile(const glm::vec3& tileIndex) {
    if (FloorBaked()) {
        Log::Info("Can't edit baked floor");
        return;
    }
    int32_t x = 0, z = 0;
    if (!CellOf(tileIndex, x, z, "DeleteTile")) return;
    ClearCell(x, z);
}

void EditorLevelSpawner::ClearCell(int32_t x, int32_t z) {
    // The tiles told of a deletion are the ones its tile recorded, so its scan must be current.
    FlushScans();
    const int32_t y = currentHeight;
    if (matrices.GetTile(x, z, y)) {
        GameObject* t = matrices.GetTileObject(x, z, y);
        // The cell is emptied first, but the object lives on until the neighbours have been told:
        // its Floor holds the list of them, and they find their slots by comparing its pointer.
        matrices.SetTileObject(x, z, y, nullptr);
        matrices.SetTile(x, z, y, false);
        if (t) {
            if (Floor* f = t->GetComponent<Floor>()) {
                auto notify = [t](const Ref<GameObject>& r, void (Floor::*hook)(GameObject*)) {
                    GameObject* go = r.get();
                    if (!go) return;
                    if (Floor* n = go->GetComponent<Floor>()) (n->*hook)(t);
                };
                for (size_t i = 0; i < 8; ++i) {
                    // To a tile on the floor above, this one is a lower neighbour, and the other
                    // way round, hence the crossed hooks.
                    notify(f->upNeighObj[i], &Floor::DownNeighbourDestroyed);
                    notify(f->dwnNeighObj[i], &Floor::UpNeighbourDestroyed);
                }
                // These slots also hold the tiles straight above and below, at 8 and 9.
                for (const auto& r : f->neighbourObjects) notify(r, &Floor::NeighbourDestroyed);
            }
            engine::Object::DestroyImmediate(t);
        }
        AddCount(-1);
    }
    if (GameObject* o = matrices.GetObject(x, z, y)) {
        engine::Object::DestroyImmediate(o);
        matrices.SetObject(x, z, y, nullptr);
        AddCount(-1);
    }
}

void EditorLevelSpawner::BeginBatch() { ++mBatchDepth; }

void EditorLevelSpawner::EndBatch() {
    if (mBatchDepth == 0) return;
    // The held scans still belong to the batch: their looks wait with the others.
    if (mBatchDepth == 1) FlushScans();
    // With two nested batches, the inner end only takes the depth from 2 to 1; the looks are built
    // when it reaches 0.
    if (--mBatchDepth > 0) return;
    // A look may not touch other tiles, so the list does not grow while it is walked.
    auto tiles = std::move(mDeferred);
    mDeferred.clear();
    // A tile destroyed during the batch leaves an empty handle and is passed over.
    for (const auto& r : tiles)
        if (Floor* f = r.get()) f->BuildDeferredLook();
}

// The list does not look for duplicates: a Floor hands itself in only while it has no look
// pending.
void EditorLevelSpawner::DeferLook(Floor* tile) {
    if (tile) mDeferred.emplace_back(tile);
}

void EditorLevelSpawner::DeferScan(Floor* tile) {
    if (tile) mHeldScans.emplace_back(tile);
}

// Each held scan also asks for a new look, which goes into mDeferred while the batch is open.
void EditorLevelSpawner::FlushScans() {
    // A held scan holds back no other: the list does not grow while it is walked.
    auto tiles = std::move(mHeldScans);
    mHeldScans.clear();
    for (const auto& r : tiles)
        if (Floor* f = r.get()) f->ScanHeld();
}

namespace {
// Ends the batch also when an edit throws (an incomplete mesh set).
struct BatchScope {
    EditorLevelSpawner* s;
    explicit BatchScope(EditorLevelSpawner* spawner) : s(spawner) { s->BeginBatch(); }
    ~BatchScope() { s->EndBatch(); }
};
}  // namespace

void EditorLevelSpawner::Fill(const std::vector<TilePlacement>& cells) {
    BatchScope batch(this);
    for (const auto& c : cells) Create(c.spawnPoint, c.tileIndex);
}

void EditorLevelSpawner::Clear(const std::vector<glm::vec3>& tileIndices) {
    BatchScope batch(this);
    for (const auto& i : tileIndices) DeleteTile(i);
}

void EditorLevelSpawner::DisableColliders() {
    for (auto& r : colliderList)
        if (engine::Collider* c = r.get()) c->SetEnabled(false);
}

void EditorLevelSpawner::EnableColliders() {
    for (auto& r : colliderList) {
        engine::Collider* c = r.get();
        if (!c) continue;
        Floor* f = c->gameObject()->GetComponent<Floor>();
        // A floor tile marked blocked keeps its collider off. Only a Floor on the collider's own
        // object is asked, so a collider on a child without one comes on.
        c->SetEnabled(!(f && f->blocked));
    }
}

}  // namespace TileMap3D
