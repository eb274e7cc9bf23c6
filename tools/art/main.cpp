// station-art: the art of data/art.
//   build --sprites FILE --meshes FILE --font FILE --out INSTALL
//       atlas pages and index into INSTALL/Art, meshes into INSTALL/Resources/Meshes
//   check --data DIR --sprites FILE --meshes FILE
//       lists every sprite or mesh name the data asks for and the catalogues lack

#include <iostream>
#include <set>

#include <CLI/CLI.hpp>

#include "tools/art/ArtCheck.h"
#include "tools/art/ArtMeshes.h"
#include "tools/art/AtlasBuilder.h"

// Exits with 0 on success, 1 when an output cannot be written or the data asks for missing names,
// and 2 when an exception is thrown, for example by a catalogue or font that cannot be loaded.
int main(int argc, char** argv) {
    CLI::App app{"Art tool: build the sprite atlas and the meshes, check the data's names"};
    // Exactly one subcommand must be given, so once parsing is done, "not build" can only mean
    // "check".
    app.require_subcommand(1);
    std::string sprites, meshes, font, out, data;
    auto* build = app.add_subcommand("build", "Build the atlas pages, the atlas index and the meshes");
    // Both subcommands bind their catalogue options to the same strings, which lets the loading
    // code below serve either of them.
    build->add_option("--sprites", sprites, "Sprite catalogue")->required();
    build->add_option("--meshes", meshes, "Mesh catalogue")->required();
    build->add_option("--font", font, "TrueType font of the labels")->required();
    build->add_option("--out", out, "Install folder")->required();
    auto* check = app.add_subcommand("check", "List the names the data asks for and the catalogues lack");
    check->add_option("--data", data, "Data folder")->required();
    check->add_option("--sprites", sprites, "Sprite catalogue")->required();
    check->add_option("--meshes", meshes, "Mesh catalogue")->required();
    // The macro returns from main on a parse error or a help request, with CLI11's own exit code.
    // The strings are filled only after it.
    CLI11_PARSE(app, argc, argv);

    try {
        // Both catalogues are loaded before anything is written, so an error thrown in either
        // leaves the install folder untouched.
        const tools::ArtCatalogue catalogue = tools::LoadCatalogue(sprites);
        const tools::ArtMeshSet meshSet = tools::LoadArtMeshes(meshes);
        if (*build) {
            const tools::LabelFont labelFont(font);
            const tools::PackedAtlas atlas = tools::PackAtlas(catalogue, &labelFont);
            std::string error;
            // The atlas is written first. If it fails, the meshes are skipped and error still
            // holds the atlas message; pages already written stay on disk.
            if (!tools::WriteAtlas(atlas, std::filesystem::path(out) / "Art", error) ||
                !tools::WriteArtMeshes(meshSet, std::filesystem::path(out) / "Resources/Meshes", error)) {
                std::cerr << "station-art: " << error << '\n';
                return 1;
            }
            std::cout << "station-art: " << catalogue.sprites.size() << " sprites on " << atlas.pages.size()
                      << " atlas pages, " << meshSet.meshes.size() << " meshes\n";
            return 0;
        }
        std::set<std::string> spriteNames, meshNames;
        for (const auto& s : catalogue.sprites) spriteNames.insert(s.name);
        for (const auto& [name, mesh] : meshSet.meshes) meshNames.insert(name);
        // The check compares names alone, so it needs no font and rasterizes nothing.
        const tools::ArtReport report = tools::CheckArt(tools::CollectAskedNames(data), spriteNames, meshNames);
        for (const auto& line : report.lines) std::cout << line << '\n';
        if (report.ok()) std::cout << "station-art: the catalogues cover every name the data asks for\n";
        return report.ok() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "station-art: " << e.what() << '\n';
        return 2;
    }
}
