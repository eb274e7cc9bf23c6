// station-tilemap: builds a tiled floor from a script and writes it as OBJ.

#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/tilemap/TileScript.h"

// Only parses the command line; RunScript does the work and its result becomes the exit code.
int main(int argc, char** argv) {
    CLI::App app{"Builds a tiled floor from a script and writes the merged mesh as a Wavefront OBJ file."};
    TileMapTool::Options options;
    // Set before the option is registered, so that capture_default_str shows this path in the help
    // and --kit can override it.
    options.kit = std::filesystem::path(STATION_INSTALL_DIR) / "tilemap/kit.json";
    app.add_option("--script", options.script, "the script of placements")->required();
    app.add_option("--out", options.out, "the OBJ file to write")->required();
    app.add_option("--kit", options.kit, "the tile kit (palette and mesh set)")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    return TileMapTool::RunScript(options, std::cout, std::cerr);
}
