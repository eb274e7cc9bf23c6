#pragma once
// Small OpenGL helpers over libepoxy: programs, textures, reading the screen.
// Everything here needs a current OpenGL 3.3 core context.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "app/window/draw/Pixels.h"

namespace app::window {

// A linked program from GLSL 330 core sources; 0 with the compiler's log in
// `error` when a stage does not compile or the program does not link.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// A 2D texture that deletes itself.
class GlTexture {
public:
    enum class Format { Rgba, Alpha };  // Alpha: one channel, read as coverage

    GlTexture() = default;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    GlTexture(GlTexture&& o) noexcept { *this = std::move(o); }
    GlTexture& operator=(GlTexture&& o) noexcept;
    ~GlTexture();

    // Uploads a whole picture (rows from the top; `data` may be null for an empty one).
    void Upload(Format format, int32_t width, int32_t height, const void* data, bool smooth = true);
    // Replaces rows [y, y + height) of the whole width.
    void UpdateRows(int32_t y, int32_t height, const void* data);
    void Bind(int unit = 0) const;
    GLuint id() const { return mId; }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }

private:
    GLuint mId = 0;
    Format mFormat = Format::Rgba;
    int32_t mWidth = 0, mHeight = 0;
};

// What the default framebuffer shows now, rows from the top.
Pixels ReadScreen(int32_t width, int32_t height);

}  // namespace app::window
