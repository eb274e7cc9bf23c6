#pragma once
// The 3D scene in GL: while it lives it is the engine's render backend, so
// each camera render and blit of a frame is recorded as draw lists and blit
// commands (engine/draw, no GL); Draw then plays the last frame's commands:
// meshes with their colour, alpha and dissolve under one light, lines,
// particles as billboards, sprites from the atlas, pictures as framebuffers,
// the image effects' passes (blur, colour adjustment, outline), the post
// stage's blur and the outlines of highlighted objects.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/Gl.h"
#include "app/window/ScenePass.h"
#include "engine/draw/SceneWalk.h"
#include "engine/render/SpriteAtlas.h"

namespace app::window {

class GlScenePass : public ScenePass {
public:
    GlScenePass();
    ~GlScenePass() override;
    void Draw(const FrameView& view) override;

    // False when the programs did not build (the pass then draws nothing).
    bool ready() const { return mReady; }
    const engine::FrameRecorder& recorder() const { return mRecorder; }

private:
    struct GpuMesh;
    struct Target;
    struct Programs;

    void DrawCamera(const engine::CameraDrawList& list, const FrameView& view);
    void DrawLists(const engine::CameraDrawList& list);
    void DrawMeshes(const std::vector<engine::DrawMesh>& items, const engine::CameraDrawList& list);
    void DrawQuads(const engine::CameraDrawList& list);
    void DrawOutlines(const engine::CameraDrawList& list, const Target* into);
    void RunBlit(const engine::BlitRecord& blit, const FrameView& view);

    GpuMesh* MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
    Target* TargetFor(const engine::RenderTexture* texture);
    Target* Scratch(int32_t index, int32_t width, int32_t height);
    // Binds a picture as the framebuffer to draw into (none: the screen).
    void BindTarget(const Target* target, const FrameView& view);
    GLuint TextureNamed(const std::string& name, const Target* fallback);
    void FullScreen(GLuint program);
    void Blur(GLuint sourceTexture, const Target* temp, const Target* into, const FrameView& view,
              const glm::ivec4& viewport, float radius);
    void LoadAtlas();
    void Forget();

    engine::FrameRecorder mRecorder;
    std::unique_ptr<Programs> mPrograms;
    bool mReady = false;
    std::unordered_map<const engine::Mesh*, std::unique_ptr<GpuMesh>> mMeshes;
    std::unordered_map<const engine::RenderTexture*, std::unique_ptr<Target>> mTargets;
    std::unordered_map<std::string, const engine::RenderTexture*> mTargetNames;
    std::vector<std::unique_ptr<Target>> mScratch;
    GLuint mQuadVao = 0, mQuadVbo = 0, mEmptyVao = 0;
    engine::SpriteAtlas mAtlas;
    std::vector<GlTexture> mAtlasPages;
    bool mAtlasTried = false;
    int64_t mDrawnFrame = -1;
};

}  // namespace app::window
