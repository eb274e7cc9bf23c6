#pragma once
// A floor tile that builds its look from parts of the mesh set, chosen by the
// tiles around it on its floor and on the floors above and below.
//
// Neighbour slots: 0 up (z + 1), 1 left (x - 1), 2 right (x + 1), 3 down
// (z - 1), 4 up-left, 5 up-right, 6 down-left, 7 down-right, 8 directly
// above, 9 directly below. Anchors P0..P3 are the up-left, up-right,
// down-right and down-left quarters; a triangle tile uses P0..P2.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/tilemap/TileTypes.h"

namespace TileMap3D {

class EditorLevelSpawner;

class Floor : public engine::Behaviour {
public:
    enum BlockDirections { UpBlock = 4, LeftBlock = 2, RightBlock = -2, DownBlock = -1 };

    // Set on the template: the four anchors, and whether it is a triangle tile.
    std::vector<Ref<engine::Transform>> _pieces = std::vector<Ref<engine::Transform>>(4);
    bool isTriangle = false;
    int32_t rotation = 0;

    std::array<bool, 8> _neighbours{};
    std::array<bool, 8> _upNeigh{};
    std::array<bool, 8> _dwnNeigh{};
    std::array<Ref<GameObject>, 10> neighbourObjects{};
    std::array<Ref<GameObject>, 8> upNeighObj{};
    std::array<Ref<GameObject>, 8> dwnNeighObj{};
    bool _upBorder = false, _downBorder = false, _leftBorder = false, _rightBorder = false;
    bool blocked = false;
    glm::vec3 index{0.0f};
    int32_t _xIndex = 0, _zIndex = 0, _yIndex = 0;
    // The mesh set the tile was placed with, shared with the spawner and
    // every tile placed from the same set (a set is never changed in place).
    std::shared_ptr<const FloorMesh> _parts;
    Ref<EditorLevelSpawner> _editorSpawner;
    Ref<GameObject> _areaContainer;
    int32_t _mapWidth = 0, _mapDepth = 0;
    int32_t _curFloor = 0, _maxFloors = 0;

    bool above() const { return mAbove; }
    bool below() const { return mBelow; }

    void SetInfo(EditorLevelSpawner* spawner, const glm::vec3& cord, int32_t levelFloors, GameObject* area,
                 int32_t floorRotation, std::shared_ptr<const FloorMesh> options);
    void GetNeighbours(EditorLevelSpawner* spawner, bool fromFloor);
    void NeighbourDestroyed(GameObject* neighbour);
    void UpNeighbourDestroyed(GameObject* neighbour);
    void DownNeighbourDestroyed(GameObject* neighbour);

    // Shape builders (the shape choice calls them).
    void IsLoner();
    void IsOneSpace();
    void TwoEdges();
    void IsOneEdge();
    void IsCentre();
    void SetCorner(int32_t direction);
    void SetHall(int32_t direction);
    void DefaultLook(const FloorMesh& options);

    void VisitFields(engine::Visitor& v) override;

    // Builds the look that a batch of edits held back (see EditorLevelSpawner::BeginBatch).
    void BuildDeferredLook();
    // Runs the neighbour scan that a batch held back, if any.
    void ScanHeld();

private:
    void GetBorders();
    // Records the neighbourhood from the cells (steps 1 to 6 of the scan).
    void Scan();
    // In a batch, a refresh's scan waits for the spawner's next flush; false
    // when it must run now.
    bool HoldScan();
    void UpdateFloor();
    void CleanMesh();
    // Rebuilds now, or once at the end of the spawner's batch; `fresh` is a
    // new tile's first look, built without clearing first.
    void Rebuild(bool fresh);
    void SetTriangle();
    // The mesh set, or an empty one before SetInfo.
    const FloorMesh& Parts() const;
    // Does a side neighbour count for the shape (triangles only at some turns)?
    static bool CheckForTriangles(const Floor* neighbour, int32_t turns);
    std::pair<bool, bool> CheckTriangleIndexes(int32_t a, int32_t b) const;
    void SetName(const std::string& type);
    // Places a copy of the part at the anchor's position with a world yaw.
    GameObject* Spawn(GameObject* part, engine::Transform* piece, float yaw);
    // Hangs a copy of the part on the anchor, keeping the part's own local pose.
    GameObject* Spawn(GameObject* part, engine::Transform* piece);
    // The spawner's cells as one scan reads them (sizes looked up once).
    struct Cells {
        const Matrices* m = nullptr;
        int32_t width = 0, depth = 0, floors = 0;
        // The floor of the tile in a cell; null outside the store or without one.
        Floor* At(int32_t x, int32_t z, int32_t floor) const {
            // The cell store may be smaller than the grid sizes the tile was told.
            if (x < 0 || z < 0 || floor < 0 || x >= width || z >= depth || floor >= floors) return nullptr;
            return m->GetTileFloor(x, z, floor);
        }
    };
    Cells CellsNow() const;
    // Records the tile at the slot's offset on the floor above and below.
    void ScanLayers(const Cells& cells, int32_t slot, int32_t x, int32_t z);
    static void Record(Ref<GameObject>& slot, GameObject* tile);
    engine::Transform* P(int32_t i) const;
    void Turn(float yaw);

    // A part copy hung on an anchor, and the part it was copied from.
    struct PlacedPart {
        Ref<GameObject> copy;
        Ref<GameObject> part;
        engine::Transform* piece;
    };
    // The copy of `part` that the look before the rebuild had on `piece`,
    // refitted as a new copy; null when there is none to reuse.
    GameObject* Reuse(GameObject* part, engine::Transform* piece);
    GameObject* Placed(GameObject* copy, GameObject* part, engine::Transform* piece);

    bool mAbove = false;
    bool mBelow = false;
    enum class Deferred : uint8_t { None, Fresh, Clean };
    Deferred mDeferred = Deferred::None;
    bool mScanHeld = false;
    std::vector<PlacedPart> mPlaced;  // in placing order
    std::vector<PlacedPart> mSpare;   // the old look's copies during a rebuild
};

}  // namespace TileMap3D
