#pragma once
// The sprite catalogue of data/art: for each sprite name the game loads, a
// shape, its colours and a short label, drawn at build time into the atlas.
//
//   {"styles": {STYLE: {fields}},
//    "sprites": {NAME: {"style": STYLE, fields that override the style's}}}
//
// Fields: "shape" (rect, roundrect, pill, circle, ring, diamond, hexagon),
// "size" [w, h] in pixels, "fill" and "fill2" (top and bottom of a vertical
// gradient; "#RRGGBB" or "#RRGGBBAA"), "edge" and "edgeWidth" (an outline),
// "radius" (roundrect corners), "thickness" (ring), "label" (a glyph or a few
// characters), "ink" (the label's colour), "labelSize" (pixels; default about
// half the shorter side), "slice" (nine-slice insets: one number or
// [left, bottom, right, top]).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace tools {

enum class SpriteShape : uint8_t { Rect, RoundRect, Pill, Circle, Ring, Diamond, Hexagon };

struct SpriteSpec {
    std::string name;
    SpriteShape shape = SpriteShape::Rect;
    int32_t width = 0, height = 0;
    glm::vec4 fill{1.0f}, fill2{1.0f};  // RGBA 0..1
    glm::vec4 edge{0.0f};
    float edgeWidth = 0;
    float radius = 0;
    float thickness = 0;
    std::string label;
    glm::vec4 ink{0.0f, 0.0f, 0.0f, 1.0f};
    float labelSize = 0;             // 0: from the size
    glm::ivec4 slice{0};             // left, bottom, right, top
};

struct ArtCatalogue {
    std::vector<SpriteSpec> sprites;  // in name order
    bool Has(const std::string& name) const;
};

// Throws std::runtime_error naming the sprite (or style) and the key.
ArtCatalogue ParseCatalogue(const nlohmann::json& j);
// Reads a catalogue file; errors name the file too.
ArtCatalogue LoadCatalogue(const std::filesystem::path& file);
// "#RRGGBB" or "#RRGGBBAA"; throws on anything else.
glm::vec4 ParseColor(const std::string& text);

}  // namespace tools
