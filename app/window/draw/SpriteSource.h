#pragma once
// Where the UI pass takes sprite pictures from: for a sprite's asset path,
// the atlas page and the part of it. Without a source (or for a name it
// lacks) an image draws as a flat placeholder colour times its tint.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/window/draw/Pixels.h"

namespace app::window {

struct SpriteRegion {
    int32_t page = 0;
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};  // top-left and bottom-right in the page, v down
    glm::vec2 size{0.0f};                // pixels
    glm::vec4 border{0.0f};              // slice borders in pixels: left, bottom, right, top
};

class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    virtual std::optional<SpriteRegion> Find(const std::string& spritePath) = 0;
    // The picture of an atlas page (null when there is no such page).
    virtual const Pixels* Page(int32_t page) = 0;
};

// The flat colour a sprite without a picture is drawn in: a light colour
// made from its name, so different sprites stay apart on screen.
glm::vec4 PlaceholderColor(const std::string& spritePath);

}  // namespace app::window
