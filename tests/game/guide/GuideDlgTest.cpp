// The overlay over the shipped template: the click catcher, the mask whose
// hole passes taps, the finger, the talks and the self-starting step.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDump.h"
#include "game/config/ConfigDatabases.h"
#include "game/config/ConfigManager.h"
#include "game/guide/StoryDlg.h"
#include "game/guide/BaseGuideStep.h"
#include "game/guide/GuideDlg.h"
#include "game/ui/UIManager.h"
#include "tests/game/guide/GuideFixture.h"
#include "tests/game/ui/UiFixture.h"

using namespace game;
using guide_test::GuideFixture;

namespace {

// A step that asks to start on its own.
class EagerGuideStep : public BaseGuideStep {
public:
    bool CheckTrigger() override { return true; }
};

class GuideDlgTest : public GuideFixture {
protected:
    UIManager* ui = nullptr;
    GuideDlg* guide = nullptr;
    engine::Button* target = nullptr;
    int taps = 0;

    void SetUp() override {
        GuideFixture::SetUp();
        std::ifstream in(std::filesystem::path(STATION_SOURCE_DIR) / "data/bundles/guidedlg_prefab.assetbundle/GuideDlg.prefab.json");
        Bundles({{"StoryDlg", 4}}, {{"GuideDlg", std::string(std::istreambuf_iterator<char>(in), {})}});
        StartRes();
        // A full-screen canvas with the layer roots stretched over it.
        engine::GameObject* root = engine::GameObject::Create("UIManager");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::GraphicRaycaster>();
        for (const char* name : {"SceneLayer", "BackLayer", "NormalLayer", "TipLayer", "TopLayer"}) {
            auto* rt = Stretched(name, root->transform());
            rt->gameObject()->SetName(name);
        }
        ui = root->AddComponent<UIManager>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // A button of the station's UI beneath the overlay.
        engine::GameObject* bt = Node(ui->rootList[static_cast<size_t>(LayerEnum::NormalLayer)].get(), "Target");
        auto* rect = bt->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({300, -200});
        rect->SetSizeDelta({100, 100});
        bt->AddComponent<engine::Image>();
        target = bt->AddComponent<engine::Button>();
        target->onClick().AddListener([this] { ++taps; });
        ui->ShowLayer<GuideDlg>();
        ASSERT_TRUE(FramesUntil([this] { return (guide = ui->GetLayer<GuideDlg>()) != nullptr; }));
        Frame();
    }
    static engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
        auto* rt = Node(parent, name)->GetComponent<engine::RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        return rt;
    }
    static void Tap(glm::vec2 p) {
        engine::Input::InjectPointerDown(p.x, p.y);
        Frame();
        engine::Input::InjectPointerUp(p.x, p.y);
        Frame();
    }
    glm::vec2 TargetOnScreen() const { return *engine::ScreenCenterOf(target->gameObject()); }
    bool Shown(const char* path) const {
        engine::Transform* t = guide->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    engine::GameObject* Finger() const { return guide->guideAni.get(); }
    // Where the finger points: the target's lower-right corner on the screen,
    // and the finger's own pivot there.
    glm::vec2 CornerOnScreen() const {
        const engine::Rect r = target->GetComponent<engine::RectTransform>()->GetScreenRect();
        return {r.xMax(), r.yMin()};
    }
    glm::vec2 FingerTip() const {
        auto* rt = Finger()->GetComponent<engine::RectTransform>();
        const engine::Rect r = rt->GetScreenRect();
        return {r.xMin() + rt->pivot().x * r.width, r.yMin() + rt->pivot().y * r.height};
    }
};

TEST_F(GuideDlgTest, AMaskWithItsHoleOpenPassesATapOnTheTargetAndSwallowsOneBeside) {
    const glm::vec2 at = TargetOnScreen();
    Tap(at);
    ASSERT_EQ(taps, 1) << "the target must be tappable without the mask";

    guide->SetMaskBg(2, target->transform(), true, 0.1f);
    Tap(at);
    EXPECT_EQ(taps, 1) << "a closed hole catches the tap";
    guide->SetCenterClick(true);
    EXPECT_FALSE(Finger()->activeSelf());
    Run(0.1);
    ASSERT_TRUE(Finger()->activeSelf());
    EXPECT_NEAR(glm::distance(FingerTip(), CornerOnScreen()), 0.0f, 1.0f);

    Tap(at);
    EXPECT_EQ(taps, 2);
    for (glm::vec2 beside : {at + glm::vec2(300, 0), at - glm::vec2(0, 350), glm::vec2(5, 5)}) Tap(beside);
    EXPECT_EQ(taps, 2) << "the mask covers the screen around the hole";
}

TEST_F(GuideDlgTest, WhileTheHoleIsOpenOnlyThePointedControlTakesAPressWhateverLayerTheOthersAreOn) {
    // Another button inside the hole, beside the target, and one on a layer drawn over the overlay.
    auto button = [this](LayerEnum layer, const char* name, glm::vec2 at, int* count) {
        engine::GameObject* bt = Node(ui->rootList[static_cast<size_t>(layer)].get(), name);
        auto* rect = bt->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({60, 60});
        bt->AddComponent<engine::Image>();
        auto* b = bt->AddComponent<engine::Button>();
        b->onClick().AddListener([count] { ++*count; });
        return bt;
    };
    int besideTaps = 0, overTaps = 0;
    engine::GameObject* beside = button(LayerEnum::NormalLayer, "Beside", {300 + 120, -200}, &besideTaps);
    engine::GameObject* over = button(LayerEnum::TopLayer, "Over", {300, -200 + 120}, &overTaps);
    over->transform()->SetAsLastSibling();
    guide->SetMaskBg(2, target->transform(), true, 0.1f);
    guide->SetCenterClick(true);
    Run(0.2);
    Tap(*engine::ScreenCenterOf(beside));
    Tap(*engine::ScreenCenterOf(over));
    EXPECT_EQ(besideTaps, 0) << "uncovered by the hole, not pointed at";
    EXPECT_EQ(overTaps, 0) << "drawn over the overlay, not pointed at";
    Tap(TargetOnScreen());
    EXPECT_EQ(taps, 1);
    // The overlay's own parts still take theirs (the mask swallows them).
    EXPECT_TRUE(guide->MayTakePress(guide->maskBg->Find("Top")->gameObject()));
    EXPECT_FALSE(guide->MayTakePress(nullptr)) << "nothing under the hole but the target";

    // Hole closed or overlay cleared: the rule is off.
    guide->ClearAll();
    Tap(*engine::ScreenCenterOf(beside));
    Tap(*engine::ScreenCenterOf(over));
    EXPECT_EQ(besideTaps, 1);
    EXPECT_EQ(overTaps, 1);
}

TEST_F(GuideDlgTest, ABanSwallowsEveryTapAndALaterClickMethodContinuesOnAnyTap) {
    guide->SetBanClick();
    Tap(TargetOnScreen());
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(Shown("Bg/ContinueTip"));
    auto* bg = guide->bgBtn->gameObject()->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(bg->color().a, 0.0f);

    int continued = 0;
    guide->SetBgBtClickMethod([&] { ++continued; }, true);
    Tap({10, 10});
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Shown("Bg/ContinueTip"));
    EXPECT_FLOAT_EQ(bg->color().a, 0.0f) << "the ban's clear colour is kept";

    guide->ClearAll();
    EXPECT_FALSE(Shown("Bg"));
    EXPECT_NEAR(bg->color().a, 153.0f / 255.0f, 1e-6);
    guide->SetBgBtClickMethod([&] { ++continued; }, false);
    Tap({10, 10});
    EXPECT_EQ(continued, 2) << "only the new listener";
    EXPECT_EQ(taps, 0);
}

TEST_F(GuideDlgTest, APlacedFingerIgnoresTheOffsetABoundOneFollowsAndAnotherDialogTakesItAway) {
    guide->ShowFinger(target->transform(), glm::vec3(0, 80, 0), false);
    Frame();
    EXPECT_TRUE(guide->isFinger);
    EXPECT_NEAR(glm::distance(FingerTip(), CornerOnScreen()), 0.0f, 1.0f);

    guide->ShowFinger(target->transform(), glm::vec3(0, 80, 0), true);
    EXPECT_EQ(guide->GetFinger()->GetTrans(), target->transform());
    target->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-200, 100});
    Frame();
    const glm::vec2 moved = CornerOnScreen();
    const glm::vec2 finger = FingerTip();
    EXPECT_NEAR(finger.x, moved.x, 1.0f);
    EXPECT_NEAR(std::abs(finger.y - moved.y), 80.0f, 1.0f);

    ui->ShowLayer<StoryDlg>();
    FramesUntil([this] { return ui->IsShowLayer<StoryDlg>(); });
    EXPECT_FALSE(guide->isFinger);
    EXPECT_FALSE(Finger()->activeSelf());
    EXPECT_EQ(guide->GetFinger()->GetTrans(), nullptr);
}

TEST_F(GuideDlgTest, ABubbleStandsAboveItsTargetEveryTimeAndItsButtonCallsBackOnce) {
    int called = 0;
    engine::Transform* bubble = guide->bubbleTip.get();
    guide->ShowBubble(target->transform(), "建造", [&] { ++called; });
    const glm::vec3 first = bubble->localPosition();
    guide->ShowBubble(target->transform(), "建造", [&] { ++called; });
    EXPECT_EQ(bubble->localPosition(), first);
    EXPECT_NEAR(first.y - guide->transform()->InverseTransformPoint(target->transform()->position()).y, 50.0f, 1e-3);
    EXPECT_EQ(TextAt(guide->transform(), "BubbleTip/Text"), "建造");
    EXPECT_TRUE(Shown("MaskBg"));
    Run(0.6);
    EXPECT_NEAR(bubble->localScale().x, 1.0f, 1e-3);
    Press(guide->transform(), "BubbleTip");
    Press(guide->transform(), "BubbleTip");
    EXPECT_EQ(called, 1);
}

TEST_F(GuideDlgTest, TalksTakeTheirSideAfterTheDelayAndAMissingRowShowsNone) {
    auto db = ConfigManager::Instance().GetDatabase<GuideTalkConfigDatabase>();
    ASSERT_TRUE(db);
    std::shared_ptr<GuideTalkConfigData> right;
    for (const auto& r : db->GetAllDataList())
        if (r->pos == 1 && !right) right = r;
    ASSERT_TRUE(right) << "the talk table has a right-hand row";

    guide->SetTalkTip(right->id, 50, 0.5f, false);
    EXPECT_TRUE(Shown("TalkBg"));
    Run(0.4);
    EXPECT_FALSE(Shown("TalkTip"));
    Run(0.15);
    EXPECT_TRUE(Shown("TalkTip/Right"));
    EXPECT_FALSE(Shown("TalkTip/Left"));
    EXPECT_FALSE(Shown("TalkBg")) << "no animation, no 1 s wait";
    Run(0.8);
    EXPECT_EQ(TextAt(guide->transform(), "TalkTip/Right/Text"), right->desc);

    guide->ClearAll();
    guide->SetTalkTip(-12345, 0, 0, true);
    Frames(3);
    EXPECT_TRUE(engine::Log::Contains("data == null True"));
    EXPECT_FALSE(Shown("TalkTip"));
    EXPECT_FALSE(Shown("TalkBg"));
}

// The talk stands the tutorial's offset from the finger, but never past the
// screen's edge, whatever the screen (the customer's bubble low on a short
// screen, with the talk 300 under it).
TEST_F(GuideDlgTest, ATalkStandsItsOffsetFromTheFingerAndStaysOnTheScreen) {
    auto db = ConfigManager::Instance().GetDatabase<GuideTalkConfigDatabase>();
    ASSERT_TRUE(db && !db->GetAllDataList().empty());
    const int32_t talk = db->GetAllDataList().front()->id;
    struct Case {
        int w, h;
        float targetY, offset;
        bool kept;  // room enough: exactly the offset from the finger
    };
    for (const Case& c : {Case{1280, 720, -300, -300, false}, Case{1920, 1080, -480, -300, false},
                          Case{1280, 720, 300, 300, false}, Case{1920, 1080, 200, -300, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " target " + std::to_string(c.targetY));
        engine::Screen::SetResolution(c.w, c.h);
        target->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, c.targetY});
        Frame();
        guide->ShowFinger(target->transform());
        guide->SetTalkTip(talk, c.offset, 0, false);
        Run(0.1);
        auto* tip = dynamic_cast<engine::RectTransform*>(guide->talkTip.get());
        ASSERT_TRUE(tip && tip->gameObject()->activeInHierarchy());
        const engine::Rect r = tip->GetScreenRect();
        EXPECT_GE(r.yMin(), -0.5f);
        EXPECT_LE(r.yMax(), c.h + 0.5f);
        if (c.kept) {
            const float finger = dynamic_cast<engine::RectTransform*>(Finger()->transform())->anchoredPosition().y;
            EXPECT_NEAR(tip->anchoredPosition().y, finger + c.offset, 0.5f);
        }
        guide->ClearAll();
    }
}

TEST_F(GuideDlgTest, TheFirstStepThatAsksStartsOnceTheStoryIsGone) {
    WatchGuide();
    // Steps in the template are set up 0.1 s after the overlay's own set-up.
    engine::Object::DestroyImmediate(guide->gameObject());
    engine::GameObject* dlg = engine::GameObject::Create("GuideDlg2");
    dlg->AddComponent<engine::RectTransform>();
    dlg->transform()->SetParent(ui->rootList[static_cast<size_t>(LayerEnum::TopLayer)].get(), false);
    engine::GameObject* quiet = engine::GameObject::Create("quiet");
    quiet->transform()->SetParent(dlg->transform(), false);
    auto* plain = quiet->AddComponent<BaseGuideStep>();
    plain->mainId = GuideMainStep::BuildCounter;
    engine::GameObject* eager = engine::GameObject::Create("eager");
    eager->SetActive(false);
    eager->transform()->SetParent(dlg->transform(), false);
    auto* step = eager->AddComponent<EagerGuideStep>();
    auto* overlay = dlg->AddComponent<GuideDlg>();
    ui->ShowLayer<StoryDlg>();
    FramesUntil([this] { return ui->IsShowLayer<StoryDlg>(); });
    engine::Log::ClearLines();
    overlay->InitProperty();

    Run(0.5);
    EXPECT_TRUE(step->isInit) << "an inactive step is set up too";
    EXPECT_TRUE(Seen().empty()) << "the story holds the start";
    ui->HideLayer<StoryDlg>();
    Run(1);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"EventGuideMainStepStart 0,0", "Guide_Enter_Novice_0",
                                                "EventGuideSubStepStart 0,0"}));
}

}  // namespace
