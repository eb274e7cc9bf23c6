#pragma once
// Drawing one picture into another through a material pass (the blit), and
// the sky material of the render settings. Blits reach the render backend
// when one is set; while recording is on, each blit is kept in order with a copy of its material as
// it stood, so that image effects can be checked pass by pass.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/mesh/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace engine {

struct BlitRecord {
    const RenderTexture* source = nullptr;
    const RenderTexture* destination = nullptr;  // none: the screen
    std::optional<Material> material;            // as it stood; none: a plain copy
    int32_t pass = -1;                           // -1: every pass
};

class Graphics {
public:
    // A null destination is the screen. The material's "_MainTex" names the source.
    static void Blit(RenderTexture* source, RenderTexture* destination);
    static void Blit(RenderTexture* source, RenderTexture* destination, Material* material, int32_t pass = -1);
    static void Blit(RenderTexture* source, RenderTexture* destination, const std::shared_ptr<Material>& material,
                     int32_t pass = -1) {
        Blit(source, destination, material.get(), pass);
    }

    // Where blits and camera renders are drawn; none (the default) draws
    // nothing. Not owned.
    static void SetBackend(RenderBackend* backend);
    static RenderBackend* backend();

    // Off by default: a running game keeps no record.
    static void SetRecording(bool on);
    static const std::vector<BlitRecord>& recorded();
    static void ClearRecord();
};

class RenderSettings {
public:
    // The sky drawn behind cameras that clear to the sky; none for no sky.
    static std::shared_ptr<Material> skybox;
};

}  // namespace engine
