/*
 * Runs three full-screen effects on a camera's picture: a colour adjustment, an outline and a blur
 * with a movable centre. Materials are made lazily from shader names held in serialised fields,
 * and OnRenderImage blits source to destination through them, or copies it unchanged when there is
 * no material. The outline takes two steps a frame: OnPreRender has a second camera draw into
 * renderTexture, then OnRenderImage blurs that picture and combines it with the source. The blur
 * works on resized temporary textures, and a coroutine can change its strength over time.
 * Temporary textures are pooled, so each one taken must be released.
 */
#include "game/ui/ImageEffects.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/mesh/Shader.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace game {

ENGINE_REGISTER_CLASS(ColorAdjustEffect);
ENGINE_REGISTER_CLASS(OutlinePostEffect);
ENGINE_REGISTER_CLASS(GaussianBlur);

namespace {

struct BlurIds {
    int32_t blurSize = engine::Shader::PropertyToID("_blurSize");
    int32_t targetUV = engine::Shader::PropertyToID("_targetUV");
    int32_t ratio = engine::Shader::PropertyToID("_ratio");
    int32_t noBlurDis = engine::Shader::PropertyToID("_noBlurDis");
};
// The static is built on the first call, so the property ids are looked up when an effect first
// needs them and not while the program loads.
const BlurIds& Ids() {
    static const BlurIds ids;
    return ids;
}

// Named once: the outline sets them for each of its blits every frame.
struct OutlineNames {
    std::string offsets = "_offsets", oriTex = "_OriTex", blurTex = "_BlurTex", outlineColor = "_OutlineColor";
};
const OutlineNames& Outline() {
    static const OutlineNames names;
    return names;
}

// An empty name means no shader is set and skips the lookup; callers must handle null.
std::shared_ptr<engine::Shader> ShaderNamed(const std::string& name) {
    return name.empty() ? nullptr : engine::Shader::Find(name);
}

}  // namespace

// ---- base ----

std::shared_ptr<engine::Material> PostEffectBase::GenerateMaterial(const std::shared_ptr<engine::Shader>& s) {
    // Null covers both a missing and an unsupported shader, so callers have one case to test.
    if (!s || !s->isSupported()) return nullptr;
    return std::make_shared<engine::Material>(s);
}

// Only success is cached: while the shader can't be used, every call looks it up again. Once a
// material exists, changing the shader name has no effect on it.
engine::Material* PostEffectBase::_Material() {
    if (!_material) _material = GenerateMaterial(ShaderNamed(shader));
    return _material.get();
}

void PostEffectBase::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("shader", shader);
}

// ---- colour adjustment ----

void ColorAdjustEffect::VisitFields(engine::Visitor& v) {
    PostEffectBase::VisitFields(v);
    v("brightness", brightness);
    v("contrast", contrast);
    v("saturation", saturation);
}

void ColorAdjustEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Material* material = _Material();
    if (!material) {
        // The destination still has to be filled when the effect can't run, so the picture is
        // passed on as it came.
        engine::Graphics::Blit(source, destination);
        return;
    }
    material->SetFloat("_Brightness", brightness);
    material->SetFloat("_Saturation", saturation);
    material->SetFloat("_Contrast", contrast);
    engine::Graphics::Blit(source, destination, material);
}

// ---- outline ----

void OutlinePostEffect::VisitFields(engine::Visitor& v) {
    PostEffectBase::VisitFields(v);
    v("outlineShader", outlineShader);
    v("samplerScale", samplerScale);
    v("downSample", downSample);
    v("iteration", iteration);
    v("outlineColor", outlineColor);
}

// Without a camera on this object or a child named "additionalCam", the extra camera stays unset,
// and setup and OnPreRender return early.
void OutlinePostEffect::Awake() {
    mainCam = engine::Ref<engine::Camera>(gameObject()->GetComponent<engine::Camera>());
    if (!mainCam) return;
    if (engine::Transform* t = transform()->Find("additionalCam"))
        additionalCam = engine::Ref<engine::Camera>(t->gameObject()->GetComponent<engine::Camera>());
    SetupAddtionalCamera();
}

// Runs from Awake and again on every enable, so it must be repeatable: it resets the extra camera
// to the main one's place and lens, and takes a picture only if none is held.
void OutlinePostEffect::SetupAddtionalCamera() {
    engine::Camera* main = mainCam.get();
    engine::Camera* extra = additionalCam.get();
    if (!main || !extra) return;
    engine::Transform* t = extra->transform();
    t->SetParent(main->transform(), false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation({1, 0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    extra->SetFarClipPlane(main->farClipPlane());
    extra->SetNearClipPlane(main->nearClipPlane());
    extra->SetFieldOfView(main->fieldOfView());
    extra->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Cleared to transparent black, so only what the "Outline" layer draws leaves anything in the
    // picture.
    extra->SetBackgroundColor({0, 0, 0, 0});
    extra->SetCullingMask(engine::LayerMask::GetMask({"Outline"}));
    extra->SetDepth(-999);
    // Each shift halves the size: 1920 wide with downSample 1 gives 960.
    if (!renderTexture)
        renderTexture = engine::RenderTexture::GetTemporary(main->pixelWidth() >> downSample,
                                                            main->pixelHeight() >> downSample, 0);
}

void OutlinePostEffect::OnEnable() {
    SetupAddtionalCamera();
    if (engine::Camera* extra = additionalCam.get()) extra->SetEnabled(true);
}

void OutlinePostEffect::OnDisable() {
    if (engine::Camera* extra = additionalCam.get()) extra->SetEnabled(false);
}

// Nulling the pointer makes a second call harmless and lets OnPreRender see that it needs a new
// picture.
void OutlinePostEffect::ReleasePicture() {
    if (renderTexture) engine::RenderTexture::ReleaseTemporary(renderTexture);
    renderTexture = nullptr;
}

void OutlinePostEffect::OnDestroy() {
    ReleasePicture();
    if (engine::Camera* extra = additionalCam.get()) engine::Object::Destroy(extra->gameObject());
}

void OutlinePostEffect::OnPreRender() {
    engine::Camera* extra = additionalCam.get();
    if (!extra || !extra->enabled()) return;
    const int32_t w = engine::Screen::width() >> downSample, h = engine::Screen::height() >> downSample;
    // A changed screen size or downSample swaps the picture for one that fits; otherwise the same
    // one is reused from frame to frame.
    if (!renderTexture || renderTexture->width() != w || renderTexture->height() != h) {
        ReleasePicture();
        renderTexture = engine::RenderTexture::GetTemporary(w, h, 0);
    }
    // Set again every frame, because the picture may just have been replaced.
    extra->SetTargetTexture(renderTexture);
    extra->RenderWithShader(ShaderNamed(outlineShader), "");
}

void OutlinePostEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Material* material = _Material();
    if (!material || !renderTexture) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    const int32_t w = source->width() >> downSample, h = source->height() >> downSample;
    engine::RenderTexture* a = engine::RenderTexture::GetTemporary(w, h, 0);
    engine::RenderTexture* b = engine::RenderTexture::GetTemporary(w, h, 0);
    const OutlineNames& names = Outline();
    // Pass 0 samples along the direction in the offsets, so each round is a vertical blit into a
    // and a horizontal one back into b. The offsets must be set before each blit. This first round
    // always runs: iteration 0 gives one round, iteration 2 gives three.
    material->SetVector(names.offsets, {0, samplerScale, 0, 0});
    engine::Graphics::Blit(renderTexture, a, material, 0);
    material->SetVector(names.offsets, {samplerScale, 0, 0, 0});
    engine::Graphics::Blit(a, b, material, 0);
    for (int32_t i = 0; i < iteration; ++i) {
        material->SetVector(names.offsets, {0, samplerScale, 0, 0});
        engine::Graphics::Blit(b, a, material, 0);
        material->SetVector(names.offsets, {samplerScale, 0, 0, 0});
        engine::Graphics::Blit(a, b, material, 0);
    }
    // Pass 1 gets both the sharp picture and its blurred copy, which every round leaves in b,
    // along with the frame itself as the source.
    material->SetTexture(names.oriTex, renderTexture);
    material->SetTexture(names.blurTex, b);
    material->SetColor(names.outlineColor, outlineColor);
    engine::Graphics::Blit(source, destination, material, 1);
    engine::RenderTexture::ReleaseTemporary(a);
    engine::RenderTexture::ReleaseTemporary(b);
}

// ---- focus blur ----

void GaussianBlur::VisitFields(engine::Visitor& v) {
    engine::Behaviour::VisitFields(v);
    v("gaussianBlurShader", gaussianBlurShader);
    v("noBlurDis", noBlurDis);
    v("BlurSize", BlurSize);
}

// Doesn't test for support as GenerateMaterial does; OnEnable does that and switches the component
// off.
engine::Material* GaussianBlur::Material() {
    if (!BlurBoxMaterial) {
        auto s = ShaderNamed(gaussianBlurShader);
        if (s) BlurBoxMaterial = std::make_shared<engine::Material>(s);
    }
    return BlurBoxMaterial.get();
}

void GaussianBlur::OnEnable() {
    // Scales the working copy to about 512 high: a 1920x1080 screen gives a rate of about 2.11 and
    // a 910x512 copy. Below 512 the rate drops under 1 and the copy is larger than the source.
    rate = static_cast<float>(engine::Screen::height()) / 512;
    auto s = ShaderNamed(gaussianBlurShader);
    if (!s || !s->isSupported()) SetEnabled(false);
}

// The target lives only in the material, so it is lost here and SetTarget has to be called again
// after the next enable.
void GaussianBlur::OnDisable() { BlurBoxMaterial.reset(); }

void GaussianBlur::SetTarget(const glm::vec2& screenPos) {
    engine::Material* m = Material();
    if (!m) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    m->SetFloat(Ids().ratio, w / h);
    // Pixels become fractions of the screen: (960, 270) on 1920x1080 gives (0.5, 0.25).
    m->SetVector(Ids().targetUV, {screenPos.x / w, screenPos.y / h, 0, 0});
}

void GaussianBlur::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    const bool hasShader = !gaussianBlurShader.empty();
    engine::Material* m = hasShader ? Material() : nullptr;
    if (m) m->SetFloat(Ids().noBlurDis, noBlurDis);
    // A strength of exactly 0 skips all the blur work.
    if (BlurSize == 0 || !m) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    const auto w = static_cast<int32_t>(static_cast<float>(source->width()) / rate);
    const auto h = static_cast<int32_t>(static_cast<float>(source->height()) / rate);
    auto take = [&] {
        engine::RenderTexture* t = engine::RenderTexture::GetTemporary(w, h, 0, source->format());
        t->filterMode = engine::FilterMode::Bilinear;
        return t;
    };
    engine::RenderTexture* a = take();
    engine::Graphics::Blit(source, a);
    // Two rounds, each running pass 0 from a into b and pass 1 from b into a new a. Releasing a
    // texture as soon as it has been read keeps at most two held at once, and the result always
    // ends in a.
    for (int i = 0; i < 2; ++i) {
        m->SetFloat(Ids().blurSize, BlurSize);
        engine::RenderTexture* b = take();
        engine::Graphics::Blit(a, b, m, 0);
        engine::RenderTexture::ReleaseTemporary(a);
        a = take();
        engine::Graphics::Blit(b, a, m, 1);
        engine::RenderTexture::ReleaseTemporary(b);
    }
    engine::Graphics::Blit(a, destination);
    engine::RenderTexture::ReleaseTemporary(a);
}

void GaussianBlur::AnimSetBlurSize(float from, float target, float time) {
    // Stops a running change first, so that two routines never write BlurSize in turn.
    if (routineAnimSetBlurSize) StopCoroutine(routineAnimSetBlurSize);
    routineAnimSetBlurSize = StartCoroutine(AnimBlurSize(from, target, time));
}

engine::Routine GaussianBlur::AnimBlurSize(float from, float target, float time) {
    float t = 0;
    // Linear in elapsed time: from 0 to 2 over 1 s, BlurSize is 1 at 0.5 s. A time of 0 or less
    // skips the loop, and with it the division, and goes straight to the target.
    while (t < time) {
        BlurSize = from + (target - from) * t / time;
        co_yield nullptr;
        t += engine::Time::deltaTime();
    }
    // The last step rarely lands on the end, so the target is set exactly; a fade to 0 relies on
    // this for OnRenderImage to take its plain copy path.
    BlurSize = target;
    routineAnimSetBlurSize = {};
}

}  // namespace game
