#pragma once
// The tile spawner: places floor tiles and decorations on a grid of
// width x height cells per floor, floors stacked floorHeight apart. Child i
// of the spawner's object holds everything placed on floor i. An editing
// tool drives it through the public operations; nothing runs per frame.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/tilemap/TileTypes.h"

namespace TileMap3D {

// The mesh set lacks a part: the message is the spawner's `excep` and the part.
class FloorSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Floor;

// One cell to place: the spawn position and the tile index, as Create takes them.
struct TilePlacement {
    glm::vec3 spawnPoint{0.0f};
    glm::vec3 tileIndex{0.0f};
};

class EditorLevelSpawner : public engine::Behaviour {
public:
    std::vector<TileValues> tileValues;
    TileValues selectedTile;
    bool currentIsFloor = false;
    bool editing = false;
    Ref<GameObject> grid;
    float gridSize = 1.0f;
    int32_t width = 0;
    int32_t height = 0;
    float floorHeight = 1.0f;
    int32_t currentHeight = 0;
    Matrices matrices;
    std::vector<int32_t> tilesCount = std::vector<int32_t>(5, 0);
    std::vector<Ref<GameObject>> areas = std::vector<Ref<GameObject>>(5);
    std::vector<bool> bakedFloors;
    std::vector<Ref<engine::Collider>> colliderList;
    FloorMesh floorMesh;
    std::string excep = "Floor Settings are missing ";

    int32_t floors() const { return mFloors; }

    void SetAreas(int32_t _width, int32_t _depth, int32_t _height, const std::vector<GameObject*>& items,
                  const FloorMesh& options);
    void InitializeMatrix(int32_t _width, int32_t _depth, int32_t height);
    void UpdateTileset(const std::vector<TileValues>& list);
    // Throws FloorSettingsError when the mesh set is incomplete.
    void Create(const glm::vec3& spawnPoint, const glm::vec3& tileIndex);
    void DeleteTile(const glm::vec3& tileIndex);
    void DisableColliders();
    void EnableColliders();

    // Edits between BeginBatch and EndBatch (they nest) tell their
    // neighbours at once, as single edits do, but a square tile asked to
    // scan its neighbourhood again does so once, before the next deletion or
    // at the end, and every tile they touch builds its look only once, at
    // the last EndBatch; each ends as it would after the same edits made one
    // by one. Nothing is built until then.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return mBatchDepth > 0; }
    // Create at every cell of the list, in order, as one batch.
    void Fill(const std::vector<TilePlacement>& cells);
    // DeleteTile at every cell of the list, in order, as one batch.
    void Clear(const std::vector<glm::vec3>& tileIndices);
    // A tile whose look waits for the end of the batch.
    void DeferLook(Floor* tile);
    // A tile whose neighbour scan waits for the next deletion or the end of the batch.
    void DeferScan(Floor* tile);

    // Stored fields of the editing settings (grid size, sizes, floor height).
    void VisitFields(engine::Visitor& v) override;

private:
    void ExceptionCatching() const;
    void DisableCollider(GameObject* spawned);
    // The cell of a tile index on the floor being edited; false (with a log
    // line) when it lies outside the grid or the floors.
    bool CellOf(const glm::vec3& tileIndex, int32_t& x, int32_t& z, const char* operation) const;
    bool FloorBaked() const;
    void ClearCell(int32_t x, int32_t z);
    void AddCount(int32_t delta);
    void FlushScans();
    // The mesh set as tiles placed now take it: shared while it stays the
    // same as `floorMesh`.
    const std::shared_ptr<const FloorMesh>& SharedMesh();

    int32_t mFloors = 5;
    int32_t mBatchDepth = 0;
    std::vector<Ref<Floor>> mDeferred;  // in the order first touched
    std::vector<Ref<Floor>> mHeldScans;
    std::shared_ptr<const FloorMesh> mSharedMesh;
};

}  // namespace TileMap3D
