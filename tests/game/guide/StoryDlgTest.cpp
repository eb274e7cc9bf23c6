// The opening story over a dialog built in code: pages that move on 1 s
// after their animation ends, taps that jump to a page's end, the skip
// button, and a second showing with no story left.

#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "game/guide/Story0.h"
#include "game/guide/StoryDlg.h"
#include "game/ui/MainLayer.h"
#include "game/ui/UIData.h"
#include "tests/game/guide/TeachFixture.h"

using namespace game;
using guide_test::TeachFixture;

namespace {

// Tests call Show, let time pass with Run, then read the page from the animator's state and the
// statistics from the log; every check depends on the 2 s clips made in SetUp.
class StoryDlgTest : public TeachFixture {
protected:
    StoryDlg* dlg = nullptr;
    engine::Animator* pages = nullptr;

    void SetUp() override {
        TeachFixture::SetUp();
        dlg = PlaceDlg<StoryDlg>(ui, LayerEnum::NormalLayer, "StoryDlg");
        // Starts hidden, so the story begins with the test's own Show and a test can set storyIdx
        // first.
        dlg->gameObject()->SetActive(false);
        engine::GameObject* story = Node(dlg->transform(), "Story0");
        // A 2 s clip plus the 1 s pause keeps each page up for 3 s, which the Run lengths below
        // rely on.
        pages = Animated(story, {"Story0_1", "Story0_2", "Story0_3"}, 2.0f);
        Add<engine::Button>(story->transform(), "SkipBt");
        Frame();
    }
    void Show() {
        ui->ShowLayer<StoryDlg>();
        Frame();
    }
    static int Sent(const std::string& event, const std::string& text) {
        // The whole log line must match, so event and text are joined by a bare comma with no
        // space.
        return CountLogged("DoStatisticsEvent:" + event + "," + text);
    }
    // The story ended: the dialog hidden, the closing text sent once, the main screen asked for.
    void ExpectEnded() {
        EXPECT_FALSE(ui->IsShowLayer<StoryDlg>());
        // The same text is expected when the last page runs out by itself, not only when the
        // button was pressed.
        EXPECT_EQ(Sent("user_action", "点击跳过开场动画按钮"), 1);
        EXPECT_EQ(Sent("guide_action", "点击跳过开场动画按钮"), 1);
        EXPECT_TRUE(MainScreenAsked());
    }
    // The main screen was shown: its template (not in this fixture) is on its way or was looked for.
    bool MainScreenAsked() const {
        return ui->GetStatus<MainLayer>() == UIManager::ResStatus::Loading || Logged("\"MainLayer\"");
    }
};

TEST_F(StoryDlgTest, EachPageMovesOnASecondAfterItsAnimationEndsAndTheLastEndsTheStory) {
    Show();
    EXPECT_EQ(State(pages), "Story0_1");
    EXPECT_EQ(Sent("user_action", "开场动画第一页"), 1);
    EXPECT_EQ(Sent("guide_action", "开场动画第一页"), 1);
    EXPECT_EQ(UIData::Instance()->storyIdx, 1);

    // 2.8 s falls in the pause, between the clip's end at 2 s and the page change at 3 s; the next
    // 0.3 s passes that change.
    Run(2.8);
    EXPECT_EQ(State(pages), "Story0_1") << "the page's 2 s and the pause of 1 s are not over";
    Run(0.3);
    EXPECT_EQ(State(pages), "Story0_2");
    EXPECT_EQ(Sent("user_action", "开场动画第二页"), 1);
    // Page changes are due at about 3, 6 and 9 s, and the checks fall at 3.1, 6.2 and 9.3 s, so
    // each lands just after one.
    Run(3.1);
    EXPECT_EQ(State(pages), "Story0_3");
    EXPECT_EQ(Sent("user_action", "开场动画第三页"), 1);
    EXPECT_TRUE(ui->IsShowLayer<StoryDlg>());
    Run(3.1);
    ExpectEnded();
}

TEST_F(StoryDlgTest, ATapJumpsToThePagesEndAndFurtherTapsInThePauseDoNothing) {
    Show();
    Run(0.2);
    engine::PointerEventData first;
    dlg->OnPointerClick(first);
    Frame();
    // Still inside the 1 s pause that the tap began; without the tap this page would last until 3
    // s.
    Run(0.9);
    EXPECT_EQ(State(pages), "Story0_1");
    for (int i = 0; i < 3; ++i) {
        engine::PointerEventData tap;
        dlg->OnPointerClick(tap);
        Frame();
    }
    // About 1.1 s after the first tap. If the later taps restarted the pause, the first page would
    // still be up; if they skipped pages, the third would have been reported.
    Run(0.2);
    EXPECT_EQ(State(pages), "Story0_2") << "the next page 1 s after the tap, whatever came in between";
    EXPECT_EQ(Sent("user_action", "开场动画第三页"), 0);
    // Below half of a 2 s clip means less than 1 s played, so the tap's jump to the end did not
    // carry over.
    EXPECT_EQ(pages->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.5f, true) << "the new page from its start";
}

class StorySkipTest : public StoryDlgTest, public ::testing::WithParamInterface<int> {};

TEST_P(StorySkipTest, TheSkipButtonEndsTheStoryAtAnyPage) {
    const int page = GetParam();
    Show();
    // Gives 0, 3.1 or 6.2 s, just past the change to the page with that index; the assert confirms
    // the page before the button is pressed.
    Run(3.1 * page);
    ASSERT_EQ(State(pages), "Story0_" + std::to_string(page + 1));
    Press(dlg->transform(), "Story0/SkipBt");
    Frame();
    ExpectEnded();
    EXPECT_FLOAT_EQ(pages->speed(), 0.0f);
    // Longer than a page's full 3 s, so a page timer left running would show up as a second
    // closing event.
    Run(4);
    EXPECT_EQ(Sent("user_action", "点击跳过开场动画按钮"), 1) << "nothing runs on after the skip";
}

INSTANTIATE_TEST_SUITE_P(Pages, StorySkipTest, ::testing::Values(0, 1, 2));

TEST_F(StoryDlgTest, ShowingItAgainWithNoStoryLeftHidesItAndShowsTheMainScreen) {
    // The first showing leaves storyIdx at 1, so setting it here stands for a story already seen.
    UIData::Instance()->storyIdx = 1;
    Show();
    EXPECT_TRUE(Logged("要播放的剧情序号超出范围"));
    EXPECT_FALSE(dlg->transform()->Find("Story0")->gameObject()->activeSelf());
    // The hiding is checked only after one more frame, while Story0 is already off after the
    // first.
    Frame();
    EXPECT_FALSE(ui->IsShowLayer<StoryDlg>()) << "no blank dialog stays up";
    EXPECT_TRUE(MainScreenAsked());
    EXPECT_EQ(UIData::Instance()->storyIdx, 1);
    EXPECT_EQ(Sent("user_action", "开场动画第一页"), 0);
}

}  // namespace
