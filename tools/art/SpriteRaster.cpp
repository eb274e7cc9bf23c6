/*
 * Draws sprites by measuring, at each pixel centre, the signed distance to the shape and turning
 * it into coverage. RasterizeSprite blends the gradient fill first, the outline over it and the
 * label last, so the order of these steps decides what stays visible. Everything goes through
 * Blend, which keeps colours unmultiplied by alpha. LabelFont holds the font bytes for as long as
 * it lives, since stb_truetype reads glyphs straight from them.
 */
#include "tools/art/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

namespace tools {

namespace {

// Signed distance (pixels, negative inside) of the point from the shape
// centred at the origin with half-size h.
float ShapeDistance(const SpriteSpec& s, glm::vec2 p, glm::vec2 h) {
    switch (s.shape) {
        case SpriteShape::Rect: {
            glm::vec2 d = glm::abs(p) - h;
            // Outside, the first term is the distance to the nearest side or corner. Inside it is
            // 0 and the second term gives the negative depth: with h = (10, 5) and p = (8, 0), d
            // is (-2, -5) and the result is -2.
            return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f);
        }
        case SpriteShape::RoundRect:
        case SpriteShape::Pill: {
            // A pill takes half its short side as radius, so its ends are half circles. A round
            // rectangle is capped at the same value, since a larger radius would not fit the box.
            float r = s.shape == SpriteShape::Pill ? std::min(h.x, h.y) : std::min(s.radius, std::min(h.x, h.y));
            // The box is shrunk by r and the distance then reduced by r, which grows it back with
            // round corners. With h = (10, 5), r = 5 and p = (10, 0), d is (5, 0) and 5 - 5 = 0,
            // right on the edge.
            glm::vec2 d = glm::abs(p) - h + r;
            return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f) - r;
        }
        case SpriteShape::Circle: {
            // An ellipse when the size is not square: scale to the unit circle.
            float k = std::min(h.x, h.y);
            // Exact for a circle, approximate for an ellipse, where distances along the long axis
            // come out short. With h = (20, 10), the point (22, 0) gives (1.1 - 1) * 10 = 1
            // although it lies 2 pixels outside.
            return (glm::length(p / h) - 1.0f) * k;
        }
        case SpriteShape::Ring: {
            float k = std::min(h.x, h.y);
            float d = (glm::length(p / h) - 1.0f) * k;
            // Folds the distance around the middle of the band, which reaches inwards from the
            // outer edge. With thickness 4, d = 0 and d = -4 both give 0, d = -2 gives -2 (inside)
            // and d = -6 gives 2 (in the hole).
            return std::abs(d + s.thickness * 0.5f) - s.thickness * 0.5f;
        }
        case SpriteShape::Diamond: {
            glm::vec2 q = glm::abs(p) / h;
            // The factor is 1/sqrt(2), which turns the sum of both axes into the distance at right
            // angles to the slanted side. It is exact when width and height are equal.
            return (q.x + q.y - 1.0f) * std::min(h.x, h.y) * 0.7071f;
        }
        case SpriteShape::Hexagon: {
            // Pointy sides left and right; flat top and bottom.
            glm::vec2 q = glm::abs(p) / h;
            float d = std::max(q.y, q.x * 0.8660254f + q.y * 0.5f);
            return (d - 1.0f) * std::min(h.x, h.y);
        }
    }
    return 0;
}

void Blend(uint8_t* px, const glm::vec4& c, float coverage) {
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    float da = px[3] / 255.0f;
    // Source-over blending; dividing by the resulting alpha keeps the colour at full strength. An
    // opaque colour at coverage 0.5 on an empty pixel gives oa = 0.5 and v = c, so soft edges do
    // not darken.
    float oa = a + da * (1.0f - a);
    for (int i = 0; i < 3; ++i) {
        float dst = px[i] / 255.0f;
        float v = oa > 0 ? (c[i] * a + dst * da * (1.0f - a)) / oa : 0.0f;
        px[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    px[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the top bits of the first byte. A continuation byte in
        // this place matches no pattern, gives 0 and is rejected.
        int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) throw std::runtime_error("the label \"" + text + "\" is not UTF-8");
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
        // bytes. The bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

// After stbtt_InitFont, info points into data, so data must not be resized or replaced while the
// font is in use.
struct LabelFont::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

LabelFont::LabelFont(const std::filesystem::path& file) : mImpl(std::make_unique<Impl>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": the label font cannot be read");
    mImpl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(mImpl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&mImpl->info, mImpl->data.data(), offset))
        throw std::runtime_error(file.string() + ": not a TrueType font");
}

LabelFont::~LabelFont() = default;

bool LabelFont::DrawCentred(Pixels& into, const std::string& text, float size, const glm::vec4& ink) const {
    const auto cps = DecodeUtf8(text);
    if (cps.empty()) return true;
    bool all = true;
    // Glyph index 0 means the font lacks the character. Drawing still goes on, and the caller
    // decides what a false result means.
    for (uint32_t cp : cps) all = all && stbtt_FindGlyphIndex(&mImpl->info, static_cast<int>(cp)) != 0;
    // Adds up advances and the kerning between neighbours. The pen movement in the drawing loop
    // must use the same sums, or the text is no longer centred.
    auto measure = [&](float scale) {
        float w = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&mImpl->info, static_cast<int>(cps[i]), &adv, &lsb);
            w += adv * scale;
            if (i + 1 < cps.size())
                w += scale * stbtt_GetCodepointKernAdvance(&mImpl->info, static_cast<int>(cps[i]),
                                                           static_cast<int>(cps[i + 1]));
        }
        return w;
    };
    float scale = stbtt_ScaleForPixelHeight(&mImpl->info, size);
    float width = measure(scale);
    // Width grows in proportion to scale, so one correction is enough: text 120 wide in a sprite
    // 100 wide is scaled by 0.75 to 90.
    if (width > into.width * 0.9f) {
        scale *= into.width * 0.9f / width;
        width = measure(scale);
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&mImpl->info, &ascent, &descent, &gap);
    // Descent is negative in stb_truetype, so the subtraction gives the full line height. With a
    // height of 64, a scaled ascent of 24 and a descent of -8, the line is 32 high and the
    // baseline lies at 16 + 24 = 40.
    float lineH = (ascent - descent) * scale;
    float baseline = (into.height - lineH) * 0.5f + ascent * scale;
    float penX = (into.width - width) * 0.5f;
    for (size_t i = 0; i < cps.size(); ++i) {
        int cp = static_cast<int>(cps[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The fraction of the pen position goes into the glyph bitmap and the whole part into ox.
        // Spacing thus stays finer than a pixel; at 10.25 the glyph is rendered with shift 0.25
        // and placed from 10.
        float shift = penX - std::floor(penX);
        stbtt_GetCodepointBitmapBoxSubpixel(&mImpl->info, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(&mImpl->info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
            int ox = static_cast<int>(std::floor(penX)) + x0;
            int oy = static_cast<int>(std::lround(baseline)) + y0;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    int px = ox + x, py = oy + y;
                    // Glyphs may reach over the sprite's edge, above all when the size is large
                    // for its height, so they are clipped here.
                    if (px < 0 || py < 0 || px >= into.width || py >= into.height) continue;
                    Blend(into.at(px, py), ink, glyph[static_cast<size_t>(y) * gw + x] / 255.0f);
                }
        }
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&mImpl->info, cp, &adv, &lsb);
        penX += adv * scale;
        if (i + 1 < cps.size()) penX += scale * stbtt_GetCodepointKernAdvance(&mImpl->info, cp, static_cast<int>(cps[i + 1]));
    }
    return all;
}

Pixels RasterizeSprite(const SpriteSpec& s, const LabelFont* font) {
    Pixels out(s.width, s.height);
    const glm::vec2 half(s.width * 0.5f, s.height * 0.5f);
    for (int32_t y = 0; y < s.height; ++y) {
        // Runs from 0 in the top row to 1 in the bottom row. A sprite one pixel high would divide
        // by zero, so it takes the first fill colour.
        const float t = s.height > 1 ? static_cast<float>(y) / static_cast<float>(s.height - 1) : 0.0f;
        const glm::vec4 fill = glm::mix(s.fill, s.fill2, t);
        for (int32_t x = 0; x < s.width; ++x) {
            glm::vec2 p(x + 0.5f - half.x, y + 0.5f - half.y);
            float d = ShapeDistance(s, p, half);
            // Makes a ramp one pixel wide around the edge: d = -0.5 or less is full, 0 is half,
            // 0.5 or more is nothing.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0) continue;
            uint8_t* px = out.at(x, y);
            Blend(px, fill, cover);
            // The outline lies inside the shape. With edgeWidth 2 it is full at d = -1, half at d
            // = -2 and gone at d = -3; the factor cover keeps the outer rim soft.
            if (s.edgeWidth > 0) Blend(px, s.edge, cover * std::clamp(d + s.edgeWidth + 0.5f, 0.0f, 1.0f));
        }
    }
    if (font && !s.label.empty()) {
        // Without a label size the text takes 55 % of the shorter side, for example 17.6 pixels in
        // a 64x32 sprite.
        float size = s.labelSize > 0 ? s.labelSize : std::min(s.width, s.height) * 0.55f;
        if (!font->DrawCentred(out, s.label, size, s.ink))
            throw std::runtime_error("sprite \"" + s.name + "\": the label font has no glyph for a character of \"" +
                                     s.label + "\"");
    }
    return out;
}

Pixels WhiteSquare() {
    Pixels p(8, 8);
    std::fill(p.rgba.begin(), p.rgba.end(), uint8_t{255});
    return p;
}

Pixels MissingPlaceholder() {
    Pixels p(32, 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            // Both diagonals, each three pixels wide in a row; the second one runs where x + y is
            // 31, the last index.
            bool cross = std::abs(x - y) <= 1 || std::abs(x + y - 31) <= 1;
            uint8_t* px = p.at(x, y);
            px[0] = cross ? 255 : check ? 255 : 0;
            px[1] = cross ? 255 : 0;
            px[2] = cross ? 255 : check ? 255 : 0;
            px[3] = 255;
        }
    return p;
}

}  // namespace tools
