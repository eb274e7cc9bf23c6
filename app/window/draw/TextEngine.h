#pragma once
// Text in the UI's font: FreeType draws the glyphs into one atlas page,
// HarfBuzz shapes each run, and the layout wraps, aligns and colours it. A
// layout is kept until its label's text or shape changes, so a still screen
// shapes nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiEnums.h"

namespace app::window {

// One channel of coverage, packed in shelves; emptied and started again when full.
class GlyphAtlas {
public:
    static constexpr int32_t kSize = 1024;
    GlyphAtlas() : mPixels(static_cast<size_t>(kSize) * kSize, 0) {}

    // Where a bitmap of w x h went (its top-left), or none when the page is full.
    bool Place(int32_t w, int32_t h, glm::ivec2& at);
    void Write(const glm::ivec2& at, int32_t w, int32_t h, const uint8_t* bitmap, int32_t pitch);
    void Reset();

    const std::vector<uint8_t>& pixels() const { return mPixels; }
    // Rows changed since the last TakeDirty (an empty range when none).
    std::pair<int32_t, int32_t> TakeDirty();
    // Changes on every reset: layouts made before it are stale.
    uint64_t generation() const { return mGeneration; }

private:
    std::vector<uint8_t> mPixels;
    int32_t mShelfX = 1, mShelfY = 1, mShelfHeight = 0;
    int32_t mDirtyMin = 0, mDirtyMax = kSize;  // all of it is new at first
    uint64_t mGeneration = 1;
};

struct TextRequest {
    std::string text;
    float fontSize = 14;
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    engine::FontStyle style = engine::FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    glm::vec2 rectSize{0.0f};  // UI units
    float pixelScale = 1;      // screen pixels per UI unit: glyphs are drawn at that size
};

struct LaidGlyph {
    glm::vec2 min, max;         // UI units from the rectangle's bottom-left, y up
    glm::vec2 uvMin, uvMax;     // in the glyph atlas, v down (unused for sprites)
    glm::vec4 color{1.0f};      // of a colour tag
    bool labelColor = true;     // no colour tag: the label's own colour
    std::string sprite;         // an inline sprite instead of a glyph
    uint32_t character = 0;     // the code point drawn (0 for a sprite)
    int32_t line = 0;           // counted from the top, 0 first
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    glm::vec2 caret{0.0f};      // after the last character, at its line's baseline
    float lineHeight = 0;       // of the last line
    uint64_t generation = 0;    // of the atlas it was made against
};

class TextEngine {
public:
    static constexpr int32_t kMaxPixels = 160;

    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The font the UI draws with: the setting `ui_font` when given, else the
    // one found at build time. False (and texts draw nothing) when none loads.
    bool LoadFont(const std::filesystem::path& file, std::string& error);
    static std::filesystem::path DefaultFont();
    bool HasFont() const;

    // The layout of a label; the reference stays valid until the next call.
    const TextLayout& Layout(const TextRequest& request);
    GlyphAtlas& atlas() { return mAtlas; }

private:
    struct Font;
    struct GlyphSlot {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::ivec2 size{0}, bearing{0};
    };
    const GlyphSlot* Glyph(uint32_t index, int32_t pixelSize, bool bold, bool italic);
    void Build(const TextRequest& request, TextLayout& out);

    std::unique_ptr<Font> mFont;
    GlyphAtlas mAtlas;
    std::unordered_map<uint64_t, GlyphSlot> mGlyphs;
    std::unordered_map<std::string, TextLayout> mLayouts;
};

}  // namespace app::window
