/*
 * Checks the tween shortcuts for UI parts, the camera and materials, and the typing effect for
 * text. As with transforms, a shortcut starts its tween when called, and stepping the world moves
 * it on. The first test runs many shortcuts side by side and compares the end values; the second
 * records the text after each update. The fixture clears the global world and tweens before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/mesh/Material.h"
#include "engine/render/Camera.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

struct UiTweenFixture : ::testing::Test {
    void SetUp() override {
        World::Get().Reset();
        Tweens::KillAll();
        Clock::SetManual(WallClock::now());
    }
    void TearDown() override {
        Tweens::KillAll();
        World::Get().Reset();
    }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
};

TEST_F(UiTweenFixture, ShortcutsReachTheirEndValues) {
    GameObject* go = GameObject::Create("panel");
    auto* rect = go->AddComponent<RectTransform>();
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* slider = GameObject::Create("slider")->AddComponent<Slider>();
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    auto material = std::make_shared<Material>("Dissolve");

    DOAnchorPos(rect, {0, -640}, 0.5f);
    DOSizeDelta(rect, {300, 40}, 0.5f);
    // Fading an image may change alpha alone; the check of the red channel below covers that.
    DOFade(image, 0.25f, 0.5f);
    DOFillAmount(image, 0.0f, 0.5f);
    DOFade(group, 0.0f, 0.5f);
    DOValue(slider, 0.75f, 0.5f);
    DOFieldOfView(camera, 10.0f, 0.5f);
    DOFloat(material, 1.0f, "_DisVal", 0.5f);
    DOColor(material, Color::red(), 0.5f);
    // Five frames of 0.1 s are exactly the 0.5 s that each shortcut was given.
    Frames(5);

    // Compared without tolerance: a finished tween must leave the end value itself, not one close
    // to it.
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, -640));
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(300, 40));
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_FLOAT_EQ(image->color().r, 1.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 10.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_DisVal"), 1.0f);
    EXPECT_EQ(material->color(), Color::red());
    // Finished tweens must also leave the active count, or they would pile up.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(UiTweenFixture, TextIsTypedWithItsTagsWhole) {
    auto* label = GameObject::Create("talk")->AddComponent<Text>();
    label->SetText("");
    std::vector<std::string> seen;
    // OnUpdate runs after the text has changed, so each frame adds the string as it then stands.
    DOText(label, "<color=red>欢迎</color>来到", 0.4f).OnUpdate([&] { seen.push_back(label->text()); });
    Frames(4);
    // The four visible characters take 0.1 s each, one per frame; tags take no time and are never
    // cut. The opening tag comes with the first character and the closing tag with the second, the
    // last one it encloses.
    EXPECT_EQ(seen, (std::vector<std::string>{"<color=red>欢", "<color=red>欢迎</color>", "<color=red>欢迎</color>来",
                                              "<color=red>欢迎</color>来到"}));
}

}  // namespace
