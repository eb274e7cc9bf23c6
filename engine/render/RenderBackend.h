#pragma once
// Where drawing goes once something draws: a front end with a display sets a
// backend, and cameras and blits hand their work to it in frame order. With
// none set (tests, scripts, the terminal) rendering stays bookkeeping.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Shader;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The camera's view of the scene into `target` (none: the screen), drawn
    // with the replacement shader when there is one.
    virtual void DrawScene(Camera& camera, RenderTexture* target, const std::shared_ptr<Shader>& replacement,
                           const std::string& replacementTag) = 0;
    // `source` drawn into `destination` (none: the screen) through a pass of
    // the material (-1: every pass; no material: a plain copy).
    virtual void Blit(RenderTexture* source, RenderTexture* destination, const Material* material, int32_t pass) = 0;
};

}  // namespace engine
