#pragma once
// Full-screen image effects that a scene puts on a camera: a focus blur, a
// brightness, saturation and contrast adjustment, and a coloured outline
// around the objects of the scene layer "Outline". Their shaders are scene
// assets; these classes hand them their properties and passes.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/mesh/Material.h"
#include "engine/render/RenderHooks.h"

namespace engine {
class Camera;
class RenderTexture;
class Shader;
}  // namespace engine

namespace game {

class PostEffectBase : public engine::Behaviour, public engine::ImageEffect {
public:
    // The shader's name (a scene value).
    std::string shader;
    std::shared_ptr<engine::Material> _material;

    // Made on first use; none without a supported shader.
    engine::Material* _Material();
    static std::shared_ptr<engine::Material> GenerateMaterial(const std::shared_ptr<engine::Shader>& shader);

    void VisitFields(engine::Visitor& v) override;
};

class ColorAdjustEffect : public PostEffectBase {
public:
    float brightness = 1;
    float contrast = 1;
    float saturation = 1;

    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void VisitFields(engine::Visitor& v) override;
};

class OutlinePostEffect : public PostEffectBase {
public:
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Camera> additionalCam;
    engine::RenderTexture* renderTexture = nullptr;
    std::string outlineShader;
    float samplerScale = 0.01f;
    // A right shift of the pixel sizes.
    int32_t downSample = 0;
    int32_t iteration = 0;
    engine::Color outlineColor{0, 1, 0, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPreRender() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void VisitFields(engine::Visitor& v) override;

private:
    void SetupAddtionalCamera();
    void ReleasePicture();
};

class GaussianBlur : public engine::Behaviour, public engine::ImageEffect {
public:
    std::string gaussianBlurShader;
    std::shared_ptr<engine::Material> BlurBoxMaterial;
    // Radius around the target that stays sharp.
    float noBlurDis = 0.2f;
    // 0 turns the effect off.
    float BlurSize = 0.5f;
    engine::RoutineHandle routineAnimSetBlurSize;
    // Divisor of the blurred copy: about 512 pixels high once enabled.
    float rate = 2;

    // The sharp centre of the blur, in screen pixels.
    void SetTarget(const glm::vec2& screenPos);
    void AnimSetBlurSize(float from, float target, float time);

    void OnEnable() override;
    void OnDisable() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void VisitFields(engine::Visitor& v) override;

private:
    engine::Material* Material();
    engine::Routine AnimBlurSize(float from, float target, float time);
};

}  // namespace game
