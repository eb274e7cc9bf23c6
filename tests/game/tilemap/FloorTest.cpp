/*
 * Places and deletes tiles on the fixture's grid and reads back what each tile's Floor made of
 * them: its name, yaw, neighbour records and the parts on its anchors. An edit goes through the
 * spawner, may reshape the tiles around it, and is then read through PartsOn or, for the whole
 * grid, through Look. Parts are compared in child order, so the order in which a tile places them
 * counts too. Other tests cover refused edits, colliders, mesh sets changed between placements,
 * and batches, which must end in the same look as single edits.
 */
#include "TileFixture.h"

#include <array>
#include <sstream>

namespace tiletest {
namespace {

using V = std::vector<PartSeen>;

// Each anchor lies a quarter turn on from the one before, so its parts do as well: anchor 2 holds
// its lid, wall and bottom at 180.
TEST_F(TileFixture, ALoneTileGetsCornerPiecesAtEachAnchor) {
    Place(1, 1, 0);
    Floor* f = FloorAt(1, 1, 0);
    ASSERT_TRUE(f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PartsOn(f, i), (V{{"cornerLid", 90 * i}, {"cornerWalls0", 90 * i}, {"cornerBottom", 90 * i}}))
            << "anchor " << i;
    }
    // With no neighbour the tile still has the name its template's clone was given; the shape
    // names show up once there is one.
    EXPECT_EQ(f->gameObject()->name(), "Square(Clone)");
    EXPECT_EQ(YawOf(f->transform()), 0);
    EXPECT_FALSE(f->blocked);
    // Parts take the mesh set's material.
    Transform* part = f->_pieces[0]->GetChild(0);
    // The part templates have a renderer but no material, so the material found here can only have
    // been set during placing.
    ASSERT_TRUE(part);
    auto* renderer = part->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->sharedMaterial(), mesh.material);
    EXPECT_EQ(spawner->tilesCount[0], 1);
}

TEST_F(TileFixture, TwoTilesSideBySideTakeOneSpaceShapes) {
    Place(1, 1, 0);
    Place(2, 1, 0);
    Floor* left = FloorAt(1, 1, 0);
    Floor* right = FloorAt(2, 1, 0);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->gameObject()->name(), "1, 1 - (OneSpace)");
    EXPECT_EQ(right->gameObject()->name(), "2, 1 - (OneSpace)");
    // A tile with one neighbour turns its forward axis away from it. The left tile's neighbour
    // lies towards +x, so it faces -x, which is yaw 270; the right tile faces +x, yaw 90.
    EXPECT_EQ(YawOf(left->transform()), 270);
    EXPECT_EQ(YawOf(right->transform()), 90);
    // Far anchors: corner pieces; near anchors: straight walls with their lids and bottoms.
    EXPECT_EQ(PartsOn(left, 1), (V{{"cornerWalls0", 90}, {"cornerLid", 90}, {"cornerBottom", 90}}));
    // Yaws from PartsOn are relative to the tile, so the 270 of the tile itself is not in these
    // numbers.
    EXPECT_EQ(PartsOn(left, 2), (V{{"straightWalls0", 180}, {"squareLid", 0}, {"straightBottom", 180}}));
    EXPECT_EQ(PartsOn(right, 3), (V{{"straightWalls0", 0}, {"squareLid", 0}, {"straightBottom", 0}}));
}

TEST_F(TileFixture, AnEnclosedTileIsBlockedAndPlacesNothing) {
    // The condition keeps the middle row and column, five cells in a plus. They go on floor 1 so
    // that the middle tile can get a tile both below and above.
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z)
            if (x == 1 || z == 1) Place(x, z, 1);
    Place(1, 1, 0);
    Floor* mid = FloorAt(1, 1, 1);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->gameObject()->name(), "1, 1 - (CentrePiece)");
    EXPECT_TRUE(mid->below());
    EXPECT_FALSE(mid->blocked);
    // The tile below has taken the bottoms away and the four sides need no wall, so one lid is
    // left on each anchor.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PartsOn(mid, i), (V{{"squareLid", 0}})) << "anchor " << i;

    Place(1, 1, 2);
    EXPECT_TRUE(mid->above());
    EXPECT_TRUE(mid->blocked);
    // With the last open face covered the earlier lids must be removed, not just no new parts
    // added.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(mid->_pieces[static_cast<size_t>(i)]->Children().empty());

    Floor* side = FloorAt(0, 1, 1);
    ASSERT_TRUE(side);
    Collider* own = mid->GetComponent<Collider>();
    // The template carries a second collider on its first anchor, which tells the tile's own
    // collider apart from those below it.
    Collider* below = mid->_pieces[0]->GetComponent<Collider>();
    Collider* sides = side->GetComponent<Collider>();
    ASSERT_TRUE(own && below && sides);
    spawner->EnableColliders();
    // A blocked tile's own collider stays off, while the collider on its anchor and those of tiles
    // with open sides are switched on.
    EXPECT_FALSE(own->enabled());
    EXPECT_TRUE(below->enabled());
    EXPECT_TRUE(sides->enabled());
    spawner->DisableColliders();
    EXPECT_FALSE(sides->enabled());
}

TEST_F(TileFixture, ACentreTileClosesOnlyTheFacesWithNoTileBeyond) {
    struct Case {
        bool above, below;
        V parts;
        bool blocked;
    };
    // A lid is placed when nothing is above, a bottom when nothing is below. With both covered no
    // part is left and the tile counts as blocked.
    const Case cases[] = {{false, false, {{"squareLid", 0}, {"squareBottom", 0}}, false},
                          {false, true, {{"squareLid", 0}}, false},
                          {true, false, {{"squareBottom", 0}}, false},
                          {true, true, {}, true}};
    for (const auto& c : cases) {
        // Rebuilds the world and grid for each case, so Floor pointers from the case before are no
        // longer valid.
        SetUp();
        for (int x = 0; x < 3; ++x)
            for (int z = 0; z < 3; ++z)
                if (x == 1 || z == 1) Place(x, z, 1);
        // Placed after the plus shape, so the middle tile has to react to tiles that arrive later.
        if (c.above) Place(1, 1, 2);
        if (c.below) Place(1, 1, 0);
        Floor* mid = FloorAt(1, 1, 1);
        ASSERT_TRUE(mid);
        const std::string what = std::string("above ") + (c.above ? "yes" : "no") + ", below " + (c.below ? "yes" : "no");
        EXPECT_EQ(mid->above(), c.above) << what;
        EXPECT_EQ(mid->below(), c.below) << what;
        EXPECT_EQ(mid->blocked, c.blocked) << what;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(PartsOn(mid, i), c.parts) << what << ", anchor " << i;
        Collider* own = mid->GetComponent<Collider>();
        ASSERT_TRUE(own) << what;
        spawner->EnableColliders();
        // The tile's own collider is on exactly when it is not blocked.
        EXPECT_EQ(own->enabled(), !c.blocked) << what;
    }
}

TEST_F(TileFixture, DeletingANeighbourReshapesTheTileAtOnce) {
    Place(1, 1, 0);
    Place(2, 1, 0);
    Place(1, 2, 0);
    Floor* corner = FloorAt(1, 1, 0);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->gameObject()->name(), "1, 1 - (Corner)");
    // The neighbours lie towards +x and +z.
    EXPECT_EQ(YawOf(corner->transform()), 270);
    Delete(2, 1, 0);
    EXPECT_EQ(corner->gameObject()->name(), "1, 1 - (OneSpace)");
    // The one left lies towards +z, so the tile now faces -z, which is yaw 180.
    EXPECT_EQ(YawOf(corner->transform()), 180);
    // Entry 2 is the neighbour towards +x, the one just deleted.
    EXPECT_FALSE(corner->neighbourObjects[2]);
    EXPECT_EQ(TileAt(2, 1, 0), nullptr);
    // Three tiles placed and one deleted.
    EXPECT_EQ(spawner->tilesCount[0], 2);
    // Deleting an empty cell changes nothing and says nothing.
    Log::ClearLines();
    Delete(3, 3, 0);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TileFixture, ScansReadTheFloorsTheCellsHoldNow) {
    // The cells keep their tile's floor component for the scans: a replaced
    // tile, a destroyed component and one added later read as they are now.
    Place(1, 1, 0);
    Place(2, 1, 0);
    Floor* left = FloorAt(1, 1, 0);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->_neighbours[2]);
    Delete(2, 1, 0);
    EXPECT_EQ(spawner->matrices.GetTileFloor(2, 1, 0), nullptr);
    Place(2, 1, 0, 1, 1);  // a triangle at a turn that does not count from the left
    Floor* right = FloorAt(2, 1, 0);
    ASSERT_TRUE(right && right->isTriangle);
    EXPECT_EQ(spawner->matrices.GetTileFloor(2, 1, 0), right);
    // The two records differ here: the flag says whether the neighbour counts for the shape, the
    // object entry names the tile that is there regardless.
    EXPECT_FALSE(left->_neighbours[2]);
    EXPECT_EQ(left->neighbourObjects[2].get(), right->gameObject());

    GameObject* tile = right->gameObject();
    // With two floor components on one object the cell keeps the first.
    Floor* second = tile->AddComponent<Floor>();
    EXPECT_EQ(spawner->matrices.GetTileFloor(2, 1, 0), right);
    Object::DestroyImmediate(right);
    // The component the cell knew is destroyed, so the cell must look on the object again instead
    // of handing out the old pointer.
    EXPECT_EQ(spawner->matrices.GetTileFloor(2, 1, 0), second);
    Object::DestroyImmediate(second);
    EXPECT_EQ(spawner->matrices.GetTileFloor(2, 1, 0), nullptr);
    // A tile placed beside the cell finds no floor there.
    Place(3, 1, 0);
    Floor* beside = FloorAt(3, 1, 0);
    ASSERT_TRUE(beside);
    // Entry 1 is the neighbour towards -x. The tile object is still there, but without a Floor
    // neither the flag nor the object is recorded.
    EXPECT_FALSE(beside->_neighbours[1]);
    EXPECT_FALSE(beside->neighbourObjects[1]);
}

TEST_F(TileFixture, ATriangleCountsAsASideNeighbourOnlyAtTwoTurns) {
    // Indexed by the triangle's turns. The triangle lies towards +z of the square, which is
    // neighbour entry 0.
    const bool counts[4] = {false, false, true, true};
    for (int r = 0; r < 4; ++r) {
        Place(1, 1, 0);
        // Placed second, so the square's record has to be updated by the triangle's arrival.
        Place(1, 2, 0, 1, r);
        Floor* square = FloorAt(1, 1, 0);
        Floor* triangle = FloorAt(1, 2, 0);
        ASSERT_TRUE(square && triangle) << "rotation " << r;
        EXPECT_EQ(square->_neighbours[0], counts[r]) << "rotation " << r;
        EXPECT_TRUE(square->neighbourObjects[0]);
        EXPECT_EQ(triangle->gameObject()->name(), "1, 2 - (Triangle)");
        // A triangle keeps the turn it was placed with, unlike a square, whose yaw follows from
        // its neighbours.
        EXPECT_EQ(YawOf(triangle->transform()), 90 * r);
        // Both cells are emptied so that the next turn starts without a trace of this one.
        Delete(1, 2, 0);
        Delete(1, 1, 0);
    }
    // A triangle above is recorded but does not count as a tile above.
    Place(1, 1, 0);
    Place(1, 1, 1, 1, 0);
    Floor* under = FloorAt(1, 1, 0);
    ASSERT_TRUE(under);
    // Entry 8 is the tile straight above.
    EXPECT_TRUE(under->neighbourObjects[8]);
    EXPECT_FALSE(under->above());
}

TEST_F(TileFixture, ABakedFloorRefusesEdits) {
    Place(1, 1, 0);
    // Set after the first tile is in place, so there is something for the refused delete to leave
    // alone.
    spawner->bakedFloors[0] = true;
    Place(2, 1, 0);
    Delete(1, 1, 0);
    // One line for the refused placement and one for the refused deletion.
    EXPECT_EQ(Log::Count("Can't edit baked floor"), 2u);
    EXPECT_TRUE(TileAt(1, 1, 0));
    EXPECT_FALSE(TileAt(2, 1, 0));
    EXPECT_EQ(spawner->tilesCount[0], 1);
}

TEST_F(TileFixture, AnIncompleteMeshSetFailsWithItsMessage) {
    // Changes the spawner's set; the fixture's own keeps its part and serves to repair the slot
    // below.
    spawner->floorMesh.straightWalls[2] = nullptr;
    spawner->bakedFloors[0] = true;  // the check comes first, also on a baked floor
    try {
        Place(1, 1, 0);
        // Reached when nothing was thrown, in which case the message check in the handler would be
        // skipped without notice.
        FAIL() << "no error";
    } catch (const FloorSettingsError& e) {
        EXPECT_STREQ(e.what(), "Floor Settings are missing a Straight Wall Mesh!");
    }
    // The check runs before anything is placed, so the failed call leaves the cell empty.
    EXPECT_FALSE(TileAt(1, 1, 0));
    EXPECT_FALSE(Log::Contains("Can't edit baked floor"));
    // A destroyed part template counts as missing.
    spawner->floorMesh.straightWalls[2] = mesh.straightWalls[0];
    Object::DestroyImmediate(mesh.squareLid.get());
    // Checks that the error is thrown at all; the same call is then repeated to read its message,
    // so that block needs no FAIL.
    EXPECT_THROW(Place(1, 1, 0), FloorSettingsError);
    try {
        Place(1, 1, 0);
    } catch (const FloorSettingsError& e) {
        EXPECT_STREQ(e.what(), "Floor Settings are missing the Square Lid Mesh!");
    }
}

TEST_F(TileFixture, ATileKeepsTheMeshSetItWasPlacedWith) {
    // What the parts of a tile are, and which material they show.
    auto look = [this](int x, int z) {
        // Lists each part as name, slash, material and a space, for instance "cornerLid/Floor ".
        std::string out;
        Floor* f = FloorAt(x, z, 0);
        if (!f) return std::string("no tile");
        for (const auto& piece : f->_pieces)
            for (auto* c : piece->Children()) {
                const auto* r = c->gameObject()->GetComponent<MeshRenderer>();
                std::string n = c->gameObject()->name();
                out += n.substr(0, n.find("(Clone)")) + "/" + (r && r->sharedMaterial() ? r->sharedMaterial()->name : "-") + " ";
            }
        return out;
    };
    // The slash anchors the end of the part's name, so a longer name that merely starts the same
    // does not match.
    auto has = [](const std::string& look, const std::string& part) { return look.find(part + "/") != std::string::npos; };
    // Placed with the original set. The next tile goes to (3, 3), too far away to be its
    // neighbour.
    Place(0, 0, 0);
    auto other = std::make_shared<Material>();
    other->name = "Other";
    // Replaces the lid and the material in the spawner's set alone; the fixture's set keeps the
    // originals for later.
    spawner->floorMesh.cornerLid = Part("otherLid");
    spawner->floorMesh.material = other;
    Place(3, 3, 0);
    EXPECT_TRUE(has(look(3, 3), "otherLid")) << look(3, 3);
    EXPECT_FALSE(has(look(3, 3), "cornerLid")) << look(3, 3);
    EXPECT_EQ(look(3, 3).find("/Floor"), std::string::npos) << look(3, 3);
    // A neighbour placed with the new set rebuilds the old tile from its own.
    Place(1, 0, 0);
    // With one neighbour the tile still has corner pieces on its far anchors, so the lid's name
    // tells which set it was rebuilt from.
    EXPECT_TRUE(has(look(0, 0), "cornerLid")) << look(0, 0);
    EXPECT_FALSE(has(look(0, 0), "otherLid")) << look(0, 0);
    EXPECT_EQ(look(0, 0).find("/Other"), std::string::npos) << look(0, 0);
    EXPECT_TRUE(has(look(1, 0), "otherLid")) << look(1, 0);
    // The set as it was before, and a part destroyed and given again.
    spawner->floorMesh.cornerLid = mesh.cornerLid;
    spawner->floorMesh.material = mesh.material;
    Place(3, 1, 0);
    EXPECT_TRUE(has(look(3, 1), "cornerLid")) << look(3, 1);
    EXPECT_EQ(look(3, 1).find("/Other"), std::string::npos) << look(3, 1);
    // The spawner's slot refers to the same object and now counts as missing, so it has to be
    // filled again before the next placement.
    Object::DestroyImmediate(mesh.cornerBottom.get());
    spawner->floorMesh.cornerBottom = Part("newBottom");
    Place(1, 3, 0);
    EXPECT_TRUE(has(look(1, 3), "newBottom")) << look(1, 3);
}

TEST_F(TileFixture, DecorationsAndReplacedTiles) {
    // A decoration that needs a floor brings palette entry 0, unturned.
    Place(1, 1, 0, 2);
    GameObject* crate = spawner->matrices.GetObject(1, 1, 0);
    ASSERT_TRUE(crate);
    // The crate's palette entry has one turn, and Place leaves an entry's own turns alone unless
    // told otherwise.
    EXPECT_EQ(YawOf(crate->transform()), 90);
    ASSERT_TRUE(spawner->matrices.GetTile(1, 1, 0));
    ASSERT_TRUE(FloorAt(1, 1, 0));
    EXPECT_EQ(YawOf(TileAt(1, 1, 0)->transform()), 0);
    // The floor that came with the crate is built like any lone tile, with a lid, a wall and a
    // bottom per anchor.
    EXPECT_EQ(PartsOn(FloorAt(1, 1, 0), 0).size(), 3u);
    // One without that need leaves the cell without a floor.
    Place(2, 2, 0, 3);
    EXPECT_TRUE(spawner->matrices.GetObject(2, 2, 0));
    EXPECT_FALSE(spawner->matrices.GetTile(2, 2, 0));
    EXPECT_FALSE(TileAt(2, 2, 0));
    // A floor placed over a cell with a floor and a decoration clears both.
    Ref<GameObject> oldTile = TileAt(1, 1, 0);
    Place(1, 1, 0);
    EXPECT_FALSE(oldTile);
    EXPECT_FALSE(spawner->matrices.GetObject(1, 1, 0));
    EXPECT_TRUE(spawner->matrices.GetTile(1, 1, 0));
    EXPECT_TRUE(TileAt(1, 1, 0));
}

// The whole look of the grid: each tile's name and yaw, and each part with its
// anchor, local pose and material, in child order.
std::string Look(EditorLevelSpawner* spawner) {
    std::ostringstream o;
    // Works in thousandths, so rounding noise from different edit orders does not make two equal
    // looks differ: 0.05 prints as 50.
    auto r = [](float v) { return std::lround(v * 1000.0f); };
    // Cells are visited in a fixed order, so the text does not depend on the order of the edits.
    // The limits must match the fixture's 4 x 4 x 3 grid.
    for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) {
                GameObject* tile = spawner->matrices.GetTileObject(x, z, y);
                if (!tile) continue;
                o << tile->name() << " yaw " << YawOf(tile->transform()) << "\n";
                auto* f = tile->GetComponent<Floor>();
                if (!f) {
                    o << "  no Floor\n";
                    continue;
                }
                for (size_t i = 0; i < f->_pieces.size(); ++i)
                    for (auto* c : f->_pieces[i]->Children()) {
                        auto* renderer = c->gameObject()->GetComponent<MeshRenderer>();
                        const glm::vec3 p = c->localPosition();
                        const glm::quat q = c->localRotation();
                        // A quaternion and its negative are the same rotation, so the signs are
                        // dropped. A quarter turn about y prints 707,707 and a half turn 0,1000.
                        o << "  P" << i << " " << c->gameObject()->name() << " " << r(p.x) << "," << r(p.y) << ","
                          << r(p.z) << " " << r(std::abs(q.w)) << "," << r(std::abs(q.y)) << " "
                          << (renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->name : "no material")
                          << "\n";
                    }
            }
    return o.str();
}

TEST_F(TileFixture, ARebuildLooksLikeAFreshBuildAndItsOldPartsAreGone) {
    Place(1, 1, 0);
    Floor* f = FloorAt(1, 1, 0);
    ASSERT_TRUE(f);
    // Kept as Refs so that it can be seen later whether the objects were destroyed.
    std::vector<Ref<GameObject>> old;
    for (const auto& piece : f->_pieces)
        for (auto* c : piece->Children()) old.push_back(c->gameObject());
    // A tile above: the lids go, the walls change and the bottoms stay in the look.
    Place(1, 1, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PartsOn(f, i), (V{{"cornerWalls1", 90 * i}, {"cornerBottom", 90 * i}})) << "anchor " << i;
    // This includes the bottoms: they look the same afterwards but are new objects.
    for (const auto& r : old) EXPECT_FALSE(r);
    for (const auto& piece : f->_pieces)
        for (auto* c : piece->Children()) {
            auto* renderer = c->gameObject()->GetComponent<MeshRenderer>();
            ASSERT_TRUE(renderer) << c->gameObject()->name();
            EXPECT_EQ(renderer->sharedMaterial(), mesh.material);
        }

    // The same tiles reached through other edits end with the same look.
    struct Edit {
        bool place;
        // The floor comes last, as in Place and Delete.
        int x, z, y;
        int entry = 0;
    };
    const std::vector<Edit> square = {{true, 0, 0, 0}, {true, 1, 0, 0}, {true, 2, 0, 0}, {true, 0, 1, 0},
                                      {true, 1, 1, 0}, {true, 2, 1, 0}, {true, 1, 2, 0}, {true, 1, 1, 1},
                                      {true, 2, 1, 1}, {true, 1, 1, 2}};
    // Sets two extra tiles, then the ten above in reverse, then a third extra, and finally deletes
    // the three. The 16 edits leave exactly the tiles of the direct list.
    std::vector<Edit> squareRoundabout = {{true, 3, 3, 0}, {true, 0, 0, 1}};
    squareRoundabout.insert(squareRoundabout.end(), square.rbegin(), square.rend());
    squareRoundabout.insert(squareRoundabout.end(), {{true, 2, 2, 0}, {false, 3, 3, 0}, {false, 0, 0, 1},
                                                     {false, 2, 2, 0}});
    // A triangle whose one leg moves from the left side to the up side.
    const std::vector<Edit> triangle = {{true, 1, 1, 0, 1}, {true, 1, 2, 0}};
    // The left neighbour comes and goes before the upper one arrives, so the triangle must drop
    // what it had built towards the left.
    const std::vector<Edit> triangleRoundabout = {{true, 1, 1, 0, 1}, {true, 0, 1, 0}, {false, 0, 1, 0},
                                                  {true, 1, 2, 0}};
    // The edits from `batchFrom` on are made as one batch.
    auto look = [&](const std::vector<Edit>& edits, size_t batchFrom = SIZE_MAX) {
        World::Get().Reset();
        SetUp();
        // Parts placed by their template's own pose show it.
        mesh.squareLid->transform()->SetLocalPosition({0.0f, 0.05f, 0.0f});
        for (size_t i = 0; i < edits.size(); ++i) {
            // The default of SIZE_MAX equals no index, so no batch is opened then.
            if (i == batchFrom) spawner->BeginBatch();
            const Edit& e = edits[i];
            if (e.place) Place(e.x, e.z, e.y, e.entry, 0);
            else Delete(e.x, e.z, e.y);
        }
        // The same test that decided whether a batch was opened, so that EndBatch has its
        // BeginBatch.
        if (batchFrom < edits.size()) {
            // Nothing is built before the batch ends.
            const Edit& last = edits.back();
            // Checked just when the whole list is in the batch and ends with a placement; earlier
            // edits outside the batch, or a deletion, would leave no unbuilt tile to look at.
            if (last.place && batchFrom == 0) {
                GameObject* t = TileAt(last.x, last.z, last.y);
                EXPECT_EQ(t ? t->name() : "no tile", "Square(Clone)");
            }
            spawner->EndBatch();
        }
        return Look(spawner);
    };
    const std::string direct = look(square);
    // Makes sure the text holds real shapes, since two empty looks would also be equal.
    EXPECT_NE(direct.find("1, 1 - (CentrePiece)"), std::string::npos);
    EXPECT_EQ(look(squareRoundabout), direct);
    EXPECT_EQ(look(triangleRoundabout), look(triangle));
    // For the ten direct edits this batches all of them, the last six, and the last one alone. In
    // the longer list a batch from 9 still covers several placements and all deletions.
    for (size_t from : {size_t{0}, size_t{4}, size_t{9}}) {
        EXPECT_EQ(look(square, from), direct) << "batch from edit " << from;
        EXPECT_EQ(look(squareRoundabout, from), direct) << "roundabout, batch from edit " << from;
    }
    EXPECT_EQ(look(triangleRoundabout, 0), look(triangle));
    // The triangle has already been built towards its left neighbour when the batch opens, so the
    // batch must also undo built state.
    EXPECT_EQ(look(triangleRoundabout, 2), look(triangle));
    // A tile placed above a triangle does not tell it, so the triangle keeps
    // what its last scan found: also in a batch.
    const std::vector<Edit> triangleUnder = {{true, 1, 1, 0, 1}, {true, 2, 1, 0}, {true, 1, 1, 1}};
    EXPECT_EQ(look(triangleUnder, 0), look(triangleUnder));

    // A fill, and clearing cells as one batch, end as the same edits one by one.
    const std::string cleared = look({{true, 0, 0, 0}, {true, 1, 0, 0}, {true, 1, 1, 1}, {false, 0, 0, 0}});
    // Called for its side effect, a fresh empty grid. The look to compare with is already held as
    // text and outlives the reset.
    look({});
    std::vector<TilePlacement> cells;
    for (const Edit& e : {Edit{true, 0, 0, 0}, Edit{true, 1, 0, 0}})
        cells.push_back({glm::vec3(e.x + 0.5f, 0.0f, e.z + 0.5f), glm::vec3(e.x + 1, 0, e.z + 1)});
    // Fill takes the floor and the tile from the spawner, not as arguments, so both are set first.
    spawner->currentHeight = 0;
    spawner->selectedTile = spawner->tileValues[0];
    spawner->Fill(cells);
    EXPECT_FALSE(spawner->InBatch());
    Place(1, 1, 1);
    // Place has just moved the spawner to floor 1; without this line the clearing would be aimed
    // at that floor.
    spawner->currentHeight = 0;
    // Index (1, 0, 1) is cell (0, 0), the one deleted in the single edits.
    spawner->Clear({glm::vec3(1, 0, 1)});
    EXPECT_EQ(Look(spawner), cleared);
    // A failing edit still ends the batch.
    spawner->floorMesh.squareLid = nullptr;
    EXPECT_THROW(spawner->Fill(cells), FloorSettingsError);
    // A batch left open by the error would keep later edits from being built.
    EXPECT_FALSE(spawner->InBatch());
}

TEST_F(TileFixture, TileIndicesOutsideTheGridAreRefused) {
    spawner->currentHeight = 0;
    spawner->selectedTile = spawner->tileValues[0];
    // Counted before the calls to show that a refused edit leaves no new object behind.
    const size_t before = World::Get().AllObjects().size();
    // Indices run from 1 to 4 here, so 5 is one past the end and the 0 in the next call is one
    // before the start.
    spawner->Create(glm::vec3(0.0f), glm::vec3(5, 0, 1));
    spawner->DeleteTile(glm::vec3(0, 0, 1));
    // Floors are counted from 0, so 3 is the first one outside. The index used with it is valid,
    // so the floor is what gets refused.
    spawner->currentHeight = 3;
    spawner->Create(glm::vec3(0.0f), glm::vec3(1, 0, 1));
    EXPECT_EQ(Log::Count("outside the 4 x 4 grid"), 2u);
    EXPECT_TRUE(Log::Contains("floor 3 is outside the 3 floors"));
    EXPECT_EQ(World::Get().AllObjects().size(), before);
}

}  // namespace
}  // namespace tiletest
