#pragma once
// The sprite atlas built from data/art: where each sprite name sits in the
// atlas pages. Reads the index that station-art writes into the install
// folder (Art/atlas.json); needs no display, so tools and the window share it.
//
// Index: {"pages": [{"file": "atlas_0.png", "width": W, "height": H}, ...],
//         "sprites": {NAME: {"page": P, "rect": [x, y, w, h], "border": [l, b, r, t]}}}
// Rectangles are pixels of the page with y counted from the top row of the
// PNG; borders are the nine-slice insets (left, bottom, right, top) in pixels.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct AtlasPage {
    std::filesystem::path file;  // the PNG, next to the index
    int32_t width = 0, height = 0;
};

struct AtlasSprite {
    int32_t page = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;  // pixels, y from the page's top row
    glm::vec4 border{0.0f};                        // left, bottom, right, top
    bool placeholder = false;                      // drawn in place of a missing name
};

class SpriteAtlas {
public:
    // The names every atlas carries: a white square (an image with no sprite)
    // and the placeholder of a missing name.
    static constexpr const char* kWhite = "__white";
    static constexpr const char* kMissing = "__missing";

    // The index under an install folder.
    static std::filesystem::path IndexIn(const std::filesystem::path& installDir) { return installDir / "Art/atlas.json"; }
    // Reads an index; false with `error` naming the file and the key.
    bool Load(const std::filesystem::path& indexFile, std::string& error);
    bool loaded() const { return !mPages.empty(); }

    bool Contains(const std::string& name) const { return mSprites.count(name) > 0; }
    // The sprite of a name. "" is the white square. A name the atlas lacks is
    // the placeholder, and the first ask for it logs one line naming it.
    const AtlasSprite& Find(const std::string& name) const;
    // Names asked for and missing, in name order.
    const std::set<std::string>& missing() const { return mMissing; }

    int32_t pageCount() const { return static_cast<int32_t>(mPages.size()); }
    const AtlasPage& page(int32_t index) const { return mPages.at(static_cast<size_t>(index)); }
    const std::map<std::string, AtlasSprite>& sprites() const { return mSprites; }

    // The sprite's corners in texture coordinates of its page: (u0, v0, u1, v1),
    // v0 at the rectangle's top row (v grows downwards, as the PNG's rows).
    glm::vec4 UvOf(const AtlasSprite& sprite) const;

private:
    std::vector<AtlasPage> mPages;
    std::map<std::string, AtlasSprite> mSprites;
    AtlasSprite mFallback{0, 0, 0, 1, 1, glm::vec4(0.0f), true};
    mutable std::set<std::string> mMissing;
};

}  // namespace engine
