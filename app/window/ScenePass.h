#pragma once
// The 3D scene's part of a frame. The front end calls the scene pass first,
// with the default framebuffer bound and cleared, then draws the UI over it.

#include <cstdint>
#include <functional>
#include <memory>

namespace app::window {

struct FrameView {
    int32_t width = 0, height = 0;  // drawable pixels, the engine's screen size
};

class ScenePass {
public:
    virtual ~ScenePass() = default;
    // Draws every camera's scene into the bound framebuffer (the GL context is current).
    virtual void Draw(const FrameView& view) = 0;

    using Factory = std::function<std::unique_ptr<ScenePass>()>;
    // The pass the front end makes once its context is current; without one it
    // only clears to the main camera's background colour.
    static void SetFactory(Factory factory);
    static const Factory& GetFactory();
};

}  // namespace app::window
