/*
 * Shows one of three pages according to the step in its argument: it sets the frame, counts the
 * opening, hides the page shown before and passes the rest of the argument to the chosen page.
 * Showing the dialog again while it is open takes the same path, which is how a fight moves on to
 * its result.
 */
#include "game/exploration/EncounterDlg.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/GameMgr.h"
#include "game/exploration/FightEncounterContent.h"
#include "game/exploration/ResultEncounterContent.h"
#include "game/exploration/SelectEncounterContent.h"

namespace game {

ENGINE_REGISTER_CLASS(EncounterDlg);

void EncounterDlg::OnShow(const std::any& arg) {
    // Read first, so a wrong argument changes nothing.
    const EncounterArgs args = ArgsOf<EncounterArgs, EncounterStep>(arg);
    BaseLayer::OnShow(arg);
    const glm::vec2 pos(7.45f, 33.6f);
    SetBg({632, 810}, pos, GalaxyEventContent::SpritePath("jiyu_dakuang"));
    GameMgr* mgr = GameMgr::Instance();
    // Both counters run on every show, a change of step included.
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy13);
    mgr->DoGalaxyStatistics(GalaxyStatisticsEnum::Galaxy14);
    HideShown();
    BaseEncounterContent* page = showContent.get();
    switch (args.step) {
        case EncounterStep::SelectStep: page = FirstPage<SelectEncounterContent>(); break;
        case EncounterStep::FightStep: page = FirstPage<FightEncounterContent>(); break;
        case EncounterStep::ResultStep:
            // The result frame is lower, 663 against 810, so it replaces the background set above.
            SetBg({632, 663}, pos, GalaxyEventContent::SpritePath("chakan_kuang"));
            page = FirstPage<ResultEncounterContent>();
            break;
        default: break;  // a step of no page keeps the page shown before
    }
    ShowPage(page, args.args);
}

}  // namespace game
