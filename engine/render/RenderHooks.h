#pragma once
// What a component on a camera's object may do around the camera's render.
// A component takes part by deriving from these as well as from Behaviour;
// only enabled ones on an active object are called, in component order.
//
//   OnPreRender    before the camera renders (another camera may render here)
//   OnRenderImage  an image effect: draws the rendered picture (source) into
//                  destination, the next effect's source or, for the last
//                  one, the camera's target picture (none: the screen)
//   OnPostRender   after the camera and its effects

namespace engine {

class RenderTexture;

class CameraRenderHook {
public:
    virtual ~CameraRenderHook() = default;
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
};

class ImageEffect : public CameraRenderHook {
public:
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

}  // namespace engine
