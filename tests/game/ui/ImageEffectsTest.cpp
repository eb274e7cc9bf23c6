/*
 * Checks the camera image effects by rendering with the blit recorder on and examining the
 * recorded source, destination, material and pass of each copy. The fixture registers shaders by
 * name with a supported flag, names the outline layer and creates one camera to which a test adds
 * an effect. Recorder, layer name and shader library are shared static state, so a test clears the
 * record before a second render. No pixels are compared.
 */
#include "UiFixture.h"

#include "engine/input/Screen.h"
#include "engine/mesh/Shader.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "game/ui/ImageEffects.h"

using namespace game;
using ui_test::UiFixture;

namespace {

class ImageEffectsTest : public UiFixture {
protected:
    engine::Camera* cam = nullptr;

    // The true flag marks a shader as supported. Layer 9 gets its name here because the outline
    // camera's mask is expected to be 1 << 9.
    void SetUp() override {
        UiFixture::SetUp();
        engine::Shader::Register("Blur", true);
        engine::Shader::Register("Outline", true);
        engine::Shader::Register("OutlineReplace", true);
        engine::LayerMask::SetLayerName(9, "Outline");
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        cam = go->AddComponent<engine::Camera>();
        engine::Graphics::SetRecording(true);
        engine::Graphics::ClearRecord();
    }
    // Recording and the shader library outlive a test, so they are reset before the base tears
    // down.
    void TearDown() override {
        engine::Graphics::SetRecording(false);
        engine::Graphics::ClearRecord();
        engine::Shader::ClearLibrary();
        UiFixture::TearDown();
    }
    // AddComponent enables the effect before its shader name is set. Switching it off and on makes
    // it start again with the name in place; with an unsupported shader it ends up disabled.
    GaussianBlur* Blur(float size) {
        auto* blur = cam->gameObject()->AddComponent<GaussianBlur>();
        blur->gaussianBlurShader = "Blur";
        blur->BlurSize = size;
        blur->SetEnabled(false);
        blur->SetEnabled(true);
        return blur;
    }
};

}  // namespace

TEST_F(ImageEffectsTest, BlurWorksOnACopyAbout512PixelsHighTwiceThroughBothPasses) {
    engine::Screen::SetResolution(1920, 1080);
    GaussianBlur* blur = Blur(0.5f);
    // Counted before the render, so that the comparison afterwards shows whether each temporary
    // texture was given back.
    const int32_t inUse = engine::RenderTexture::temporariesInUse();
    cam->Render();
    const auto& blits = engine::Graphics::recorded();
    // One copy down, four blur steps and one copy to the screen make six.
    ASSERT_EQ(blits.size(), 6u);
    ASSERT_TRUE(blits[0].destination);
    EXPECT_EQ(blits[0].destination->width(), 910);
    EXPECT_EQ(blits[0].destination->height(), 512);
    EXPECT_FALSE(blits[0].material);
    // Two rounds of pass 0 followed by pass 1. The index is shifted by one because blits[0] is the
    // plain copy.
    const int32_t passes[] = {0, 1, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(blits[i + 1].material);
        EXPECT_EQ(blits[i + 1].pass, passes[i]);
        EXPECT_FLOAT_EQ(blits[i + 1].material->GetFloat("_blurSize"), 0.5f);
        EXPECT_FLOAT_EQ(blits[i + 1].material->GetFloat("_noBlurDis"), 0.2f);
    }
    // A null destination stands for the screen.
    EXPECT_EQ(blits[5].destination, nullptr);
    EXPECT_EQ(engine::RenderTexture::temporariesInUse(), inUse);

    // With size 0 the blur is skipped entirely: one copy without a material remains.
    blur->BlurSize = 0;
    engine::Graphics::ClearRecord();
    cam->Render();
    ASSERT_EQ(engine::Graphics::recorded().size(), 1u);
    EXPECT_FALSE(engine::Graphics::recorded()[0].material);
}

TEST_F(ImageEffectsTest, BlurWithoutASupportedShaderSwitchesItselfOffAndItsSizeAnimates) {
    // Registering the name again replaces the supported flag. The component made under it stays
    // off when the shader becomes supported later.
    engine::Shader::Register("Blur", false);
    GaussianBlur* off = Blur(0.5f);
    EXPECT_FALSE(off->enabled());
    engine::Shader::Register("Blur", true);
    GaussianBlur* blur = Blur(0);
    blur->SetTarget({960, 270});
    EXPECT_FLOAT_EQ(blur->BlurBoxMaterial->GetFloat("_ratio"), 1920.0f / 1080);
    // The target is given in pixels and handed on as a fraction of the screen: 960 / 1920 = 0.5
    // and 270 / 1080 = 0.25.
    EXPECT_EQ(blur->BlurBoxMaterial->GetVector("_targetUV"), glm::vec4(0.5f, 0.25f, 0, 0));
    blur->AnimSetBlurSize(0, 1, 1);
    Run(0.5);
    // Half of the one-second animation. The tolerance leaves room for the frame steps.
    EXPECT_NEAR(blur->BlurSize, 0.5f, 0.03f);
    Run(0.6);
    EXPECT_FLOAT_EQ(blur->BlurSize, 1);
}

// Without a shader the effect must still pass the picture on, as a single copy without material;
// with one, the three values reach the material.
TEST_F(ImageEffectsTest, ColourAdjustmentHandsItsThreeValuesOrCopies) {
    auto* adjust = cam->gameObject()->AddComponent<ColorAdjustEffect>();
    cam->Render();
    ASSERT_EQ(engine::Graphics::recorded().size(), 1u);
    EXPECT_FALSE(engine::Graphics::recorded()[0].material);

    engine::Shader::Register("Adjust", true);
    adjust->shader = "Adjust";
    adjust->brightness = 1.2f;
    adjust->saturation = 0.8f;
    adjust->contrast = 1.1f;
    engine::Graphics::ClearRecord();
    cam->Render();
    ASSERT_EQ(engine::Graphics::recorded().size(), 1u);
    const auto& m = engine::Graphics::recorded()[0].material;
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->GetFloat("_Brightness"), 1.2f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Saturation"), 0.8f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Contrast"), 1.1f);
}

TEST_F(ImageEffectsTest, OutlineRendersTheOutlineLayerAloneAndBlursItIntoThePicture) {
    // The helper camera and the 33 degree field of view must exist before the effect is added,
    // since the effect picks both up when it starts.
    engine::GameObject* extra = engine::GameObject::Create("additionalCam");
    extra->transform()->SetParent(cam->transform(), false);
    extra->AddComponent<engine::Camera>();
    cam->SetFieldOfView(33);
    auto* outline = cam->gameObject()->AddComponent<OutlinePostEffect>();
    outline->shader = "Outline";
    outline->outlineShader = "OutlineReplace";
    outline->downSample = 1;
    outline->iteration = 2;
    engine::Camera* add = outline->additionalCam.get();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->cullingMask(), 1 << 9);
    EXPECT_EQ(add->depth(), -999);
    EXPECT_FLOAT_EQ(add->fieldOfView(), 33);
    EXPECT_EQ(add->clearFlags(), engine::CameraClearFlags::SolidColor);

    cam->Render();
    EXPECT_EQ(add->lastRender().replacementShader, engine::Shader::Find("OutlineReplace"));
    ASSERT_TRUE(outline->renderTexture);
    // One step of down-sampling halves the width, 1920 to 960.
    EXPECT_EQ(outline->renderTexture->width(), 960);
    const auto& blits = engine::Graphics::recorded();
    // Seven copies: a leading two, two for each of the two iterations, and a last one that puts
    // the outline into the picture with pass 1.
    ASSERT_EQ(blits.size(), 2u + 2u * 2 + 1u);
    EXPECT_EQ(blits.front().source, outline->renderTexture);
    EXPECT_EQ(blits.back().pass, 1);
    EXPECT_EQ(blits.back().material->GetColor("_OutlineColor"), engine::Color(0, 1, 0, 1));
    // Only x is set, so this step blurs horizontally.
    EXPECT_EQ(blits[1].material->GetVector("_offsets"), glm::vec4(0.01f, 0, 0, 0));
}
