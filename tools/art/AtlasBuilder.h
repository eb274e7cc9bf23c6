#pragma once
// Packs the catalogue's sprites into atlas pages and writes them as PNG
// files with the index that engine::SpriteAtlas reads.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art/SpriteRaster.h"

namespace tools {

struct PackedAtlas {
    std::vector<Pixels> pages;
    nlohmann::json index;  // as written to atlas.json (page files "atlas_<n>.png")
};

// Every sprite of the catalogue plus the white square and the placeholder.
// Sprites keep 2 pixels apart, their edge pixels repeated once around them so
// that filtering never reads a neighbour.
PackedAtlas PackAtlas(const ArtCatalogue& catalogue, const LabelFont* font, int32_t pageSize = 1024);

// Writes the pages and atlas.json into `folder`; false with `error`.
bool WriteAtlas(const PackedAtlas& atlas, const std::filesystem::path& folder, std::string& error);

}  // namespace tools
