// The galaxy dialog: its items named from the Galaxy table, the close button
// with and without an argument, the sun light's pulse and an item's tutorial
// sub-step.
#include "tests/game/exploration/LevelDlgFixture.h"

#include <stdexcept>

#include "game/exploration/GalaxyDlg.h"
#include "game/exploration/GalaxyItem.h"
#include "game/guide/BaseGuideStep.h"
#include "game/ui/MainLayer.h"

namespace exploration_test {
namespace {

// A sub-step that asks to start.
class ReadyGuideStep : public BaseGuideStep {
public:
    bool CheckTrigger() override { return true; }
};

class GalaxyTest : public LevelDlgFixture {
protected:
    std::vector<std::pair<GuideMainStep, int32_t>> started;

    std::vector<std::string> ShippedDialogs() const override { return {"GalaxyDlg", "MainLayer"}; }
    void SetUp() override {
        LevelDlgFixture::SetUp();
        EventManager::Instance()->AddEvent("EventGuideSubStepStart", this, &GalaxyTest::OnStarted);
    }
    void TearDown() override {
        // Removed with the same key, object and method as in SetUp, before the base tears down,
        // because the handler is a member of this fixture and mustn't outlive it.
        EventManager::Instance()->DelEvent("EventGuideSubStepStart", this, &GalaxyTest::OnStarted);
        LevelDlgFixture::TearDown();
    }
    void OnStarted(GuideMainStep main, int32_t step) { started.emplace_back(main, step); }
    // Matches by substring, so a longer statistic that begins with the same text counts as well; a
    // line adds at most one.
    static int32_t Reported(const std::string& text) {
        int32_t n = 0;
        for (const auto& line : engine::Log::Lines())
            n += line.text.find("DoStatisticsEvent:user_action," + text) != std::string::npos ? 1 : 0;
        return n;
    }
    // The second that runs after the click gives the dialog time to hide before the caller checks
    // it.
    void Close(GalaxyDlg* dlg) {
        Click(dlg, "CloseBt");
        Run(1);
    }
};

TEST_F(GalaxyTest, ItemsAreNamedAfterTheirRowsWithTheLastFourDigitsOfTheirIds) {
    auto* dlg = Open<GalaxyDlg>();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->items.size(), 6u);
    EXPECT_EQ(TextAt(dlg->items[0].get(), "Image/Text"), "1-阿尔法星系");
    EXPECT_EQ(TextAt(dlg->items[2].get(), "Image/Text"), "3-伽马星系");
    EXPECT_FALSE(Shown(dlg->items[0].get(), "NextLine"));
    // A tap reports the galaxy's name.
    dlg->items[1]->OnClick();
    EXPECT_EQ(Reported("点击“贝塔星系”"), 1);

    // An item whose id has no row keeps its text and reports an empty name.
    engine::GameObject* go = engine::Instantiate(dlg->items[0]->gameObject(), dlg->items[0]->transform()->parent());
    auto* stray = go->GetComponent<GalaxyItem>();
    stray->id = 424242;
    TextOf(stray, "Image/Text")->SetText("?");
    Frame();
    EXPECT_EQ(TextAt(stray, "Image/Text"), "?");
    stray->OnClick();
    EXPECT_EQ(Reported("点击“”"), 1);
}

TEST_F(GalaxyTest, TheCloseButtonBringsBackTheMainScreenOnlyWhenOpenedFromIt) {
    const std::string back = "点击星系选择界面关闭按钮返回阿尔法星系";
    struct Case {
        const char* name;
        std::any arg;
        bool home;
    };
    for (const Case& c : {Case{"no argument", std::any(), true}, Case{"true", std::any(true), true},
                          Case{"false", std::any(false), false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one log and one dialog. Without clearing, the opening statistic of an
        // earlier case would be counted again here.
        engine::Log::ClearLines();
        // Hidden first, so that a main screen showing after the close can only have been brought
        // back by the close.
        ui->HideLayer<MainLayer>();
        Run(1);
        auto* dlg = Open<GalaxyDlg>(c.arg);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->isHome, c.home);
        EXPECT_EQ(Reported("弹出星系选择界面"), 1);
        Close(dlg);
        EXPECT_FALSE(UIManager::IsShowLayer(dlg));
        EXPECT_EQ(ui->IsShowLayer<MainLayer>(), c.home);
        EXPECT_EQ(Reported(back), c.home ? 0 : 1);
    }
    // Another kind of argument is a caller's mistake: it is refused.
    auto* dlg = ui->GetLayer<GalaxyDlg>();
    ASSERT_NE(dlg, nullptr);
    // OnShow is called directly, not through ShowLayer, so the exception reaches the test itself.
    EXPECT_THROW(dlg->OnShow(std::string("home")), std::invalid_argument);
}

TEST_F(GalaxyTest, TheSunLightPulsesWhileShownAndStartsAgainAtEachShow) {
    auto* dlg = Open<GalaxyDlg>(false);
    ASSERT_NE(dlg, nullptr);
    engine::Image* light = dlg->sunLightImg.get();
    ASSERT_NE(light, nullptr);
    // The alpha falls from 1 to 0.3 in three seconds and climbs back in the next three; the
    // tolerance allows for frame steps.
    Run(3);
    EXPECT_NEAR(light->color().a, 0.3f, 0.05f);
    Run(3);
    EXPECT_NEAR(light->color().a, 1.0f, 0.05f);
    // Partway down the next fall the alpha is clearly below 1, which lets the checks below tell a
    // stopped pulse from one that starts again.
    Run(1.5);
    const float paused = light->color().a;
    EXPECT_LT(paused, 0.9f);
    // Close runs a second itself, so the alpha can equal the value from before the click only if
    // the pulse stops with the close and not after it.
    Close(dlg);
    Run(2);
    EXPECT_FLOAT_EQ(light->color().a, paused);
    Open<GalaxyDlg>(false);
    // The pulse had stopped below 0.9, so a value above it means a start from full light and not a
    // resumed fall.
    EXPECT_GT(light->color().a, 0.9f);
    EXPECT_TRUE(dlg->sequence.IsActive());
}

TEST_F(GalaxyTest, AnItemCarryingASubStepWhoseGateHoldsStartsIt) {
    auto* dlg = Open<GalaxyDlg>();
    ASSERT_NE(dlg, nullptr);
    // Drops whatever opening the dialog may have started, so the count below belongs to the copied
    // item.
    started.clear();
    engine::GameObject* go = engine::Instantiate(dlg->items[0]->gameObject(), dlg->items[0]->transform()->parent());
    // The step and its indexes are in place before the copy's first frame, which is when the start
    // is expected.
    auto* step = go->AddComponent<ReadyGuideStep>();
    step->mainId = GuideMainStep::UnlockPaper;
    step->stepIndex = 2;
    Frame();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, GuideMainStep::UnlockPaper);
    EXPECT_EQ(started[0].second, 2);
}

}  // namespace
}  // namespace exploration_test
