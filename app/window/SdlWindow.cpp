/*
 * Opens the window, gives it an OpenGL context and takes both down again. Open goes step by step
 * and returns the object only once the context has proved recent enough; a failed step returns
 * null with the reason in `error`. The other methods rely on a finished Open, and Describe also on
 * the context being current.
 */
#include "app/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace app::window {

SdlWindow::~SdlWindow() {
    // The context goes before the window it belongs to. Either may be null when Open gave up
    // halfway.
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    // The whole of SDL: only a full quit lets go of its D-Bus connection.
    SDL_Quit();
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int32_t width, int32_t height,
                                           std::string& error) {
    // A touch screen's fingers come as fingers, not as a mouse, and the mouse
    // is not turned into touches either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // By default SDL asks X11 window managers to stop compositing for its window; "0" leaves the
    // desktop's compositor running.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to drawing off screen, which nobody
    // sees: only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A variable that is set but empty counts as not asked.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        // No SdlWindow exists yet whose destructor would shut SDL down.
        SDL_Quit();
        error = "no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw off screen)";
        return nullptr;
    }
    // From here an early return destroys `w`, and with it whatever was made so far. The
    // constructor is private, so make_unique cannot be used.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // These attributes must be set before the window is created, because its pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    w->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->mWindow) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->mContext = SDL_GL_CreateContext(w->mWindow);
    if (!w->mContext) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy gives the version times ten, so 3.3 is 33, and needs the current context that
    // SDL_GL_CreateContext leaves behind.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " is below 3.3";
        return nullptr;
    }
    // Swap then waits for the screen's refresh. The result is not checked: a driver that refuses
    // just runs without the wait.
    SDL_GL_SetSwapInterval(1);
    // SDL_TEXTINPUT events come only while text input is on.
    SDL_StartTextInput();
    return w;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return {w, h};
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(mWindow); }

std::string SdlWindow::Describe() const {
    // glGetString can return null, which std::string must not be built from.
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace app::window
