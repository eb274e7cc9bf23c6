// station-navbake INSTALL_DIR: bakes the navigation meshes the shipped game
// builds on the way from a new save to the station (and its first seconds
// there) into INSTALL_DIR/navmesh.bake. The game loads a baked mesh only for
// the very input it was built from, so anything else is still built at run
// time. A game that does not get to the station (a change in progress) only
// warns: what it built so far is baked, the build goes on, and the launch
// test (test_app_nav) names the missing bake.

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "app/Game.h"
#include "app/Pointer.h"
#include "engine/nav/NavWorld.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::cerr << "usage: station-navbake INSTALL_DIR\n";
        return 2;
    }
    const fs::path install = argv[1];
    const fs::path bake = install / app::kNavBakeFile;
    const fs::path save = fs::temp_directory_path() / ("station-navbake-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove(bake, ec);
    fs::remove_all(save, ec);

    std::vector<engine::NavBakedMesh> meshes;
    engine::NavWorld::RecordBakes(&meshes);
    int rc = 0;
    {
        app::Game game(app::ReproducibleLaunch(install, save));
        if (!game.Launch()) {
            std::cerr << "station-navbake: warning: the game did not launch on " << install << "\n";
            rc = 1;
        } else {
            std::string err;
            if (!app::PlayNewSaveToStation(game, 20, err)) {
                std::cerr << "station-navbake: warning: " << err << "\n";
                rc = 1;
            }
            game.Quit();
        }
    }
    engine::NavWorld::RecordBakes(nullptr);
    fs::remove_all(save, ec);
    if (rc != 0) std::cerr << "station-navbake: warning: the launch was cut short; the rest is built at run time\n";
    std::string error;
    if (!engine::NavBake::WriteFile(bake, meshes, error)) {
        std::cerr << "station-navbake: " << error << "\n";
        return 1;
    }
    std::cout << "station-navbake: " << meshes.size() << " navigation meshes baked into " << bake.string() << "\n";
    return 0;
}
