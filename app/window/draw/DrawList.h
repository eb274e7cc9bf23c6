#pragma once
// What the UI pass draws: triangles in screen pixels (origin bottom-left,
// y up), each run of them with one texture and one clip rectangle. The CPU
// side fills it; the GL side only uploads and draws it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Rect.h"

namespace app::window {

enum class TextureKind : uint8_t {
    White,   // plain colour
    Glyphs,  // the glyph atlas: one channel, coverage as alpha
    Atlas,   // a page of the sprite atlas
};

struct TextureKey {
    TextureKind kind = TextureKind::White;
    int32_t page = 0;
    bool operator==(const TextureKey&) const = default;
};

struct DrawVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;        // 0..1, v down the texture
    uint32_t rgba;       // premultiplied colour, R in the low byte
};

struct DrawCommand {
    TextureKey texture;
    uint32_t firstIndex = 0, indexCount = 0;
    bool clipped = false;
    engine::Rect clip;  // screen pixels, when clipped
};

// Packs a colour (0..1 channels, straight alpha) premultiplied into a vertex colour.
uint32_t PackColor(const glm::vec4& c);

class DrawList {
public:
    void Clear();
    // The texture and clip of what is added next.
    void SetTexture(TextureKey t) { mTexture = t; }
    void SetClip(bool clipped, const engine::Rect& clip = {}) {
        mClipped = clipped;
        mClip = clip;
    }
    // Corners counter-clockwise from the bottom-left; uv of those corners.
    void AddQuad(const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4], uint32_t rgba);
    // An axis-aligned quad from the rectangle's min to max corner.
    void AddRect(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
                 uint32_t rgba);
    // A fan around the first point (a convex polygon).
    void AddFan(const std::vector<DrawVertex>& points);

    const std::vector<DrawVertex>& vertices() const { return mVertices; }
    const std::vector<uint32_t>& indices() const { return mIndices; }
    const std::vector<DrawCommand>& commands() const { return mCommands; }

private:
    void Extend(uint32_t indexCount);

    std::vector<DrawVertex> mVertices;
    std::vector<uint32_t> mIndices;
    std::vector<DrawCommand> mCommands;
    TextureKey mTexture;
    bool mClipped = false;
    engine::Rect mClip;
};

}  // namespace app::window
