#pragma once
// Draws one catalogue sprite into RGBA pixels: the shape with an antialiased
// edge, its gradient and outline, and the label in the given font.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/art/ArtCatalogue.h"

namespace tools {

struct Pixels {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    Pixels() = default;
    Pixels(int32_t w, int32_t h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* at(int32_t x, int32_t y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int32_t x, int32_t y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A TrueType font (a collection's first face) for the labels.
class LabelFont {
public:
    // Throws std::runtime_error naming the file when it cannot be read.
    explicit LabelFont(const std::filesystem::path& file);
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    // Draws UTF-8 text centred in `into`, as large as `size` pixels allows
    // inside 90 % of the width; returns false when a character has no glyph.
    bool DrawCentred(Pixels& into, const std::string& text, float size, const glm::vec4& ink) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// The sprite's pixels; labels need a font (none: labels are left out).
Pixels RasterizeSprite(const SpriteSpec& spec, const LabelFont* font);

// The two entries every atlas carries: a white square and the placeholder
// of a missing name (magenta and black checks with a cross).
Pixels WhiteSquare();
Pixels MissingPlaceholder();

}  // namespace tools
