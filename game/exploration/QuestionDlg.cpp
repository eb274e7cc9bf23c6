/*
 * Opens the question dialog on the page its step names. OnShow decodes the argument, runs the base
 * layer's part, hides the shown page, and then shows the chosen one with the inner argument. The
 * same path serves every later step.
 */
#include "game/exploration/QuestionDlg.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/GameMgr.h"
#include "game/exploration/AnswerQuestionContent.h"
#include "game/exploration/ResultQuestionContent.h"
#include "game/exploration/SelectQuestionContent.h"
#include "game/exploration/TipQuestionContent.h"

namespace game {

ENGINE_REGISTER_CLASS(QuestionDlg);

void QuestionDlg::OnShow(const std::any& arg) {
    // Read first, so a wrong argument changes nothing.
    const QuestionArgs args = ArgsOf<QuestionArgs, QuestionStep>(arg);
    BaseLayer::OnShow(arg);
    GameMgr* mgr = GameMgr::Instance();
    // Both statistics are sent on every show, so moving from one step to the next sends them
    // again.
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy25);
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy26);
    // Set on every show because the answer step enlarges the background; without this, the result
    // page would keep the height of 813 instead of 663.
    SetBg({632, 663}, {7.45f, 108.1f});
    HideShown();
    BaseQuestionContent* page = showContent.get();
    switch (args.step) {
        case QuestionStep::SelectStep: page = FirstPage<SelectQuestionContent>(); break;
        case QuestionStep::TipStep: page = FirstPage<TipQuestionContent>(); break;
        case QuestionStep::AnswerStep:
            SetBg({632, 813.3809f}, {7.45f, 32.9f});
            page = FirstPage<AnswerQuestionContent>();
            break;
        case QuestionStep::ResultStep: page = FirstPage<ResultQuestionContent>(); break;
        default: break;  // a step of no page keeps the page shown before
    }
    ShowPage(page, args.args);
}

}  // namespace game
