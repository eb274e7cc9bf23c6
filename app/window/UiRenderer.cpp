/*
 * Draws the UI's draw list with one shader program and one vertex and index buffer refilled on
 * each call. Init must succeed before Draw. Draw first brings the glyph texture up to date, then
 * uploads the geometry and plays the commands in order, picking texture and shader mode for each.
 * Atlas pages are fetched from the sprite source at first use and kept. Colours are blended with
 * alpha already multiplied in.
 */
#include "app/window/UiRenderer.h"

#include <cstddef>

namespace app::window {

namespace {

// Positions are pixels from the bottom-left corner, mapped to clip space: at a width of 800, x 0
// gives -1, 400 gives 0 and 800 gives 1.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: plain colour; 1: coverage from the red channel; 2: a straight-alpha picture.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    if (uMode == 0) {
        oColor = vColor;
    } else if (uMode == 1) {
        oColor = vColor * texture(uTex, vUv).r;
    } else {
        vec4 t = texture(uTex, vUv);
        oColor = vColor * vec4(t.rgb * t.a, t.a);
    }
}
)";

}  // namespace

// Needs the GL context still current, so the renderer has to go before the window. Handles are 0
// where Init did not get that far.
UiRenderer::~UiRenderer() {
    if (mEbo) glDeleteBuffers(1, &mEbo);
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
    if (mProgram) glDeleteProgram(mProgram);
}

bool UiRenderer::Init(std::string& error) {
    mProgram = BuildProgram(kUiVertex, kUiFragment, error);
    if (!mProgram) return false;
    mScreenLoc = glGetUniformLocation(mProgram, "uScreen");
    mModeLoc = glGetUniformLocation(mProgram, "uMode");
    mTexLoc = glGetUniformLocation(mProgram, "uTex");
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glGenBuffers(1, &mEbo);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // The vertex array records this binding, so it has to be made while mVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: each colour byte from 0 to 255 reaches the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, rgba)));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::Draw(const DrawList& list, int32_t width, int32_t height, GlyphAtlas& glyphs, SpriteSource* sprites) {
    // The glyph page: whole after a reset, else only the rows that changed.
    auto [from, to] = glyphs.TakeDirty();
    // Done before the return for an empty list, so the changed rows just taken reach the texture
    // even when nothing is drawn.
    if (!mGlyphs.id() || mGlyphGeneration != glyphs.generation()) {
        mGlyphs.Upload(GlTexture::Format::Alpha, GlyphAtlas::kSize, GlyphAtlas::kSize, glyphs.pixels().data());
        mGlyphGeneration = glyphs.generation();
    } else if (to > from) {
        // `to` is exclusive and a pixel is one byte: rows 10 to 14 are four rows, starting at byte
        // 10 * kSize.
        mGlyphs.UpdateRows(from, to - from, glyphs.pixels().data() + static_cast<size_t>(from) * GlyphAtlas::kSize);
    }
    if (list.commands().empty()) return;

    glViewport(0, 0, width, height);
    // The scene is drawn earlier in the same context, so the state the UI needs is set here, not
    // assumed. Without a depth test, later commands cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Fits premultiplied colours: half-transparent white is 0.5 in all four channels and lets half
    // of the background through. The vertex colours must come in that form; the shader converts
    // only the pictures.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    glUniform2f(mScreenLoc, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(mTexLoc, 0);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // Giving the whole buffer new storage lets the driver avoid waiting for a frame that still
    // reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    for (const DrawCommand& cmd : list.commands()) {
        int mode = 0;
        if (cmd.texture.kind == TextureKind::Glyphs) {
            mGlyphs.Bind();
            mode = 1;
        } else if (cmd.texture.kind == TextureKind::Atlas) {
            auto it = mPages.find(cmd.texture.page);
            // A missing or empty page is stored too, as a texture without an id, so the source is
            // asked only once per page.
            if (it == mPages.end()) {
                const Pixels* page = sprites ? sprites->Page(cmd.texture.page) : nullptr;
                GlTexture tex;
                if (page && !page->empty()) tex.Upload(GlTexture::Format::Rgba, page->width, page->height, page->rgba.data());
                it = mPages.emplace(cmd.texture.page, std::move(tex)).first;
            }
            // Nothing was uploaded for this page, so its commands are left out.
            if (!it->second.id()) continue;
            it->second.Bind();
            mode = 2;
        }
        glUniform1i(mModeLoc, mode);
        if (cmd.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards to keep partly covered pixels: a clip from 10.4 to 20.2 starts at 10
            // and ends at 21, 11 pixels wide. Scissor and UI both count from the bottom-left, so y
            // needs no flip.
            const GLint x = static_cast<GLint>(cmd.clip.xMin()), y = static_cast<GLint>(cmd.clip.yMin());
            glScissor(x, y, static_cast<GLsizei>(cmd.clip.xMax() + 0.999f) - x,
                      static_cast<GLsizei>(cmd.clip.yMax() + 0.999f) - y);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // With an index buffer bound, the pointer argument is a byte offset: first index 6 gives
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    }
    // The scissor also limits glClear, so leaving it on would cut the next clear to the last clip.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace app::window
