/*
 * Turns label text into positioned glyph quads, with the glyph bitmaps held in one coverage page.
 * Layout answers from a cache and calls Build on a miss. Build shapes the parsed runs into items,
 * breaks the items into lines, measures the lines, then places them while Glyph rasterises what is
 * not yet on the page. The atlas generation ties the steps together: a reset moves glyphs, so a
 * layout carrying an older number is rebuilt. FreeType and HarfBuzz share one face, whose pixel
 * size has to be set before shaping or rendering at that size.
 */
#include "app/window/draw/TextEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/window/draw/RichText.h"
#include "engine/core/Settings.h"

#ifndef STATION_UI_FONT
#define STATION_UI_FONT ""
#endif

namespace app::window {

bool GlyphAtlas::Place(int32_t w, int32_t h, glm::ivec2& at) {
    // Leaves room for an empty pixel on both sides of the bitmap. A bitmap refused here cannot fit
    // even on an empty page, so a reset would not help it.
    if (w + 2 > kSize || h + 2 > kSize) return false;
    // Shelves fill left to right, then a new one opens below the tallest bitmap of the last. A
    // first glyph of 10 x 12 goes to (1, 1) and moves mShelfX to 12; if it stays the tallest, the
    // next shelf starts at y = 1 + 12 + 1 = 14.
    if (mShelfX + w + 1 > kSize) {
        mShelfY += mShelfHeight + 1;
        mShelfX = 1;
        mShelfHeight = 0;
    }
    if (mShelfY + h + 1 > kSize) return false;
    at = {mShelfX, mShelfY};
    mShelfX += w + 1;
    mShelfHeight = std::max(mShelfHeight, h);
    return true;
}

// Expects a position from Place for the same w and h, since the copy checks no bounds. Source rows
// are pitch bytes apart, which may be more than the w bytes copied from them.
void GlyphAtlas::Write(const glm::ivec2& at, int32_t w, int32_t h, const uint8_t* bitmap, int32_t pitch) {
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(bitmap + static_cast<ptrdiff_t>(y) * pitch, w, mPixels.data() + static_cast<size_t>(at.y + y) * kSize + at.x);
    mDirtyMin = std::min(mDirtyMin, at.y);
    mDirtyMax = std::max(mDirtyMax, at.y + h);
}

void GlyphAtlas::Reset() {
    std::fill(mPixels.begin(), mPixels.end(), 0);
    mShelfX = mShelfY = 1;
    mShelfHeight = 0;
    // The whole page counts as changed, so the cleared rows reach whoever copies the dirty range
    // and no old glyph lingers there.
    mDirtyMin = 0;
    mDirtyMax = kSize;
    ++mGeneration;
}

std::pair<int32_t, int32_t> GlyphAtlas::TakeDirty() {
    auto r = std::make_pair(mDirtyMin, mDirtyMax);
    // The empty range is stored inverted, min at kSize and max at 0, so the min and max in the
    // next Write give exactly that bitmap's rows.
    mDirtyMin = kSize;
    mDirtyMax = 0;
    return r;
}

struct TextEngine::Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    hb_buffer_t* buffer = nullptr;
    int32_t pixelSize = 0;
    ~Font() {
        // The order matters: the HarfBuzz font holds a reference to the face, and the face belongs
        // to the library. The null checks let a half-loaded font from a failed LoadFont be
        // destroyed too.
        if (buffer) hb_buffer_destroy(buffer);
        if (hb) hb_font_destroy(hb);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    void SetSize(int32_t px) {
        if (px == pixelSize) return;
        pixelSize = px;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        // HarfBuzz keeps its own scale taken from the face. Without this call it would go on
        // shaping with the advances of the previous size.
        hb_ft_font_changed(hb);
    }
    // Metrics of a font size, in the same units as the size.
    float Ascender(float size) const { return static_cast<float>(face->ascender) / face->units_per_EM * size; }
    float LineHeight(float size) const { return static_cast<float>(face->height) / face->units_per_EM * size; }
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// Font type, which the header only declares.
TextEngine::TextEngine() = default;
TextEngine::~TextEngine() = default;

std::filesystem::path TextEngine::DefaultFont() {
    std::string set = engine::Settings::Get("ui_font", "");
    return set.empty() ? std::filesystem::path(STATION_UI_FONT) : std::filesystem::path(set);
}

bool TextEngine::HasFont() const { return mFont != nullptr; }

bool TextEngine::LoadFont(const std::filesystem::path& file, std::string& error) {
    // The new font is built aside and moved into mFont once it is complete, so a failed load
    // leaves the current font and its caches as they were.
    auto font = std::make_unique<Font>();
    if (file.empty()) {
        error = "no UI font: install fonts-wqy-microhei or fonts-noto-cjk, or set ui_font";
        return false;
    }
    if (FT_Init_FreeType(&font->library) != 0 || FT_New_Face(font->library, file.c_str(), 0, &font->face) != 0) {
        error = "the UI font " + file.string() + " cannot be read";
        return false;
    }
    // A size has to be set before the HarfBuzz font is created, as that reads its scale from the
    // face. pixelSize records the same 16, so SetSize can skip a call for it.
    FT_Set_Pixel_Sizes(font->face, 0, 16);
    font->pixelSize = 16;
    font->hb = hb_ft_font_create_referenced(font->face);
    font->buffer = hb_buffer_create();
    mFont = std::move(font);
    // Glyph indices and bitmaps belong to one font file. Kept entries would draw shapes of the old
    // font under the new font's indices.
    mGlyphs.clear();
    mLayouts.clear();
    mAtlas.Reset();
    return true;
}

// Returns the cached slot or rasterises the glyph now. The pointer holds until mGlyphs is cleared,
// which a later call may do when the page fills up, so use it before asking for another glyph.
// Null means the bitmap is too big for even an empty page.
const TextEngine::GlyphSlot* TextEngine::Glyph(uint32_t index, int32_t pixelSize, bool bold, bool italic) {
    // Packs the index above bit 24, the size in 22 bits and the two styles in the lowest bits:
    // index 5 at 16 px in bold gives 5 * 2^24 + 64 + 2.
    const uint64_t key = static_cast<uint64_t>(index) << 24 | static_cast<uint64_t>(pixelSize & 0x3FFFFF) << 2 |
                         (bold ? 2u : 0u) | (italic ? 1u : 0u);
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return &it->second;
    FT_Face face = mFont->face;
    // Shaping may have left the shared face at the size of another run.
    mFont->SetSize(pixelSize);
    if (italic) {
        // The matrix is in 16.16 fixed point: 0x3800 is 0.21875, so a point 32 px above the
        // baseline moves 7 px to the right.
        FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
        FT_Set_Transform(face, &shear, nullptr);
    }
    FT_Error err = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
    // The transform stays on the face until replaced; left in place it would slant upright glyphs
    // loaded later.
    if (italic) FT_Set_Transform(face, nullptr, nullptr);
    GlyphSlot slot;
    if (err == 0) {
        // Strength is in 1/64 px: 48, or 0.75 px, at 16 px, and never under half a pixel. The
        // advance comes from shaping, so bold text takes no more room than regular text.
        if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&face->glyph->outline, std::max<FT_Pos>(32, pixelSize * 3));
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            const auto w = static_cast<int32_t>(bm.width), h = static_cast<int32_t>(bm.rows);
            glm::ivec2 at;
            if (w > 0 && h > 0) {
                if (!mAtlas.Place(w, h, at)) {
                    // Full: start again; layouts made against the old page are redone.
                    mAtlas.Reset();
                    // The slots hold positions on the page just wiped, so they go with it. The
                    // Reset has also raised the generation, which is how Layout learns that glyphs
                    // already placed in this pass are stale.
                    mGlyphs.clear();
                    if (!mAtlas.Place(w, h, at)) return nullptr;
                }
                mAtlas.Write(at, w, h, bm.buffer, bm.pitch);
                const float k = 1.0f / GlyphAtlas::kSize;
                slot.uvMin = glm::vec2(at) * k;
                slot.uvMax = glm::vec2(at + glm::ivec2(w, h)) * k;
            }
            slot.size = {w, h};
            slot.bearing = {face->glyph->bitmap_left, face->glyph->bitmap_top};
        }
    }
    // A glyph that failed to load or has no pixels is stored with an empty size, so it is not
    // tried again; Build draws nothing for it but still moves the pen. The insert comes last
    // because the map may have been cleared above.
    return &mGlyphs.emplace(key, slot).first->second;
}

namespace {

// Reads the code point starting at byte i, which must be the first byte of a character. For the
// bytes E3 80 82 extra is 2, the lead byte gives 3, and the two shifts give 0x3002. Text cut off
// inside a character ends the loop early instead of reading past the end.
uint32_t DecodeAt(const std::string& s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// Characters a line may break before and after (CJK ideographs, kana, full-width forms).
bool BreaksAround(uint32_t cp) { return cp >= 0x2E80 && !(cp >= 0xFF01 && cp <= 0xFF0F); }

// Closing marks stay with the character before them, opening ones with the
// one after: a line never begins with "。" nor ends with "（".
bool OpensNoLine(uint32_t cp) {
    return std::u32string_view(U"。，、；：！？）》」』】〉〕…％．,.;:!?)]}%").find(static_cast<char32_t>(cp)) !=
           std::u32string_view::npos;
}
bool EndsNoLine(uint32_t cp) {
    return std::u32string_view(U"（《「『【〈〔([{").find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

// One step of the pen: a shaped glyph, an inline sprite or a newline. Advance and offsets are
// already in UI units; unit converts bitmap pixels to the same units when the glyph is placed.
struct Item {
    uint32_t glyph = 0;
    int32_t pixelSize = 0;
    float advance = 0, xOffset = 0, yOffset = 0, size = 0, unit = 1;
    glm::vec4 color{1.0f};
    bool labelColor = true, bold = false, italic = false, space = false, newline = false, cjk = false;
    bool opensNoLine = false, endsNoLine = false;
    uint32_t character = 0;
    std::string sprite;
};

}  // namespace

void TextEngine::Build(const TextRequest& req, TextLayout& out) {
    out = TextLayout{};
    // Taken before any glyph is requested, so a reset during this pass leaves the layout with an
    // older number than the atlas.
    out.generation = mAtlas.generation();
    if (!mFont || req.fontSize <= 0) return;
    const float scale = req.pixelScale > 0.01f ? req.pixelScale : 1.0f;
    const bool bold = req.style == engine::FontStyle::Bold || req.style == engine::FontStyle::BoldAndItalic;
    const bool italic = req.style == engine::FontStyle::Italic || req.style == engine::FontStyle::BoldAndItalic;
    // A negative red cannot come from a real colour, so a run returned with it has no colour tag
    // and takes the label's colour when drawn.
    const glm::vec4 label(-1.0f);
    std::vector<Item> items;
    for (const TextRun& run : ParseRichText(req.text, label, req.fontSize, bold, italic, req.richText)) {
        Item base;
        base.size = run.size;
        base.color = run.color;
        base.labelColor = run.color.r < 0;
        base.bold = run.bold;
        base.italic = run.italic;
        if (run.text == "\n") {
            base.newline = true;
            items.push_back(base);
            continue;
        }
        if (!run.sprite.empty()) {
            base.sprite = run.sprite;
            // A sprite takes a square as wide as the run's size, and counts as CJK so a line may
            // break on either side of it.
            base.advance = run.size;
            base.cjk = true;
            items.push_back(base);
            continue;
        }
        // Glyphs bigger than kMaxPixels are drawn at that size and scaled up,
        // so one huge label cannot fill the atlas page.
        const int32_t px = std::clamp(static_cast<int32_t>(std::lround(run.size * scale)), 1, kMaxPixels);
        // At size 14 and scale 2 the glyph is drawn at 28 px and unit is 0.5. At size 200 and
        // scale 1 it is capped at 160 px and unit is 1.25, so the text still measures 200.
        const float unit = run.size / static_cast<float>(px);  // UI units a glyph pixel
        mFont->SetSize(px);
        // The buffer is reused between runs, and adding text appends to it, so the last run's
        // glyphs have to go first.
        hb_buffer_clear_contents(mFont->buffer);
        hb_buffer_add_utf8(mFont->buffer, run.text.data(), static_cast<int>(run.text.size()), 0,
                           static_cast<int>(run.text.size()));
        hb_buffer_guess_segment_properties(mFont->buffer);
        hb_shape(mFont->hb, mFont->buffer, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(mFont->buffer, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(mFont->buffer, &n);
        for (unsigned g = 0; g < n; ++g) {
            Item it = base;
            // After shaping, codepoint holds a glyph index of the font, not a character. The
            // character is found again through cluster, the byte offset in the run; a ligature
            // reports its first character.
            it.glyph = info[g].codepoint;
            it.pixelSize = px;
            it.unit = unit;
            // Positions are in 1/64 px: an advance of 896 is 14 px, or 7 UI units when unit is
            // 0.5.
            it.advance = static_cast<float>(pos[g].x_advance) / 64.0f * unit;
            it.xOffset = static_cast<float>(pos[g].x_offset) / 64.0f * unit;
            it.yOffset = static_cast<float>(pos[g].y_offset) / 64.0f * unit;
            const uint32_t cp = DecodeAt(run.text, info[g].cluster);
            it.space = cp == ' ' || cp == '\t' || cp == 0x3000;
            it.cjk = BreaksAround(cp);
            it.opensNoLine = OpensNoLine(cp);
            it.endsNoLine = EndsNoLine(cp);
            it.character = cp;
            items.push_back(std::move(it));
        }
    }

    // Lines: [first, end) of items, wrapped at spaces and around CJK characters.
    struct Line {
        size_t first, end;
        float width = 0, ascent = 0, height = 0;
    };
    std::vector<Line> lines;
    const float limit = req.rectSize.x > 0 ? req.rectSize.x : INFINITY;
    size_t start = 0, lastBreak = 0;
    float x = 0;
    // Ends a line at a newline, which belongs to neither line. Two newlines in a row give an empty
    // line, and one at the end of the text gives an empty last line that the caret moves to.
    auto close = [&](size_t end, size_t next) {
        lines.push_back({start, end});
        start = lastBreak = next;
        x = 0;
        for (size_t k = next; k < items.size() && k < end; ++k) x += items[k].advance;
    };
    // A break before item i (i > 0): at a space or a CJK character, never parting a mark from its word.
    auto breaksBefore = [&](size_t i) {
        return (items[i].cjk || items[i - 1].space || items[i - 1].cjk) && !items[i].opensNoLine &&
               !items[i - 1].endsNoLine;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.newline) {
            close(i, i + 1);
            continue;
        }
        if (i > start && breaksBefore(i)) lastBreak = i;
        // Spaces may run past the edge without wrapping. The small allowance absorbs rounding, and
        // i > start keeps a glyph wider than the limit on a line of its own rather than after an
        // empty one.
        if (!it.space && x + it.advance > limit + 0.01f && i > start) {
            // Without a break point the word is cut at i. With items 10 wide and a limit of 50,
            // "ab cdef" overflows at e: the line closes after the space, c and d are summed again
            // to x = 20, and e brings it to 30.
            const size_t at = lastBreak > start ? lastBreak : i;
            lines.push_back({start, at});
            start = lastBreak = at;
            x = 0;
            for (size_t k = at; k < i; ++k) x += items[k].advance;
        }
        x += it.advance;
    }
    lines.push_back({start, items.size()});

    float total = 0;
    for (Line& l : lines) {
        float width = 0, trailing = 0, biggest = 0;
        for (size_t k = l.first; k < l.end; ++k) {
            const Item& it = items[k];
            if (it.newline) continue;
            biggest = std::max(biggest, it.size);
            width += it.advance;
            // Spaces at the end of a line are left out of its width, so centred and right-aligned
            // lines line up by their visible text.
            trailing = it.space ? trailing + it.advance : 0;
        }
        // An empty line has no item to take a size from, so it gets the label's font size and
        // keeps its height.
        if (biggest == 0) biggest = req.fontSize;
        l.width = width - trailing;
        l.ascent = mFont->Ascender(biggest);
        l.height = mFont->LineHeight(biggest) * req.lineSpacing;
        total += l.height;
    }

    // The enum value counts row by row: 5 gives column 2 and row 1, the right edge at middle
    // height.
    const int a = static_cast<int>(req.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // y grows upwards. For a rectangle 100 high and 40 of text, the first line's top is at 100, 70
    // or 40 for upper, middle and lower.
    float top = row == 0 ? req.rectSize.y : row == 1 ? (req.rectSize.y + total) * 0.5f : total;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        const float baseline = top - l.ascent;
        float pen = column == 0 ? 0 : column == 1 ? (req.rectSize.x - l.width) * 0.5f : req.rectSize.x - l.width;
        for (size_t k = l.first; k < l.end; ++k) {
            const Item& it = items[k];
            if (it.newline) continue;
            LaidGlyph g;
            g.line = static_cast<int32_t>(n);
            g.character = it.character;
            g.color = it.color;
            g.labelColor = it.labelColor;
            if (!it.sprite.empty()) {
                g.sprite = it.sprite;
                // The square reaches a fifth of its size below the baseline, so it sits level with
                // the letters around it.
                g.min = {pen, baseline - it.size * 0.2f};
                g.max = {pen + it.size, baseline + it.size * 0.8f};
                out.glyphs.push_back(std::move(g));
            } else if (!it.space) {
                if (const GlyphSlot* s = Glyph(it.glyph, it.pixelSize, it.bold, it.italic); s && s->size.x > 0) {
                    // bearing.y is the bitmap's top above the baseline. With a top of 10 px, a
                    // height of 12 and unit 0.5, the glyph spans from 1 below the baseline to 5
                    // above it.
                    g.min = {pen + it.xOffset + static_cast<float>(s->bearing.x) * it.unit,
                             baseline + it.yOffset + static_cast<float>(s->bearing.y - s->size.y) * it.unit};
                    g.max = g.min + glm::vec2(s->size) * it.unit;
                    g.uvMin = s->uvMin;
                    g.uvMax = s->uvMax;
                    out.glyphs.push_back(std::move(g));
                }
            }
            pen += it.advance;
        }
        // Overwritten for each line, so the last one remains. The pen includes trailing spaces, so
        // the caret moves on when a space is typed.
        out.caret = {pen, baseline};
        out.lineHeight = l.height;
        top -= l.height;
    }
}

// Colour is not part of a request, so recolouring a label does not lay it out again. The numbers
// come before the text in the key, so no text can be mistaken for them. The scale is rounded to
// 1/64: 1.004 and 1.0 both give 64 and share a layout.
const TextLayout& TextEngine::Layout(const TextRequest& req) {
    char head[160];
    std::snprintf(head, sizeof head, "%g|%d|%d|%g|%d|%g|%g|%g|", req.fontSize, static_cast<int>(req.alignment),
                  static_cast<int>(req.style), req.lineSpacing, req.richText ? 1 : 0, req.rectSize.x, req.rectSize.y,
                  std::round(req.pixelScale * 64.0f));
    std::string key = head + req.text;
    auto it = mLayouts.find(key);
    if (it != mLayouts.end() && it->second.generation == mAtlas.generation()) return it->second;
    // Clearing comes before the insert, so the reference returned below points to a live entry,
    // while those from earlier calls may end here.
    if (mLayouts.size() > 4096) mLayouts.clear();
    TextLayout& layout = mLayouts[key];
    Build(req, layout);
    if (layout.generation != mAtlas.generation()) {
        // The atlas filled up half-way: every layout is stale, this one is made again.
        Build(req, layout);
    }
    return layout;
}

}  // namespace app::window
