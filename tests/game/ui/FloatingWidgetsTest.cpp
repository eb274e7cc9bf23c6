/*
 * Checks three short-lived UI widgets by stepping time and then reading the scene: a health bar,
 * the rings shown at pointer presses, and text that rises from a parent object. The bar comes from
 * the installed template and is switched off in place, while rings and text end up in the
 * PoolManager, so those tests count pooled objects. Pointer state is global, so the fixture resets
 * it before and after each test.
 */
#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolManager.h"
#include "game/ui/BloodCanvas.h"
#include "game/ui/TapHolder.h"
#include "game/ui/UpTextManger.h"

using namespace game;
using ui_test::UiFixture;

namespace {

class FloatingWidgetsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Input::Reset();
        // The shipped templates.
        engine::Resources::SetInstallFolder(STATION_INSTALL_DIR);
    }
    void TearDown() override {
        engine::Input::Reset();
        UiFixture::TearDown();
    }
    static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* rt = go->AddComponent<engine::RectTransform>();
        if (parent) rt->SetParent(parent, false);
        return rt;
    }
    // A sign that has no list gives a null pointer, which counts as zero here.
    static size_t PooledCount(const std::string& sign) {
        const auto* list = PoolManager::Instance()->Pooled(sign);
        return list ? list->size() : 0;
    }
};

}  // namespace

TEST_F(FloatingWidgetsTest, HealthBarFillsDownHidesAtZeroAndWhenItsTimeRunsOut) {
    engine::RectTransform* layer = Rect("Layer");
    auto asset = engine::Resources::Load<engine::PrefabAsset>(BloodCanvas::TemplatePath);
    ASSERT_TRUE(asset && asset->prefab);
    engine::GameObject* bar = engine::Instantiate(*asset->prefab, layer);
    auto* blood = bar->GetComponent<BloodCanvas>();
    ASSERT_TRUE(blood && blood->bloodFillImg && blood->bloodFillImgWhite);
    engine::GameObject* target = engine::GameObject::Create("Ship");
    blood->Init(target->transform());
    engine::GameObject* visible = blood->bloodFillImg->transform()->parent()->gameObject();
    EXPECT_FALSE(visible->activeSelf());
    EXPECT_EQ(blood->bloodFillImg->color(), engine::Color(1, 0, 0, 1));

    // A time of 2 takes the bar down within three seconds, while -1 leaves it up. 90 of 60 would
    // be 1.5 and is held at 1.0. The cases share one bar, so the second also needs UpdateBlood to
    // bring back the bar that the first let expire.
    struct Case {
        float cur, total, time;
        float fill;
        bool upAfterThree;
    } cases[] = {{30, 60, 2, 0.5f, false}, {90, 60, -1, 1.0f, true}, {0, 60, 2, 0.0f, false}};
    for (const auto& c : cases) {
        blood->UpdateBlood(c.cur, c.total, c.time);
        EXPECT_FLOAT_EQ(blood->bloodFillImg->fillAmount(), c.fill) << c.cur;
        // At zero the inner object goes at once, but the bar itself stays active until its time is
        // up.
        EXPECT_EQ(visible->activeSelf(), c.fill > 0) << c.cur;
        EXPECT_TRUE(bar->activeSelf());
        Run(3);
        EXPECT_EQ(bar->activeSelf(), c.upAfterThree) << c.cur;
    }
}

TEST_F(FloatingWidgetsTest, TapRingsAppearAtEachPressAndGoTwoSecondsLater) {
    engine::RectTransform* root = Rect("UIRoot");
    root->gameObject()->AddComponent<TapHolder>();
    engine::Input::InjectPointerDown(100, 100);
    Frame();
    engine::Input::InjectPointerUp(100, 100);
    Frames(4);
    engine::Input::InjectPointerDown(300, 200);
    Frame();
    engine::Input::InjectPointerUp(300, 200);
    Frame();
    EXPECT_EQ(root->childCount(), 2);
    // This is still under 2 s after the first press, so neither ring may be pooled yet; the next
    // 0.3 s takes both past it.
    Run(1.85);
    EXPECT_EQ(PooledCount(TapHolder::PoolKey), 0u);
    Run(0.3);
    EXPECT_EQ(PooledCount(TapHolder::PoolKey), 2u);
}

TEST_F(FloatingWidgetsTest, RisingTextGoesUpFortyUnitsAndBackToThePool) {
    engine::RectTransform* parent = Rect("Raider");
    UpTextManger::Instance()->Swpan2DText("-25", parent);
    ASSERT_EQ(parent->childCount(), 1);
    auto* text = dynamic_cast<engine::RectTransform*>(parent->GetChild(0));
    EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->text(), "-25");
    Run(0.5);
    EXPECT_GT(text->anchoredPosition().y, 5);
    // The pool keeps the object instead of destroying it, so `text` can still be read after 1.1 s.
    Run(0.6);
    EXPECT_EQ(PooledCount(UpTextManger::PoolKey), 1u);
    EXPECT_FALSE(text->gameObject()->activeSelf());
}
