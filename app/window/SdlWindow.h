#pragma once
// The SDL window and its OpenGL 3.3 core context.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace app::window {

class SdlWindow {
public:
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens a window of `width` x `height` with a current OpenGL 3.3 core (or
    // later) context; none, with the reason in `error`, when there is no
    // display or no such OpenGL.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, int32_t width, int32_t height, std::string& error);

    // Drawable pixels (may differ from window points on high-density screens).
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    void Swap();
    // "OpenGL 4.5 (Core Profile) Mesa ..."
    std::string Describe() const;
    SDL_Window* handle() const { return mWindow; }

private:
    SdlWindow() = default;
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
};

}  // namespace app::window
