// The question encounter: its steps, answering against the clock, the
// teaching question and the result.
#include "tests/game/exploration/GalaxyEventFixture.h"

#include "game/exploration/AnswerQuestionContent.h"
#include "game/exploration/QuestionDlg.h"
#include "game/exploration/ResultQuestionContent.h"

namespace exploration_test {
namespace {

using QStep = QuestionDlg::QuestionStep;
using QArgs = QuestionDlg::QuestionArgs;

// Opens the real dialog and drives it by button presses and simulated time. Listening for
// QuestionEventComplete fills completions with the success flag of each ended encounter, which
// lets the tests tell a result that is merely shown from one that has been reported.
class QuestionDlgTest : public GalaxyEventFixture {
protected:
    void SetUp() override {
        GalaxyEventFixture::SetUp();
        Listen("QuestionEventComplete");
    }
    static AnswerQuestionContent* Answer(QuestionDlg* dlg) {
        auto pages = dlg->GetComponentsInChildren<AnswerQuestionContent>(true);
        return pages.empty() ? nullptr : pages.front();
    }
    // Null stands for every state in which the result is not on screen: no dialog, no page, or
    // another page as showContent, where the cast fails.
    static ResultQuestionContent* ResultShown(QuestionDlg* dlg) {
        return dlg ? dynamic_cast<ResultQuestionContent*>(dlg->showContent.get()) : nullptr;
    }
    static std::string Button(const char* letter) { return std::string("Bg/AnswerContent/Answers/") + letter + "Btn"; }
};

// Follows one question from opening to the reported result, once answered rightly and once
// wrongly. The right choice is marked in both cases; the pressed one is marked as wrong only when
// it is.
TEST_F(QuestionDlgTest, TheFirstChoiceIsFinalAndTheResultFollowsTwoSecondsLater) {
    // Question 1042 has "C" right.
    struct Case {
        const char* pressed;
        bool right;
    };
    for (const Case& c : {Case{"C", true}, Case{"A", false}}) {
        SCOPED_TRACE(c.pressed);
        // The counts of 1 below are taken over the log, so lines left by the first case would make
        // the second one fail.
        engine::Log::ClearLines();
        auto* dlg = Open<QuestionDlg>(QArgs{QStep::AnswerStep, 1042});
        EXPECT_EQ(dlg->bgRect->sizeDelta(), glm::vec2(632, 813.3809f));
        EXPECT_EQ(dlg->bgRect->anchoredPosition(), glm::vec2(7.45f, 32.9f));
        EXPECT_EQ(TextAt(dlg->transform(), "Bg/AnswerContent/ContentText"), "月球绕地球一圈大约需要多久？");
        EXPECT_EQ(TextAt(dlg->transform(), Button("C") + "/Text"), "一个月");
        Frame();
        EXPECT_EQ(TextAt(dlg->transform(), "Bg/AnswerContent/TimeText"), "剩余答题时间：30S");
        Run(1);
        Press(dlg->transform(), Button(c.pressed));
        Press(dlg->transform(), Button("B"));  // taken no more
        EXPECT_EQ(Sent("点击完成问答答案选择"), 1u);
        EXPECT_EQ(SpriteAt(dlg, Button("C")), "UIImg/Galaxy/btn_lv");
        EXPECT_EQ(SpriteAt(dlg, Button("C") + "/Mask"), "UIImg/Galaxy/tu_btn_zhengque");
        // A serves both cases: pressed as the wrong answer it turns to btn_hong and shows its
        // mask, and when C was pressed it stays plain with the mask hidden.
        EXPECT_EQ(SpriteAt(dlg, Button("A")), c.right ? "UIImg/Galaxy/btn_lan" : "UIImg/Galaxy/btn_hong");
        EXPECT_EQ(Shown(dlg, Button("A") + "/Mask"), !c.right);
        // B was pressed second, so its unchanged sprite shows that the late press marked nothing.
        EXPECT_EQ(SpriteAt(dlg, Button("B")), "UIImg/Galaxy/btn_lan");
        EXPECT_EQ(Shown(dlg, "Bg/AnswerContent/GoodText"), c.right);
        // The reported time is the one second run before the press, not the time left on the
        // clock.
        EXPECT_TRUE(engine::Log::Contains("DoStatisticsEvent:Star__QA_Time_Avg,1"));
        // 1.9 s falls just short of the two-second delay, and the next 0.2 s carries it to 2.1,
        // just past it.
        Run(1.9);
        EXPECT_EQ(ResultShown(dlg), nullptr);
        Run(0.2);
        ResultQuestionContent* result = ResultShown(dlg);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->isSuccess, c.right);
        EXPECT_EQ(dlg->bgRect->sizeDelta(), glm::vec2(632, 663));
        EXPECT_EQ(TextAt(result->transform(), "TipText"), c.right ? "获得奖励: 探索收益+30%" : "获得奖励：无");
        EXPECT_EQ(TextAt(result->transform(), "ContentText"),
                  c.right ? "感谢你帮我解决困扰我很久的问题，作为回报请你务必收下！探索收益+30%"
                          : "很遗憾！不过没关系下次相遇的时候希望你能帮到我！");
        EXPECT_EQ(Sent("弹出“问答奇遇事件”结算界面"), 1u);
        EXPECT_TRUE(engine::Log::Contains(std::string("DoStatisticsEvent:Star__QA_") + (c.right ? "Complete,1" : "Fail,1")));
        // Cleared so that the single entry expected next can only come from the confirm button.
        completions.clear();
        Press(result->transform(), "ConfirmBtn");
        EXPECT_EQ(completions, std::vector<bool>{c.right});
        Run(0.5);
        EXPECT_FALSE(ui->IsShowLayer<QuestionDlg>());
    }
}

// Brackets the 30-second limit: at 29.9 s nothing is marked, at 30.1 s the right choice is. No
// button was pressed, so no other choice may change its sprite.
TEST_F(QuestionDlgTest, RunningOutOfTimeMarksTheRightChoiceWithoutPraiseAndCountsAsWrong) {
    auto* dlg = Open<QuestionDlg>(QArgs{QStep::AnswerStep, 1042});
    Run(29.9);
    EXPECT_EQ(SpriteAt(dlg, Button("C")), "UIImg/Galaxy/btn_lan");
    Run(0.2);
    EXPECT_EQ(TextAt(dlg->transform(), "Bg/AnswerContent/TimeText"), "剩余答题时间：0S");
    EXPECT_EQ(SpriteAt(dlg, Button("C")), "UIImg/Galaxy/btn_lv");
    EXPECT_FALSE(Shown(dlg, "Bg/AnswerContent/GoodText"));
    for (const char* other : {"A", "B", "D"}) EXPECT_EQ(SpriteAt(dlg, Button(other)), "UIImg/Galaxy/btn_lan") << other;
    EXPECT_TRUE(ui->IsShowLayer<QuestionDlg>());
    // The timeout leads to the result page after the same two-second delay as a pressed answer.
    Run(2.1);
    ASSERT_NE(ResultShown(dlg), nullptr);
    EXPECT_FALSE(ResultShown(dlg)->isSuccess);
    // The loss is shown but not yet reported, since the completion goes out with the result page's
    // confirm button.
    EXPECT_TRUE(completions.empty());
}

// The teaching flag changes three things: which question is asked, whether the clock runs and
// whether a wrong press is final. A right answer clears the flag and goes on to the normal result.
TEST_F(QuestionDlgTest, TheTeachingQuestionRunsNoClockAndLetsAWrongChoiceBeTriedAgain) {
    auto* dlg = Open<QuestionDlg>(QArgs{QStep::AnswerStep, 1042});
    AnswerQuestionContent* answer = Answer(dlg);
    ASSERT_NE(answer, nullptr);
    answer->isTeach = true;
    // The dialog is shown a second time because the flag was set after the first question had been
    // chosen. The id 1042 passed here gives way to TeachQuestionId.
    ui->ShowLayer<QuestionDlg>(QArgs{QStep::AnswerStep, 1042});
    EXPECT_EQ(answer->questionConfigData->id, AnswerQuestionContent::TeachQuestionId);
    EXPECT_FALSE(Shown(dlg, "Bg/AnswerContent/TimeText"));
    // Well past the 30 seconds that would end a normal question.
    Run(40);
    EXPECT_EQ(ResultShown(dlg), nullptr);
    Press(dlg->transform(), Button("B"));
    EXPECT_EQ(SpriteAt(dlg, Button("B")), "UIImg/Galaxy/btn_lan");
    // Longer than the result delay, so the wrong press has not quietly started the way to the
    // result page.
    Run(3);
    EXPECT_EQ(ResultShown(dlg), nullptr);
    Press(dlg->transform(), Button("A"));  // 科技中心
    EXPECT_FALSE(answer->isTeach);
    Run(2.1);
    ASSERT_NE(ResultShown(dlg), nullptr);
    EXPECT_TRUE(ResultShown(dlg)->isSuccess);
}

// The two draws are passed in, which keeps chance out of the test. A first draw of 0 decides
// alone, and only after a 1 does the second choose between the other two words; with even draws
// that gives a half, a quarter and a quarter.
TEST_F(QuestionDlgTest, PraiseIsPerfectForHalfTheDrawsAndEachOtherWordForAQuarter) {
    const struct {
        int32_t first, second;
        const char* text;
    } draws[] = {{0, 0, "完美!"}, {0, 1, "完美!"}, {1, 0, "太棒啦!"}, {1, 1, "干的漂亮!"}};
    for (const auto& d : draws) EXPECT_EQ(AnswerQuestionContent::PraiseText(d.first, d.second), d.text);
}

TEST_F(QuestionDlgTest, EveryStepIsANewShowWithItsBackgroundAndABareResultCountsAsRight) {
    struct Case {
        std::any arg;
        const char* page;
        glm::vec2 size, pos;
    };
    // The argument may take three forms: nothing, which opens the selection page, a QArgs with
    // step and optional id, or a bare step. The answer page has a taller background set lower than
    // the others.
    const Case cases[] = {
        {{}, "Bg/SelectContent", {632, 663}, {7.45f, 108.1f}},
        {QArgs{QStep::TipStep, {}}, "Bg/TipContent", {632, 663}, {7.45f, 108.1f}},
        {QArgs{QStep::AnswerStep, 1050}, "Bg/AnswerContent", {632, 813.3809f}, {7.45f, 32.9f}},
        {QStep::ResultStep, "Bg/ResultContent", {632, 663}, {7.45f, 108.1f}},
    };
    QuestionDlg* dlg = Open<QuestionDlg>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The dialog stays open through all the cases and the log keeps growing, so each show is
        // measured as one more than the count before it.
        const size_t met = Sent("触发“问答奇遇事件”");
        const size_t opened = Sent("弹出“问答奇遇事件”界面");
        ui->ShowLayer<QuestionDlg>(c.arg);
        EXPECT_TRUE(Shown(dlg, c.page));
        EXPECT_EQ(dlg->bgRect->sizeDelta(), c.size);
        EXPECT_EQ(dlg->bgRect->anchoredPosition(), c.pos);
        EXPECT_EQ(Sent("触发“问答奇遇事件”"), met + 1);
        EXPECT_EQ(Sent("弹出“问答奇遇事件”界面"), opened + 1);
    }
    // The bare ResultStep carries no outcome, and the page then takes it as a success.
    ASSERT_NE(ResultShown(dlg), nullptr);
    EXPECT_TRUE(ResultShown(dlg)->isSuccess);

    // The tip page shown with no id asks the answer page for a random question.
    ui->ShowLayer<QuestionDlg>(QArgs{QStep::TipStep, {}});
    Press(dlg->transform(), "Bg/TipContent/ConfirmBtn");
    EXPECT_TRUE(Shown(dlg, "Bg/AnswerContent"));
    // The question drawn is not fixed, so the test can only ask that there is one.
    EXPECT_NE(Answer(dlg)->questionConfigData, nullptr);

    // A wrong argument is refused and changes nothing.
    ui->ShowLayer<QuestionDlg>(std::string("answer"));
    EXPECT_TRUE(Shown(dlg, "Bg/AnswerContent"));
    EXPECT_TRUE(engine::Log::Contains("QuestionDlg is shown with a step, its arguments or nothing"));
}

// Both ways out report false exactly once, but at different moments: a cancel waits for the tip's
// button, while a timeout reports by itself.
TEST_F(QuestionDlgTest, LettingTheQuestionGoEndsItOnceWhetherPressedOrTimedOut) {
    // Walking on: the tip's button ends the event.
    auto* dlg = Open<QuestionDlg>();
    Frame();
    EXPECT_EQ(TextAt(dlg->transform(), "Bg/SelectContent/TimeText"), "剩余思考时间：10S");
    Press(dlg->transform(), "Bg/SelectContent/CancelBtn");
    EXPECT_EQ(Sent("弹出错过界面"), 1u);
    EXPECT_EQ(Sent("点击置之不理"), 1u);
    ASSERT_TRUE(FramesUntil([this] { return Tip() == "错过了一次发家致富的机遇"; }));
    // The tip is already on screen here, yet nothing is reported until its button is pressed.
    EXPECT_TRUE(completions.empty());
    PressTipButton();
    EXPECT_EQ(completions, std::vector<bool>{false});
    Run(1);
    EXPECT_FALSE(ui->IsShowLayer<QuestionDlg>());

    // Timed out: ended at once, and the tip's button adds nothing.
    completions.clear();
    Open<QuestionDlg>();
    // Half a second more than the ten seconds allowed for thinking.
    Run(10.5);
    EXPECT_FALSE(ui->IsShowLayer<QuestionDlg>());
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(Sent("倒计时结束未操作"), 1u);
    ASSERT_TRUE(FramesUntil([this] { return Tip() == "错过了一次发家致富的机遇"; }));
    PressTipButton();
    // Still one entry: the button that ended the event after a cancel must not end it a second
    // time.
    EXPECT_EQ(completions, std::vector<bool>{false});
}

}  // namespace
}  // namespace exploration_test
