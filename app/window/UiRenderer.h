#pragma once
// Draws a draw list with OpenGL: one program, premultiplied alpha, clip
// rectangles as scissor boxes, the glyph atlas and sprite pages uploaded as
// they change.

#include <string>
#include <unordered_map>

#include "app/window/Gl.h"
#include "app/window/draw/DrawList.h"
#include "app/window/draw/SpriteSource.h"
#include "app/window/draw/TextEngine.h"

namespace app::window {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Compiles the program; false with the reason when it does not build.
    bool Init(std::string& error);
    void Draw(const DrawList& list, int32_t width, int32_t height, GlyphAtlas& glyphs, SpriteSource* sprites);
    // Sprite pages are uploaded again on their next use (a new catalogue).
    void ForgetPages() { mPages.clear(); }

private:
    GLuint mProgram = 0, mVao = 0, mVbo = 0, mEbo = 0;
    GLint mScreenLoc = -1, mModeLoc = -1, mTexLoc = -1;
    GlTexture mGlyphs;
    uint64_t mGlyphGeneration = 0;
    std::unordered_map<int32_t, GlTexture> mPages;
};

}  // namespace app::window
