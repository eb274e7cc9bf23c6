#pragma once
// Which sprite and mesh names the shipped data asks for, and which of them
// the art catalogues lack.
//
// Sprites: the "sprite" fields, "sps" lists and "...Sp" fields of every scene
// and prefab, and the icon column of every table. Meshes: "mesh" fields that
// are not files beside the data or among its resources; each building kind's
// model per level ("Build/<prefabName>/<level>", floors
// "Build/floor_<prefabName>/0"), each spaceman's ("Role/Role_<id + 1>") and each monster prefab's
// ("Monster/<name>").

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tools {

struct AskedNames {
    std::map<std::string, std::string> sprites;  // name -> first file that asks
    std::map<std::string, std::string> meshes;
    std::vector<std::string> errors;             // files that cannot be read
};

// Walks a data folder (data/): scenes, resources, bundles, tables, tile kit.
AskedNames CollectAskedNames(const std::filesystem::path& dataFolder);

struct ArtReport {
    std::vector<std::string> lines;  // one per missing name or unreadable file
    bool ok() const { return lines.empty(); }
};

// Compares what the data asks for with the catalogue's sprites and meshes.
ArtReport CheckArt(const AskedNames& asked, const std::set<std::string>& sprites,
                   const std::set<std::string>& meshes);

}  // namespace tools
