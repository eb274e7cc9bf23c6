/*
 * Runs image effects through a camera's render and checks the blits they leave behind. The fixture
 * turns on the recording of blits, the two small effects below draw through Graphics::Blit, and
 * the chain test reads the record for sources, destinations, passes and material values. Temporary
 * pictures are counted too, since a render must give back what it took. The last test builds a
 * camera and its effects from prefab text and looks for the log line that a wrong value gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderHooks.h"

using namespace engine;

namespace {

// A two-pass blur at half size, as a focus blur does it.
class HalfBlur : public Behaviour, public ImageEffect {
public:
    Material material{"Hidden/Blur"};
    // Shrinks the source into a, blurs a into b with pass 0, then blurs b into the destination
    // with pass 1. A source of 800 by 600 gives temporaries of 400 by 300.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        RenderTexture* a = RenderTexture::GetTemporary(source->width() / 2, source->height() / 2);
        Graphics::Blit(source, a);
        // Taken while a is still held, so the pool cannot hand out the same picture and pass 0
        // never reads what it is writing.
        RenderTexture* b = RenderTexture::GetTemporary(a->width(), a->height());
        material.SetFloat(Shader::PropertyToID("_blurSize"), 0.5f);
        Graphics::Blit(a, b, &material, 0);
        // Its last reader is done, so it goes back before the second pass; b has to wait until
        // that pass has read it.
        RenderTexture::ReleaseTemporary(a);
        Graphics::Blit(b, destination, &material, 1);
        RenderTexture::ReleaseTemporary(b);
    }
};

// Renders a second camera before the main one, with a replacement shader.
class Tint : public Behaviour, public ImageEffect {
public:
    Material material{"Hidden/Tint"};
    Camera* other = nullptr;
    std::shared_ptr<Shader> replacement = Shader::Find("Hidden/Solid");
    void OnPreRender() override {
        // With no second camera set, the effect is a plain tint.
        if (other) other->RenderWithShader(replacement, "");
    }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        material.SetColor("_OutlineColor", Color::green());
        Graphics::Blit(source, destination, &material, 1);
    }
};

// Recording is shared by the whole program, so it is switched off and emptied after each test as
// well as prepared before it.
struct ImageEffectFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Screen::Reset();
        Screen::SetResolution(800, 600);
        Graphics::ClearRecord();
        Graphics::SetRecording(true);
    }
    void TearDown() override {
        Graphics::SetRecording(false);
        Graphics::ClearRecord();
        World::Get().Reset();
    }
};

TEST_F(ImageEffectFixture, EffectsChainThroughTemporariesInComponentOrder) {
    GameObject* go = GameObject::Create("Main Camera");
    Camera* cam = go->AddComponent<Camera>();
    auto* blur = go->AddComponent<HalfBlur>();
    auto* tint = go->AddComponent<Tint>();
    Camera* extra = GameObject::Create("additionalCam")->AddComponent<Camera>();
    // Disabled, it is left out by the frame loop and renders here through the tint's call alone.
    extra->SetEnabled(false);
    tint->other = extra;
    // Counted before the render, so a temporary that the effects or the chain fail to return shows
    // as a difference afterwards.
    const int32_t before = RenderTexture::temporariesInUse();

    cam->Render();

    const auto& blits = Graphics::recorded();
    // Stops the test here on a wrong count, as the lines below index the record directly.
    ASSERT_EQ(blits.size(), 4u);
    // The blur's copy, its two passes, then the tint into the screen.
    EXPECT_FALSE(blits[0].material);
    EXPECT_EQ(blits[0].source->width(), 800);
    EXPECT_EQ(blits[0].destination->width(), 400);
    EXPECT_EQ(blits[1].pass, 0);
    EXPECT_EQ(blits[2].pass, 1);
    EXPECT_EQ(blits[1].material->shader(), "Hidden/Blur");
    EXPECT_FLOAT_EQ(blits[1].material->GetFloat("_blurSize"), 0.5f);
    // The blur draws into the tint's source, which is of full size.
    EXPECT_EQ(blits[2].destination, blits[3].source);
    EXPECT_EQ(blits[3].source->width(), 800);
    EXPECT_EQ(blits[3].destination, nullptr);
    EXPECT_EQ(blits[3].material->shader(), "Hidden/Tint");
    EXPECT_EQ(blits[3].material->GetColor("_OutlineColor"), Color::green());
    // The tint sets no main texture itself: the blit binds its source, which the material holds by
    // name.
    EXPECT_EQ(blits[3].material->GetTexture("_MainTex"), blits[3].source->name);
    EXPECT_EQ(RenderTexture::temporariesInUse(), before);

    EXPECT_EQ(cam->lastRender().imageEffects, 2);
    EXPECT_EQ(extra->lastRender().replacementShader, Shader::Find("Hidden/Solid"));

    // A disabled effect is left out; the frame loop renders enabled cameras.
    blur->SetEnabled(false);
    Graphics::ClearRecord();
    // With the blur off, the tint is the sole effect and draws straight to the screen, hence one
    // blit.
    World::Get().Step(0.1f);
    ASSERT_EQ(Graphics::recorded().size(), 1u);
    EXPECT_EQ(Graphics::recorded()[0].destination, nullptr);
    EXPECT_EQ(cam->lastRender().frame, Time::frameCount());
    EXPECT_EQ(RenderTexture::temporariesInUse(), before);
}

TEST_F(ImageEffectFixture, TemporariesAreReusedAndABadReleaseIsLogged) {
    RenderTexture* a = RenderTexture::GetTemporary(256, 128);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture* b = RenderTexture::GetTemporary(256, 128);
    EXPECT_EQ(a, b);
    // The third argument is the depth, which the picture handed out must have.
    RenderTexture* c = RenderTexture::GetTemporary(256, 128, 24);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->depth(), 24);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);
    // Emptied first, so the message found below comes from releasing c a second time.
    Log::ClearLines();
    RenderTexture::ReleaseTemporary(c);
    EXPECT_TRUE(Log::Contains("is not a temporary in use"));
    // This one was made directly and never came from the pool.
    RenderTexture own(64, 64);
    RenderTexture::ReleaseTemporary(&own);
    // Both b and c were returned once, and the two refused releases must not push the count below
    // zero.
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0);
}

TEST_F(ImageEffectFixture, CameraAndEffectSettingsComeFromData) {
    auto prefab = Prefab::Parse(R"({"root": {"name": "Cam", "components": [
        {"class": "Camera", "fields": {"clearFlags": "SolidColor", "cullingMask": 256, "depth": -999}},
        {"class": "PostProcessStage", "fields": {"blur": true}},
        {"class": "HighlightEffect", "fields": {"highlighted": true, "outlineWidth": 0.2,
            "outlineQuality": "Highest", "outlineColor": [0, 1, 0, 1], "glow": 0}}]}})", "cam.json");
    // The prefab is dereferenced next, so a failed parse has to end the test here.
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(*prefab);
    auto* cam = go->GetComponent<Camera>();
    EXPECT_EQ(cam->clearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->cullingMask(), 256);
    EXPECT_TRUE(go->GetComponent<PostProcessStage>()->blur);
    auto* h = go->GetComponent<HighlightEffect>();
    EXPECT_TRUE(h->highlighted);
    EXPECT_FLOAT_EQ(h->outlineWidth, 0.2f);
    EXPECT_EQ(h->outlineQuality, HighlightQuality::Highest);
    EXPECT_EQ(h->outlineColor, Color::green());

    Log::ClearLines();
    auto bad = Prefab::Parse(R"({"root": {"name": "Bad", "components": [
        {"class": "Camera", "fields": {"clearFlags": "Sky"}}]}})", "bad.json");
    // The log is read after both parsing and instantiating, so the test does not settle which of
    // them reports the bad value, just that the message names the file and lists the accepted
    // words.
    Instantiate(*bad);
    EXPECT_TRUE(Log::Contains("bad.json"));
    EXPECT_TRUE(Log::Contains("expected Skybox, SolidColor, Depth or Nothing"));
}

}  // namespace
