#pragma once
// Walks the scene into draw lists, and records a frame's render work in
// order: each camera render becomes a draw list, each blit a blit command.
// No GL and no display: the window's scene pass draws what this records.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// What `camera` sees of the live scene, drawn into `target` (none: the screen).
CameraDrawList WalkScene(const Camera& camera, RenderTexture* target, bool replaced);

class FrameRecorder : public RenderBackend {
public:
    void DrawScene(Camera& camera, RenderTexture* target, const std::shared_ptr<Shader>& replacement,
                   const std::string& replacementTag) override;
    void Blit(RenderTexture* source, RenderTexture* destination, const Material* material, int32_t pass) override;

    // The commands of the last frame that rendered (a new frame starts afresh).
    const std::vector<RenderCommand>& commands() const { return mCommands; }
    int64_t frame() const { return mFrame; }
    // The commands, leaving none.
    std::vector<RenderCommand> Take();

private:
    void StartFrame();
    std::vector<RenderCommand> mCommands;
    int64_t mFrame = -1;
};

}  // namespace engine
