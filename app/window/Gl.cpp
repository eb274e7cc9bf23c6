/*
 * Compiles shader pairs into programs, keeps 2D textures that own their GL name, and reads the
 * back buffer into a top-down picture. A failed build comes back as 0 with a labelled log, and the
 * half-built GL objects are deleted on the way out. A texture has no GL name until its first
 * upload, which also records the format and size that later row updates rely on. The calls change
 * GL bindings and do not restore them.
 */
#include "app/window/Gl.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace app::window {

namespace {

// The compiler's or linker's log of a shader or program.
std::string InfoLog(GLuint id, void (*getIv)(GLuint, GLenum, GLint*), void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint len = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing NUL. A zero length still gets one byte, and c_str()
    // below drops the padding.
    std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    getLog(id, len, nullptr, log.data());
    return log.c_str();
}

GLuint CompileStage(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
            InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; they go when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    error = "link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    return 0;
}

GlTexture& GlTexture::operator=(GlTexture&& o) noexcept {
    if (this != &o) {
        if (mId) glDeleteTextures(1, &mId);
        // The source keeps its size but loses the name, so its destructor deletes nothing.
        mId = std::exchange(o.mId, 0);
        mFormat = o.mFormat;
        mWidth = o.mWidth;
        mHeight = o.mHeight;
    }
    return *this;
}

GlTexture::~GlTexture() {
    if (mId) glDeleteTextures(1, &mId);
}

void GlTexture::Upload(Format format, int32_t width, int32_t height, const void* data, bool smooth) {
    if (!mId) glGenTextures(1, &mId);
    mFormat = format;
    mWidth = width;
    mHeight = height;
    glBindTexture(GL_TEXTURE_2D, mId);
    // Rows are tightly packed: a five-byte Alpha row would be read as eight under GL's default
    // alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter wants mipmaps, and only level 0 is filled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == Format::Alpha)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
}

// `data` starts at row y, not at the picture's first row, and is read in the format of the last
// Upload.
void GlTexture::UpdateRows(int32_t y, int32_t height, const void* data) {
    if (!mId || height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, mId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, mWidth, height, mFormat == Format::Alpha ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, data);
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, mId);
}

Pixels ReadScreen(int32_t width, int32_t height) {
    Pixels p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> rows(p.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run from the bottom.
    const size_t stride = static_cast<size_t>(width) * 4;
    // With height 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(rows.data() + (height - 1 - y) * stride, stride, p.rgba.data() + y * stride);
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the screen is opaque
    return p;
}

}  // namespace app::window
