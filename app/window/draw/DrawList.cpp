/*
 * Gathers UI triangles into shared vertex and index arrays and splits them into commands. The
 * texture and clip set last apply to shapes added afterwards, and Extend grows the last command
 * while both stay the same.
 */
#include "app/window/draw/DrawList.h"

#include <algorithm>

namespace app::window {

uint32_t PackColor(const glm::vec4& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    float a = std::clamp(c.a, 0.0f, 1.0f);
    // Red at half alpha gives 128 for both red and alpha, packed as 0x80000080.
    return byte(c.r * a) | byte(c.g * a) << 8 | byte(c.b * a) << 16 | byte(a) << 24;
}

void DrawList::Clear() {
    mVertices.clear();
    mIndices.clear();
    mCommands.clear();
    mTexture = {};
    mClipped = false;
}

void DrawList::Extend(uint32_t indexCount) {
    if (!mCommands.empty()) {
        DrawCommand& last = mCommands.back();
        // Two unclipped runs match whatever rectangles they still hold.
        bool sameClip = last.clipped == mClipped && (!mClipped || last.clip == mClip);
        if (last.texture == mTexture && sameClip) {
            last.indexCount += indexCount;
            return;
        }
    }
    // The caller has already pushed its indices, so the run starts that many back: a second quad
    // with a new texture starts at 12 - 6 = 6.
    mCommands.push_back({mTexture, static_cast<uint32_t>(mIndices.size()) - indexCount, indexCount, mClipped, mClip});
}

void DrawList::AddQuad(const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4], uint32_t rgba) {
    // A fully transparent quad adds no vertices and no command.
    if ((rgba >> 24) == 0) return;
    auto base = static_cast<uint32_t>(mVertices.size());
    for (int i = 0; i < 4; ++i) mVertices.push_back({p[i], uv[i], rgba});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mIndices.push_back(base + i);
    Extend(6);
}

void DrawList::AddRect(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
                       uint32_t rgba) {
    const glm::vec2 p[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    // Positions go up and v goes down, so the bottom corners take uvMax.y.
    const glm::vec2 uv[4] = {{uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}, uvMin};
    AddQuad(p, uv, rgba);
}

void DrawList::AddFan(const std::vector<DrawVertex>& points) {
    if (points.size() < 3) return;
    auto base = static_cast<uint32_t>(mVertices.size());
    mVertices.insert(mVertices.end(), points.begin(), points.end());
    // Five points give three triangles, nine indices, all sharing the first point.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        mIndices.push_back(base);
        mIndices.push_back(base + i);
        mIndices.push_back(base + i + 1);
    }
    Extend(static_cast<uint32_t>(points.size() - 2) * 3);
}

}  // namespace app::window
