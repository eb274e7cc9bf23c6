#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Game.h"
#include "app/Pointer.h"
#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"

namespace {

namespace fs = std::filesystem;

// Every tile of the current mesh with its reference.
std::vector<std::pair<dtTileRef, std::string>> Tiles() {
    std::vector<std::pair<dtTileRef, std::string>> out;
    const dtNavMesh* mesh = engine::NavWorld::Get().mesh();
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (t && t->header)
            out.emplace_back(mesh->getTileRef(t), std::string(reinterpret_cast<const char*>(t->data), t->dataSize));
    }
    return out;
}

}  // namespace

// A new save on its way to the station builds no navigation mesh: both come
// from the bake, and they are what a build makes of the same input.
TEST(ShippedNavBake, NewSaveToTheStationTakesTheBakedMeshesAndTheyAreTheBuiltOnes) {
    const fs::path save = fs::temp_directory_path() / ("station-navbake-test-" + std::to_string(::getpid()));
    fs::remove_all(save);
    {
        app::Game game(app::ReproducibleLaunch(STATION_INSTALL_DIR, save));
        ASSERT_TRUE(game.Launch());
        std::string err;
        ASSERT_TRUE(app::PlayNewSaveToStation(game, 2, err)) << err;
        EXPECT_EQ(engine::NavWorld::BakedBuilds(), 2);
        const auto baked = Tiles();
        ASSERT_FALSE(baked.empty());

        engine::NavWorld::UseBake({});
        engine::NavWorld::Get().RebuildAll();
        EXPECT_EQ(Tiles(), baked);
        game.Quit();
    }
    engine::Log::ClearLines();
    fs::remove_all(save);
}
